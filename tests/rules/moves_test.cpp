// Moving by steps and walks, the refusals at the edge, an obstacle, a friend and MP short of
// a step; undo; chests.
#include <gtest/gtest.h>

#include "board.h"
#include "rules/reach.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

using boards::Board;

TEST(Moves, StepsAreRefusedAtTheEdgeAnObstacleAFriendAndMPShort) {
  struct Case {
    const char* name;
    Cell to;
    int mp;
    const char* refusal;  // nullptr: the step is taken
  };
  // The knight stands at (0,1): the edge to its left, an oak above, a friend below, rocky
  // sand to its right.
  const Case cases[] = {
      {"the edge", {-1, 1}, 4, "The map ends there."},
      {"an obstacle", {0, 0}, 4, "Something stands in the way."},
      {"a friend", {0, 2}, 4, "A unit of yours stands there."},
      {"MP just short of rocky sand", {1, 1}, 1, "Not enough moves left for that step."},
      {"not a neighbour", {2, 1}, 4, "A step goes to a neighbouring cell."},
      {"rocky sand with MP enough", {1, 1}, 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameState state = Board({"#...", "^^..", "...."}, {"....", "K...", "H..h"});
    state.FindUnit(1)->mp = c.mp;
    const ActionResult result = Apply(state, StepAction(1, c.to));
    if (c.refusal == nullptr) {
      ASSERT_TRUE(result.done) << result.refusal;
      EXPECT_EQ(result.walked, (std::vector<Cell>{c.to}));
      EXPECT_EQ(state.FindUnit(1)->cell, c.to);
      EXPECT_EQ(state.FindUnit(1)->mp, c.mp - 2);
    } else {
      EXPECT_FALSE(result.done);
      EXPECT_EQ(result.refusal, c.refusal);
      EXPECT_EQ(state.FindUnit(1)->cell, (Cell{0, 1}));
    }
  }
}

TEST(Moves, AWalkTakesTheCheapestPathAndSpendsItsCost) {
  GameState state = Board({".^^^.", ".....", "....."}, {"E...h", ".....", "H...."});
  const Reach reach(state, 1);
  const ActionResult result = Apply(state, MoveAction(1, {4, 1}));
  ASSERT_TRUE(result.done) << result.refusal;
  EXPECT_EQ(result.walked, reach.PathTo({4, 1}));
  EXPECT_EQ(state.FindUnit(1)->mp, 6 - reach.CostTo({4, 1}));
  EXPECT_EQ(reach.CostTo({4, 1}), 5);
  // Next to the enemy hero: its move has ended, its attack has not.
  EXPECT_EQ(Apply(state, StepAction(1, {3, 1})).refusal, "The unit stopped next to an enemy and cannot move on this turn.");
  EXPECT_EQ(Apply(state, MoveAction(1, {0, 0})).refusal, "The unit stopped next to an enemy and cannot move on this turn.");
  EXPECT_TRUE(Apply(state, StepAction(1, {4, 0})).done);  // a step onto the enemy attacks it
  EXPECT_EQ(state.FindUnit(1)->mp, 0);
  EXPECT_TRUE(Problems(state).empty());
}

TEST(Moves, WalksOutOfReachAreRefused) {
  GameState state = Board({".....", ".###.", "....."}, {"K....", ".....", "H...h"});
  EXPECT_EQ(Apply(state, MoveAction(1, {4, 1})).refusal, "The unit cannot get there this turn.");
  EXPECT_EQ(Apply(state, MoveAction(1, {2, 1})).refusal, "Something stands in the way.");
  EXPECT_EQ(Apply(state, MoveAction(1, {0, 0})).refusal, "The unit is already there.");
  EXPECT_EQ(Apply(state, MoveAction(1, {9, 9})).refusal, "The map ends there.");
  EXPECT_EQ(Apply(state, MoveAction(5, {3, 2})).refusal, "That unit is not yours to move.");
  EXPECT_EQ(Apply(state, MoveAction(1, {4, 2})).refusal, "An enemy stands there.");
}

TEST(Moves, UndoTakesBackTheLastMovesOfTheTurnInTurn) {
  GameState state = Board({"......", "......"}, {"KK....", "H....h"});
  EXPECT_EQ(Apply(state, MoveAction(1, {0, 1})).refusal, "A unit of yours stands there.");  // the hero
  ASSERT_TRUE(Apply(state, MoveAction(2, {3, 0})).done);
  ASSERT_TRUE(Apply(state, StepAction(1, {1, 0})).done);  // into the cell the other left
  ASSERT_TRUE(Apply(state, MoveAction(1, {1, 1})).done);
  EXPECT_TRUE(Apply(state, UndoAction()).done);
  EXPECT_EQ(state.FindUnit(1)->cell, (Cell{1, 0}));
  EXPECT_EQ(state.FindUnit(1)->mp, 3);
  EXPECT_TRUE(Apply(state, UndoAction()).done);
  EXPECT_EQ(state.FindUnit(1)->cell, (Cell{0, 0}));
  EXPECT_EQ(state.FindUnit(1)->mp, 4);
  EXPECT_TRUE(Apply(state, UndoAction()).done);
  EXPECT_EQ(state.FindUnit(2)->cell, (Cell{1, 0}));
  EXPECT_EQ(state.FindUnit(2)->mp, 4);
  EXPECT_EQ(Apply(state, UndoAction()).refusal, "There is no move to take back.");
  // A new turn forgets the old one's moves.
  ASSERT_TRUE(Apply(state, MoveAction(2, {3, 0})).done);
  Apply(state, EndTurnAction());
  Apply(state, EndTurnAction());
  EXPECT_EQ(Apply(state, UndoAction()).refusal, "There is no move to take back.");
}

TEST(Moves, NoUndoPastAFightOrAChest) {
  GameState state = Board({"...c..", "......"}, {"K...k.", "H....h"});
  ASSERT_TRUE(Apply(state, MoveAction(1, {1, 0})).done);
  EXPECT_EQ(Apply(state, AttackAction(1, 2)).refusal, "The enemy is out of range.");
  ASSERT_TRUE(Apply(state, MoveAction(1, {3, 0})).done);  // onto the chest, next to the enemy
  EXPECT_EQ(Apply(state, UndoAction()).refusal, "There is no move to take back.");
  ASSERT_TRUE(Apply(state, MoveAction(3, {1, 1})).done);
  ASSERT_TRUE(Apply(state, AttackAction(1, 2)).done);
  EXPECT_EQ(Apply(state, UndoAction()).refusal, "There is no move to take back.");
}

TEST(Chests, OpeningOneHealsTheUnitFullyAndGivesItsHeroMana) {
  GameState state = Board({".c.c.", "....."}, {"K....", "H...h"});
  Unit& knight = *state.FindUnit(1);
  Unit& hero = *state.FindUnit(2);
  knight.hp = 3;
  hero.mana = 7;
  // A chest does not stop a walk: it opens the first on its way and ends on the second.
  const ActionResult result = Apply(state, MoveAction(1, {3, 0}));
  ASSERT_TRUE(result.done) << result.refusal;
  EXPECT_EQ(result.walked.size(), 3u);
  EXPECT_EQ(knight.cell, (Cell{3, 0}));
  EXPECT_EQ(state.ThingAt({1, 0}), Thing::None);
  EXPECT_EQ(state.ThingAt({3, 0}), Thing::None);
  EXPECT_EQ(knight.hp, 28);
  EXPECT_EQ(hero.mana, 15);  // 7 + 5 + 5, held to 15
  ASSERT_TRUE(result.chestOpened.has_value());
  EXPECT_EQ(*result.chestOpened, (Cell{3, 0}));
  // The hero opens one itself.
  state = Board({"c....", "....."}, {".....", "H...h"});
  state.FindUnit(1)->mana = 2;
  state.FindUnit(1)->hp = 4;
  ASSERT_TRUE(Apply(state, StepAction(1, {0, 0})).done);
  EXPECT_EQ(state.FindUnit(1)->mana, 7);
  EXPECT_EQ(state.FindUnit(1)->hp, 24);
}

}  // namespace
}  // namespace tarvel::rules
