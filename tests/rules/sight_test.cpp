// The fog of war: sight radii, explored memory, things as last seen, reach that does not see
// through fog, a walk stopped by a unit its player did not see.
#include <gtest/gtest.h>

#include <algorithm>

#include "board.h"
#include "rules/reach.h"
#include "rules/setup.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

using boards::Board;

std::vector<std::string> Grass(int width, int height) { return std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')); }

int Count(const std::vector<uint8_t>& sight, uint8_t value) { return static_cast<int>(std::count(sight.begin(), sight.end(), value)); }

TEST(Sight, UnitsSeeFourCellsAlongTheGridTheHeroFive) {
  std::vector<std::string> units = Grass(21, 11);
  units[5][5] = 'H';
  units[5][16] = 'K';
  units[0][20] = 'h';
  const GameState state = Board(Grass(21, 11), units, 2, true);
  const std::vector<uint8_t> sight = SightOf(state, 0);
  EXPECT_EQ(Count(sight, kInSight), 61 + 41);  // diamonds of radius 5 and 4, apart
  EXPECT_EQ(Count(sight, kSeenBefore), 0);
  EXPECT_TRUE(Sees(state, 0, {0, 5}));
  EXPECT_FALSE(Sees(state, 0, {0, 4}));
  EXPECT_TRUE(Sees(state, 0, {20, 5}));
  EXPECT_FALSE(Sees(state, 0, {20, 4}));
  EXPECT_FALSE(Sees(state, 0, {-1, 5}));
  // Without fog every cell is in sight.
  const GameState clear = Board(Grass(21, 11), units, 2, false);
  EXPECT_EQ(Count(SightOf(clear, 0), kInSight), 21 * 11);
  EXPECT_TRUE(Problems(clear).empty());
  EXPECT_TRUE(Problems(state).empty());
}

TEST(Sight, WhatWasSeenIsRememberedAsItWas) {
  GameState state = Board({"c...........", "............"}, {"............", "H..........h"}, 2, true);
  ASSERT_TRUE(Apply(state, MoveAction(1, {5, 1})).done);
  std::vector<uint8_t> sight = SightOf(state, 0);
  EXPECT_EQ(sight[0], kSeenBefore);  // the chest's cell, six away now
  EXPECT_EQ(sight[9], kInSight);     // (9,0), five away
  EXPECT_EQ(sight[10], kNeverSeen);  // (10,0), six away, and never nearer
  EXPECT_EQ(state.players[0].remembered[0], Thing::Chest);
  // The chest is taken where seat 0 does not see it: seat 0 still remembers it.
  state.things[0] = Thing::None;
  Apply(state, EndTurnAction());
  EXPECT_EQ(state.players[0].remembered[0], Thing::Chest);
  Apply(state, EndTurnAction());
  EXPECT_EQ(state.players[0].remembered[0], Thing::Chest);
  ASSERT_TRUE(Apply(state, MoveAction(1, {1, 1})).done);
  EXPECT_EQ(state.players[0].remembered[0], Thing::None);
}

TEST(Sight, ReachDoesNotGoWhereThePlayerHasNeverLooked) {
  GameState state = Board(Grass(14, 1), {"E............h"}, 2, true);
  const std::vector<ReachCell> cells = Reach(state, 1).Cells();
  ASSERT_EQ(cells.size(), 4u);  // the elf has 6 MP but has seen four cells ahead
  EXPECT_EQ(cells.back().cell, (Cell{4, 0}));
  EXPECT_EQ(Apply(state, MoveAction(1, {5, 0})).refusal, "That place has not been explored.");
  ASSERT_TRUE(Apply(state, MoveAction(1, {4, 0})).done);
  EXPECT_EQ(Apply(state, UndoAction()).refusal, "There is no move to take back.");  // new cells seen
}

TEST(Sight, UnseenUnitsDoNotBlockTheReachButStopTheWalk) {
  // Seat 0 has seen the whole row before; the enemy knight six cells away is out of sight.
  GameState state = Board(Grass(12, 2), {"E.....k.....", "H..........h"}, 2, true);
  std::fill(state.players[0].explored.begin(), state.players[0].explored.end(), 1);
  ASSERT_FALSE(Sees(state, 0, {6, 0}));
  const Reach reach(state, 1);
  EXPECT_EQ(reach.CostTo({6, 0}), 6);  // its cell too: the player does not know it is taken
  EXPECT_EQ(reach.CostTo({5, 0}), 5);  // no zone of control from a unit not seen
  EXPECT_EQ(reach.PathTo({6, 0}).size(), 6u);

  const ActionResult result = Apply(state, MoveAction(1, {6, 0}));
  ASSERT_TRUE(result.done) << result.refusal;
  EXPECT_TRUE(result.stoppedByUnseen);
  // Seen on the way; the walk ends in the first cell next to it.
  EXPECT_EQ(state.FindUnit(1)->cell, (Cell{5, 0}));
  EXPECT_EQ(result.walked.size(), 5u);
  EXPECT_EQ(state.FindUnit(1)->mp, 1);
  EXPECT_EQ(Apply(state, UndoAction()).refusal, "There is no move to take back.");
  EXPECT_EQ(AttackTargets(state, 1), (std::vector<int>{2}));
  EXPECT_TRUE(Problems(state).empty());
}

TEST(Sight, ANewGameUnderFogHasSeenAroundEachArmy) {
  GameSetup setup;
  setup.seed = 31;
  setup.size = 40;
  setup.players = {{"A", 0, true, false}, {"B", 1, true, false}};
  const GameState state = NewGame(setup);
  ASSERT_TRUE(state.fog);
  for (int seat = 0; seat < 2; ++seat) {
    const std::vector<uint8_t> sight = SightOf(state, seat);
    const Cell hero = state.Hero(seat)->cell;
    for (int i = 0; i < state.width * state.height; ++i) {
      const Cell c{i % state.width, i / state.width};
      if (GridDistance(c, hero) <= kHeroSight) {
        EXPECT_EQ(sight[static_cast<size_t>(i)], kInSight);
      }
    }
    EXPECT_EQ(Count(sight, kSeenBefore), 0);
    EXPECT_EQ(sight[static_cast<size_t>(state.Index(state.Hero(1 - seat)->cell))], kNeverSeen);
    EXPECT_FALSE(Sees(state, seat, state.Hero(1 - seat)->cell));
  }
  setup.fog = false;
  EXPECT_TRUE(NewGame(setup).players[0].explored.empty());
}

}  // namespace
}  // namespace tarvel::rules
