// Long games of a small random player, with and without fog: after every action the state
// keeps its invariants, refused actions change nothing, and the same seed plays the same game.
#include <gtest/gtest.h>

#include "rules/actions.h"
#include "rules/reach.h"
#include "rules/setup.h"
#include "rules/spells.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

// One action of the current player, drawn with the test's own generator: mostly walks and
// attacks, now and then a step anywhere (often refused), a spell, an undo or the turn's end.
Action RandomAction(const GameState& state, GameRandom& pick) {
  const std::vector<int> units = UnitsOf(state, state.turn);
  if (units.empty()) return EndTurnAction();
  const int id = units[static_cast<size_t>(pick.Below(static_cast<int>(units.size())))];
  const Unit& unit = *state.FindUnit(id);
  switch (pick.Below(10)) {
    case 0:
    case 1: {
      const Reach reach(state, id);
      if (reach.Cells().empty()) break;
      return MoveAction(id, reach.Cells()[static_cast<size_t>(pick.Below(static_cast<int>(reach.Cells().size())))].cell);
    }
    case 2: {
      // Towards the nearest enemy, so that armies meet.
      const Reach reach(state, id);
      const Unit* enemy = nullptr;
      for (const Unit& other : state.units) {
        if (other.player != unit.player && (enemy == nullptr || GridDistance(other.cell, unit.cell) < GridDistance(enemy->cell, unit.cell))) enemy = &other;
      }
      if (reach.Cells().empty() || enemy == nullptr) break;
      Cell best = reach.Cells()[0].cell;
      for (const ReachCell& c : reach.Cells()) {
        if (GridDistance(c.cell, enemy->cell) < GridDistance(best, enemy->cell)) best = c.cell;
      }
      return MoveAction(id, best);
    }
    case 3:
    case 4: {
      const std::vector<int> targets = AttackTargets(state, id);
      if (targets.empty()) break;
      return AttackAction(id, targets[static_cast<size_t>(pick.Below(static_cast<int>(targets.size())))]);
    }
    case 5: {
      const int d = pick.Below(4);
      return StepAction(id, {unit.cell.x + (d == 0) - (d == 1), unit.cell.y + (d == 2) - (d == 3)});
    }
    case 6: {
      const Spell spell = static_cast<Spell>(pick.Below(kSpellCount));
      const std::vector<int> targets = SpellTargets(state, id, spell);
      if (targets.empty()) return CastAction(id, spell, {unit.cell.x + 1, unit.cell.y});
      return CastAction(id, spell, state.FindUnit(targets[static_cast<size_t>(pick.Below(static_cast<int>(targets.size())))])->cell);
    }
    case 7:
      return UndoAction();
    default:
      break;
  }
  return pick.Below(4) == 0 ? EndTurnAction() : MoveAction(id, {pick.Below(state.width), pick.Below(state.height)});
}

// Plays the game to its end or the action limit; the result's log of what happened.
std::vector<ActionResult> Play(GameState& state, uint64_t pickSeed, int actions) {
  GameRandom pick(pickSeed);
  std::vector<ActionResult> log;
  for (int i = 0; i < actions && !state.Over(); ++i) {
    const Action action = RandomAction(state, pick);
    const GameState before = state;
    ActionResult result = Apply(state, action);
    if (!result.done) {
      EXPECT_FALSE(result.refusal.empty());
      EXPECT_EQ(state, before) << "a refused action changed the state";
    }
    const std::vector<std::string> problems = Problems(state);
    EXPECT_TRUE(problems.empty()) << "after action " << i << " (kind " << static_cast<int>(action.kind)
                                  << "): " << (problems.empty() ? "" : problems.front());
    if (!problems.empty()) break;
    log.push_back(std::move(result));
  }
  return log;
}

GameSetup SetupOf(uint32_t seed, int size, int players, bool fog) {
  GameSetup setup;
  setup.seed = seed;
  setup.size = size;
  setup.fog = fog;
  for (int i = 0; i < players; ++i) setup.players.push_back({"P" + std::to_string(i), i, i % 2 == 0, i == 3});
  return setup;
}

TEST(RandomPlay, EveryActionKeepsTheInvariants) {
  int won = 0;
  for (uint32_t game = 0; game < 24; ++game) {
    GameState state = NewGame(SetupOf(game * 31 + 1, 30 + 10 * static_cast<int>(game % 3), 2 + static_cast<int>(game % 4), game % 2 == 0));
    SCOPED_TRACE("game " + std::to_string(game));
    Play(state, game, 6000);
    won += state.Over();
    if (HasFailure()) return;
  }
  EXPECT_GT(won, 0) << "no random game came to an end";
}

TEST(RandomPlay, TheSameSeedAndActionsPlayTheSameGame) {
  GameState a = NewGame(SetupOf(2027, 40, 3, true));
  GameState b = NewGame(SetupOf(2027, 40, 3, true));
  const std::vector<ActionResult> logA = Play(a, 5, 3000);
  const std::vector<ActionResult> logB = Play(b, 5, 3000);
  EXPECT_EQ(a, b);
  ASSERT_EQ(logA.size(), logB.size());
  int hits = 0;
  for (size_t i = 0; i < logA.size(); ++i) {
    EXPECT_EQ(logA[i].hits, logB[i].hits);
    hits += static_cast<int>(logA[i].hits.size());
  }
  EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace tarvel::rules
