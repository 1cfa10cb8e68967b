// Whole games of computer players: every action one the rules allow, the rules' invariants
// and the plain ones checked after every step, the same game for the same seed, and short
// matches that all end with a winner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/match.h"
#include "rules/validate.h"

namespace tarvel::ai {
namespace {

// Checks after every action: the action was carried out (so the rules allowed it), the
// rules' own validation finds nothing, and the plain invariants hold.
class Checker : public MatchObserver {
 public:
  void ActionDone(const rules::GameState& state, const rules::Action& action, const rules::ActionResult& result) override {
    ++actions;
    if (!result.done) Fail(state, "refused: " + result.refusal);
    for (const std::string& problem : rules::Problems(state)) Fail(state, problem);
    for (size_t i = 0; i < state.units.size(); ++i) {
      const rules::Unit& unit = state.units[i];
      if (!state.InMap(unit.cell)) Fail(state, "unit " + std::to_string(unit.id) + " off the map");
      else if (state.Blocked(unit.cell)) Fail(state, "unit " + std::to_string(unit.id) + " on an obstacle");
      if (unit.mp < 0 || unit.mp > unit.maxMp) Fail(state, "unit " + std::to_string(unit.id) + " MP " + std::to_string(unit.mp));
      if (unit.hp < 1 || unit.hp > unit.maxHp) Fail(state, "unit " + std::to_string(unit.id) + " HP " + std::to_string(unit.hp));
      for (size_t j = i + 1; j < state.units.size(); ++j) {
        if (state.units[j].cell == unit.cell) Fail(state, "two units in one cell");
      }
    }
    trail.push_back(action);
  }
  int actions = 0;
  std::vector<rules::Action> trail;

 private:
  void Fail(const rules::GameState& state, const std::string& what) {
    ADD_FAILURE() << "seed " << state.seed << ", day " << state.day << ", seat " << state.turn << ": " << what;
  }
};

struct Case {
  uint32_t seed;
  int size;
  int players;
  bool fog;

  MatchSetup Setup(int days) const {
    MatchSetup setup;
    setup.seed = seed;
    setup.size = size;
    setup.players = players;
    setup.fog = fog;
    setup.days = days;
    return setup;
  }
};

TEST(ComputerMatch, EveryActionIsAllowedAndTheStateStaysValid) {
  const Case cases[] = {{1, 30, 2, false}, {2, 30, 3, true},  {3, 40, 4, false}, {4, 40, 5, true},
                        {5, 50, 2, true},  {6, 30, 5, false}, {7, 40, 3, true},  {8, 50, 4, false}};
  for (const Case& c : cases) {
    const MatchSetup setup = c.Setup(40);
    Checker checker;
    PlayMatch(setup, &checker);
    EXPECT_GT(checker.actions, 0);
  }
}

// A short match: small maps, a handful of seeds, each played to its winner.
TEST(ComputerMatch, ShortMatchesEndWithAWinner) {
  const Case cases[] = {{11, 30, 2, false}, {12, 30, 2, true}, {13, 30, 3, false}, {14, 30, 2, false}, {15, 30, 3, true}};
  for (const Case& c : cases) {
    const MatchSetup setup = c.Setup(100);
    Checker checker;
    const MatchResult result = PlayMatch(setup, &checker);
    EXPECT_TRUE(result.winner) << "seed " << c.seed << ": no winner by day " << setup.days;
    EXPECT_FALSE(result.stallFrom) << "seed " << c.seed << " stalled from day " << *result.stallFrom;
    EXPECT_EQ(result.moves + result.turns - 1, checker.actions) << "every turn but the last ends with EndTurn";
  }
}

TEST(ComputerMatch, TheSameSeedPlaysTheSameGame) {
  MatchSetup setup;
  setup.seed = 77;
  setup.size = 40;
  setup.players = 3;
  setup.fog = true;
  setup.days = 25;
  Checker first;
  Checker second;
  const MatchResult a = PlayMatch(setup, &first);
  const MatchResult b = PlayMatch(setup, &second);
  EXPECT_EQ(first.trail, second.trail);
  EXPECT_EQ(a.moves, b.moves);
  EXPECT_EQ(a.winner, b.winner);
  EXPECT_GT(a.moves, 100);
  // Another seed, another game.
  setup.seed = 78;
  Checker third;
  PlayMatch(setup, &third);
  EXPECT_NE(first.trail, third.trail);
}

// A seat that only ends its turns is beaten, and the game ends on the day it is.
TEST(ComputerMatch, APassiveSeatIsBeaten) {
  for (int passive : {0, 1}) {
    MatchSetup setup;
    setup.seed = 5;
    setup.size = 40;
    setup.passiveSeat = passive;
    setup.days = 30;
    Checker checker;
    const MatchResult result = PlayMatch(setup, &checker);
    ASSERT_TRUE(result.winner);
    EXPECT_EQ(*result.winner, 1 - passive);
  }
}

}  // namespace
}  // namespace tarvel::ai
