// Fights: rolls less defence, rocky sand, the answer to a melee blow, shots, a necromancer's
// healing, deaths and a hero's death defeating its player.
#include <gtest/gtest.h>

#include <set>

#include "board.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

using boards::Board;

// The damage of the next blow by the kind, as the game's generator will roll it.
int NextDamage(const GameState& state, UnitKind kind, int defence) {
  GameRandom copy = state.random;
  return std::max(1, copy.Range(Numbers(kind).attackMin, Numbers(kind).attackMax) - defence);
}

TEST(Fights, DamageIsARollLessDefenceAtLeastOne) {
  struct Case {
    const char* name;
    char attacker;
    char ground;                   // under the target
    std::set<int> damages;         // every damage many blows give
  };
  const Case cases[] = {
      {"knight 5-8 at a knight, defence 4", 'K', '.', {1, 2, 3, 4}},
      {"the same on rocky sand, defence 5", 'K', '^', {1, 2, 3}},
      {"elf 4-6 at a knight: never below 1", 'E', '.', {1, 2}},
      {"necromancer 4-7 at a knight on dirt", 'N', ':', {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      GameState state = Board({std::string(".") + c.ground + ".", "..."}, {std::string(1, c.attacker) + "k.", "H.h"});
      state.random = GameRandom(static_cast<uint64_t>(i));
      const Unit& target = *state.FindUnit(2);
      const int expected = NextDamage(state, state.FindUnit(1)->kind, 4 + (c.ground == '^'));
      const ActionResult result = Apply(state, AttackAction(1, 2));
      ASSERT_TRUE(result.done) << result.refusal;
      ASSERT_FALSE(result.hits.empty());
      EXPECT_EQ(result.hits[0].damage, expected);
      EXPECT_EQ(target.hp, 28 - expected);
      seen.insert(result.hits[0].damage);
    }
    EXPECT_EQ(seen, c.damages);
  }
}

TEST(Fights, AMeleeSurvivorStrikesBackOnceAShotGetsNoAnswer) {
  // The knight attacks next to it: one answer, the knight's own MP spent.
  GameState state = Board({"....", "...."}, {"Kk..", "H..h"});
  ActionResult result = Apply(state, AttackAction(1, 2));
  ASSERT_EQ(result.hits.size(), 2u);
  EXPECT_FALSE(result.hits[0].strikeBack);
  EXPECT_TRUE(result.hits[1].strikeBack);
  EXPECT_EQ(result.hits[1].attackerId, 2);
  EXPECT_EQ(result.hits[1].targetId, 1);
  EXPECT_EQ(state.FindUnit(1)->hp, 28 - result.hits[1].damage);
  EXPECT_EQ(state.FindUnit(1)->mp, 0);
  EXPECT_EQ(Apply(state, AttackAction(1, 2)).refusal, "The unit has no moves left.");

  // The elf shoots two cells away: no answer. Next to its target it fights in melee.
  state = Board({"....", "...."}, {"E.k.", "H..h"});
  result = Apply(state, AttackAction(1, 2));
  ASSERT_EQ(result.hits.size(), 1u);
  EXPECT_EQ(state.FindUnit(1)->hp, 16);
  state = Board({"....", "...."}, {"Ek..", "H..h"});
  EXPECT_EQ(Apply(state, AttackAction(1, 2)).hits.size(), 2u);
}

TEST(Fights, ANecromancerHealsByHalfWhatItsBlowTakes) {
  GameState state = Board({"....", "...."}, {"Ne..", "H..h"});
  state.FindUnit(1)->hp = 5;
  state.FindUnit(2)->hp = 3;  // the blow takes 3 at most
  const ActionResult result = Apply(state, AttackAction(1, 2));
  ASSERT_FALSE(result.hits.empty());
  EXPECT_TRUE(result.hits[0].killed);
  EXPECT_EQ(result.hits[0].healed, 1);
  EXPECT_EQ(state.FindUnit(1)->hp, 6);
  // Never above its maximum.
  state = Board({"....", "...."}, {"Nk..", "H..h"});
  state.FindUnit(1)->hp = 17;
  Apply(state, AttackAction(1, 2));
  EXPECT_LE(state.FindUnit(1)->hp, 18);
}

TEST(Fights, AUnitAtNoHPLeavesTheMap) {
  GameState state = Board({"....", "...."}, {"Kk..", "H..h"});
  state.FindUnit(2)->hp = 1;
  const ActionResult result = Apply(state, AttackAction(1, 2));
  ASSERT_EQ(result.hits.size(), 1u);  // the dead do not answer
  EXPECT_TRUE(result.hits[0].killed);
  EXPECT_EQ(result.removedUnits, (std::vector<int>{2}));
  EXPECT_EQ(state.FindUnit(2), nullptr);
  EXPECT_EQ(state.UnitAt(Cell{1, 0}), nullptr);
  EXPECT_TRUE(result.defeatedPlayers.empty());
  EXPECT_TRUE(Problems(state).empty());

  // The answer kills the attacker.
  state = Board({"....", "...."}, {"Kk..", "H..h"});
  state.FindUnit(1)->hp = 1;
  state.FindUnit(2)->hp = 28;
  const ActionResult answered = Apply(state, AttackAction(1, 2));
  ASSERT_EQ(answered.hits.size(), 2u);
  EXPECT_TRUE(answered.hits[1].killed);
  EXPECT_EQ(state.FindUnit(1), nullptr);
}

TEST(Fights, AHerosDeathDefeatsItsPlayer) {
  // Two players: the game is won.
  GameState state = Board({".....", "....."}, {"Kh...", "H..kk"});
  state.FindUnit(2)->hp = 1;
  ActionResult result = Apply(state, AttackAction(1, 2));
  EXPECT_EQ(result.defeatedPlayers, (std::vector<int>{1}));
  EXPECT_EQ(result.removedUnits, (std::vector<int>{2, 4, 5}));
  EXPECT_TRUE(result.gameWon);
  EXPECT_EQ(state.winner, 0);
  EXPECT_TRUE(state.players[1].defeated);
  EXPECT_EQ(state.units.size(), 2u);
  EXPECT_TRUE(Problems(state).empty());
  EXPECT_EQ(Apply(state, EndTurnAction()).refusal, "The game is over.");

  // Three players, and the attacking hero falls to the answer in its own turn: its player is
  // out and the turn passes on.
  state = Board({".....", "....."}, {"Hk..2", "...h."}, 3);
  state.FindUnit(1)->hp = 1;
  result = Apply(state, AttackAction(1, 2));
  ASSERT_EQ(result.hits.size(), 2u);
  EXPECT_EQ(result.defeatedPlayers, (std::vector<int>{0}));
  EXPECT_FALSE(state.Over());
  EXPECT_TRUE(result.turnPassed);
  EXPECT_EQ(state.turn, 1);
  EXPECT_TRUE(Problems(state).empty());
}

TEST(Fights, RefusedAttacks) {
  GameState state = Board({".....", "....."}, {"KK..k", "H...h"});
  EXPECT_EQ(Apply(state, AttackAction(1, 2)).refusal, "That unit is on your side.");
  EXPECT_EQ(Apply(state, AttackAction(1, 3)).refusal, "The enemy is out of range.");
  EXPECT_EQ(Apply(state, AttackAction(3, 1)).refusal, "That unit is not yours to move.");
  EXPECT_EQ(Apply(state, AttackAction(1, 42)).refusal, "There is nothing to attack there.");
}

TEST(Fights, TheSameSeedGivesTheSameFights) {
  auto fight = [](uint64_t seed) {
    GameState state = Board({"....", "...."}, {"Kk..", "H..h"});
    state.random = GameRandom(seed);
    return Apply(state, AttackAction(1, 2)).hits;
  };
  EXPECT_EQ(fight(7), fight(7));
  bool differs = false;
  for (uint64_t seed = 8; seed < 20; ++seed) differs = differs || fight(seed) != fight(7);
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace tarvel::rules
