// Turns: seat order with the defeated skipped, days, what a turn's start gives, one-player
// games, moves left.
#include <gtest/gtest.h>

#include "board.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

using boards::Board;

TEST(Turns, SeatOrderSkipsTheDefeatedAndTheDayCountsAtTheFirstSeat) {
  struct Case {
    const char* name;
    std::vector<int> defeated;
    std::vector<std::pair<int, int>> turns;  // seat and day after each end of turn
  };
  const Case cases[] = {
      {"all playing", {}, {{1, 1}, {2, 1}, {0, 2}, {1, 2}}},
      {"seat 1 out", {1}, {{2, 1}, {0, 2}, {2, 2}, {0, 3}}},
      {"seat 0 out: the day counts at seat 1", {0}, {{2, 1}, {1, 2}, {2, 2}, {1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = Board({"......"}, {"H.h.2."}, 3);
    for (int seat : c.defeated) {
      state.players[static_cast<size_t>(seat)].defeated = true;
      std::erase_if(state.units, [seat](const Unit& u) { return u.player == seat; });
    }
    if (state.players[0].defeated) state.turn = 1;
    for (auto [seat, day] : c.turns) {
      const int dayBefore = state.day;
      const ActionResult result = Apply(state, EndTurnAction());
      EXPECT_TRUE(result.turnPassed);
      EXPECT_EQ(state.turn, seat);
      EXPECT_EQ(state.day, day);
      EXPECT_EQ(result.dayBegan, day != dayBefore);
      EXPECT_TRUE(Problems(state).empty()) << Problems(state).front();
    }
  }
}

TEST(Turns, AOnePlayerGameNeverEnds) {
  GameState state = Board({"...."}, {"H.K."}, 1);
  for (int i = 0; i < 5; ++i) {
    const ActionResult result = Apply(state, EndTurnAction());
    EXPECT_TRUE(result.dayBegan);
    EXPECT_FALSE(state.Over());
  }
  EXPECT_EQ(state.day, 6);
  EXPECT_EQ(state.turn, 0);
  EXPECT_TRUE(Problems(state).empty());
}

TEST(Turns, AStartGivesFullMovesManaAndDruidsHealing) {
  GameState state = Board({"......", "......"}, {"HDK...", "D...hd"});
  Unit& hero = *state.FindUnit(1);
  hero.mana = 10;
  hero.mp = 0;
  state.FindUnit(2)->hp = 1;   // a druid with no druid beside it
  state.FindUnit(3)->hp = 20;  // the knight: beside one druid
  hero.hp = 20;                // the hero: beside two
  state.FindUnit(6)->hp = 10;  // an enemy druid: its own side's druids heal it, at its turn
  Apply(state, EndTurnAction());
  EXPECT_EQ(state.FindUnit(6)->hp, 10);  // seat 1's turn: no druid of its beside it
  EXPECT_EQ(state.FindUnit(3)->hp, 20);  // healed at seat 0's turn, not now
  Apply(state, EndTurnAction());
  EXPECT_EQ(hero.mp, 5);
  EXPECT_EQ(hero.mana, 12);
  EXPECT_EQ(state.FindUnit(3)->hp, 23);
  EXPECT_EQ(hero.hp, 24);  // 20 + 3 + 3, held to its 24
  EXPECT_EQ(state.FindUnit(2)->hp, 1);  // no druid heals itself, and none stands next to it
  hero.mana = 14;
  Apply(state, EndTurnAction());
  Apply(state, EndTurnAction());
  EXPECT_EQ(hero.mana, 15);
}

TEST(Turns, MovesLeftAndTheUnitsOfASeat) {
  GameState state = Board({"....."}, {"KH.hk"});
  EXPECT_EQ(UnitsOf(state, 0), (std::vector<int>{2, 1}));
  EXPECT_EQ(UnitsOf(state, 1), (std::vector<int>{3, 4}));
  EXPECT_TRUE(UnitsOf(state, 7).empty());
  EXPECT_TRUE(HasMovesLeft(state));
  for (Unit& u : state.units) u.mp = 0;
  EXPECT_FALSE(HasMovesLeft(state));
  // Boxed in with MP but an enemy to hit: moves left.
  state = Board({"..."}, {"KHh"});
  state.FindUnit(2)->mp = 1;
  state.FindUnit(1)->mp = 0;
  EXPECT_TRUE(HasMovesLeft(state));
}

}  // namespace
}  // namespace tarvel::rules
