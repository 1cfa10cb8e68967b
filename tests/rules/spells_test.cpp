// Spells: mana, range, effect, refusals without mana or target, once a turn; frost holding a
// unit for exactly one turn of its player.
#include <gtest/gtest.h>

#include "board.h"
#include "rules/reach.h"
#include "rules/spells.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

using boards::Board;

// The hero (id 1) at (0,0) of a 7 x 2 board; enemies three and four cells away, a knight of
// its own two away, the enemy hero far off.
GameState Position() { return Board({".......", "......."}, {"H.Kk.k.", "......h"}); }

TEST(Spells, EachSpellsManaRangeAndEffect) {
  struct Case {
    Spell spell;
    Cell target;
    int mana;
  };
  for (const Case& c : {Case{Spell::Fireball, {3, 0}, 15 - Numbers(Spell::Fireball).mana},
                        Case{Spell::Frost, {3, 0}, 15 - Numbers(Spell::Frost).mana},
                        Case{Spell::Healing, {2, 0}, 15 - Numbers(Spell::Healing).mana}}) {
    SCOPED_TRACE(Numbers(c.spell).picture);
    GameState state = Position();
    state.FindUnit(2)->hp = 10;
    GameRandom roll = state.random;
    const ActionResult result = Apply(state, CastAction(1, c.spell, c.target));
    ASSERT_TRUE(result.done) << result.refusal;
    const Unit& hero = *state.FindUnit(1);
    EXPECT_EQ(hero.mana, c.mana);
    EXPECT_TRUE(hero.castThisTurn);
    EXPECT_EQ(result.cast, c.spell);
    EXPECT_EQ(result.castAt, c.target);
    EXPECT_TRUE(result.hits.empty());  // no answer to a spell
    const Unit& target = *state.UnitAt(c.target);
    switch (c.spell) {
      case Spell::Fireball:
        EXPECT_EQ(result.spellAmount, roll.Range(6, 9));
        EXPECT_EQ(target.hp, 28 - result.spellAmount);
        break;
      case Spell::Frost:
        EXPECT_TRUE(target.frozen);
        EXPECT_EQ(target.hp, 28);
        break;
      case Spell::Healing:
        EXPECT_EQ(result.spellAmount, 8);
        EXPECT_EQ(target.hp, 18);
        break;
    }
    // It may move on, not attack, and not cast again this turn.
    EXPECT_TRUE(Apply(state, StepAction(1, {1, 0})).done);
    EXPECT_TRUE(AttackTargets(state, 1).empty());
    EXPECT_TRUE(SpellTargets(state, 1, Spell::Healing).empty());
    EXPECT_EQ(Apply(state, CastAction(1, Spell::Healing, {2, 0})).refusal, "The hero has cast a spell this turn already.");
    EXPECT_TRUE(Problems(state).empty());
  }
}

TEST(Spells, RefusedOutOfRangeWithoutTargetOrMana) {
  GameState state = Position();
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Fireball, {5, 0})).refusal, "That is out of the spell's range.");
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Fireball, {1, 0})).refusal, "There is no one there to cast the spell at.");
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Fireball, {-3, 0})).refusal, "There is no one there to cast the spell at.");
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Frost, {2, 0})).refusal, "That spell is cast at an enemy.");
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Healing, {3, 0})).refusal, "Healing is cast at a unit of your own.");
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Healing, {2, 0})).refusal, "That unit is not hurt.");
  EXPECT_EQ(Apply(state, CastAction(2, Spell::Healing, {2, 0})).refusal, "Only a hero casts spells.");
  EXPECT_EQ(Apply(state, CastAction(7, Spell::Fireball, {5, 0})).refusal, "That unit is not yours to move.");
  state.FindUnit(1)->mana = 4;
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Fireball, {3, 0})).refusal, "The hero has not enough mana for that spell.");
  EXPECT_TRUE(Apply(state, CastAction(1, Spell::Frost, {3, 0})).done);
  EXPECT_EQ(state.FindUnit(1)->mana, 0);
  // Healing reaches two cells: the knight at two, not three.
  state = Position();
  state.FindUnit(2)->hp = 1;
  state.FindUnit(2)->cell = {3, 1};
  EXPECT_EQ(Apply(state, CastAction(1, Spell::Healing, {3, 1})).refusal, "That is out of the spell's range.");
}

TEST(Spells, TheTargetsListedAreTheOnesACastTakes) {
  GameState state = Position();
  state.FindUnit(1)->hp = 20;
  EXPECT_EQ(SpellTargets(state, 1, Spell::Fireball), (std::vector<int>{3}));
  EXPECT_EQ(SpellTargets(state, 1, Spell::Frost), (std::vector<int>{3}));
  EXPECT_EQ(SpellTargets(state, 1, Spell::Healing), (std::vector<int>{1}));  // the hero itself
  EXPECT_TRUE(SpellTargets(state, 2, Spell::Fireball).empty());
  EXPECT_TRUE(Apply(state, CastAction(1, Spell::Healing, {0, 0})).done);
  EXPECT_EQ(state.FindUnit(1)->hp, 24);  // 20 + 8 held to 24
}

TEST(Spells, AFireballThatKillsAHeroWinsTheGame) {
  GameState state = Board({"....", "...."}, {"H..h", "...."});
  state.FindUnit(2)->hp = 6;
  const ActionResult result = Apply(state, CastAction(1, Spell::Fireball, {3, 0}));
  ASSERT_TRUE(result.done);
  EXPECT_EQ(result.removedUnits, (std::vector<int>{2}));
  EXPECT_EQ(state.winner, 0);
  EXPECT_TRUE(Problems(state).empty());
}

TEST(Spells, FrostHoldsTheUnitForExactlyOneTurnOfItsPlayer) {
  GameState state = Position();
  ASSERT_TRUE(Apply(state, CastAction(1, Spell::Frost, {3, 0})).done);
  Apply(state, EndTurnAction());
  ASSERT_EQ(state.turn, 1);
  const Unit& frozen = *state.FindUnit(3);
  EXPECT_EQ(frozen.mp, 0);
  EXPECT_TRUE(Reach(state, 3).Cells().empty());
  EXPECT_TRUE(AttackTargets(state, 3).empty());
  EXPECT_EQ(state.FindUnit(4)->mp, 4);  // the others move
  Apply(state, EndTurnAction());
  EXPECT_FALSE(state.FindUnit(3)->frozen);
  Apply(state, EndTurnAction());
  EXPECT_EQ(state.FindUnit(3)->mp, 4);
}

TEST(Spells, ManaComesBackAtTheTurnsStartAndTheCastWithIt) {
  GameState state = Position();
  ASSERT_TRUE(Apply(state, CastAction(1, Spell::Fireball, {3, 0})).done);
  Apply(state, EndTurnAction());
  Apply(state, EndTurnAction());
  EXPECT_EQ(state.FindUnit(1)->mana, 12);
  EXPECT_FALSE(state.FindUnit(1)->castThisTurn);
  EXPECT_TRUE(Apply(state, CastAction(1, Spell::Fireball, {3, 0})).done);
}

}  // namespace
}  // namespace tarvel::rules
