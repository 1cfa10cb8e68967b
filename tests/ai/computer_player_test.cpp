// The computer player's choices on small positions made by hand: what it attacks, where it
// walks, when it casts, and that it knows only what its player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ai/computer_player.h"
#include "rules/actions.h"
#include "rules/sight.h"
#include "rules/validate.h"

namespace tarvel::ai {
namespace {

using rules::Cell;
using rules::UnitKind;

// An open map of grass with two players, seat 0 to move; units are placed by hand.
class Position {
 public:
  explicit Position(int size = 16, bool fog = false) {
    state.width = size;
    state.height = size;
    state.fog = fog;
    state.terrain.assign(static_cast<size_t>(size * size), rules::Terrain::Grass);
    state.things.assign(static_cast<size_t>(size * size), rules::Thing::None);
    state.players.resize(2);
    state.players[0].name = "Red";
    state.players[1].name = "Blue";
    for (rules::Player& player : state.players) player.human = false;
  }

  // A unit of the kind with its numbers; hp below 0 keeps its maximum. The first unit a seat
  // gets is its hero.
  int Add(int seat, UnitKind kind, Cell cell, int hp = -1) {
    const rules::KindNumbers& numbers = rules::Numbers(kind);
    rules::Unit unit;
    unit.id = state.nextUnitId++;
    unit.kind = kind;
    unit.player = seat;
    unit.cell = cell;
    unit.maxHp = numbers.hp;
    unit.hp = hp < 0 ? numbers.hp : hp;
    unit.maxMp = numbers.mp;
    unit.mp = seat == state.turn ? numbers.mp : 0;
    unit.maxMana = numbers.mana;
    unit.mana = numbers.mana;
    if (kind == UnitKind::Hero) state.players[static_cast<size_t>(seat)].heroId = unit.id;
    state.units.push_back(unit);
    return unit.id;
  }

  // Under fog: what seat 0 sees now counts as explored.
  Position& Explore() {
    rules::UpdateExplored(state, 0);
    return *this;
  }

  const rules::Unit& Unit(int id) const { return *state.FindUnit(id); }

  // The best candidates, for a failure's message.
  std::string Best() const {
    std::string text;
    const std::vector<Choice> choices = Candidates(state);
    for (size_t i = 0; i < choices.size() && i < 6; ++i) {
      const rules::Action& a = choices[i].action;
      text += "\n  kind " + std::to_string(static_cast<int>(a.kind)) + " unit " + std::to_string(a.unitId) + " to " +
              std::to_string(a.target.x) + "," + std::to_string(a.target.y) + " target " + std::to_string(a.targetId) +
              ": " + std::to_string(choices[i].score);
    }
    return text;
  }

  rules::GameState state;
};

TEST(ComputerPlayerChoices, ItTakesAKillOverAScratch) {
  Position p;
  p.Add(0, UnitKind::Hero, {1, 1});
  p.Add(1, UnitKind::Hero, {14, 14});
  const int knight = p.Add(0, UnitKind::Knight, {6, 6});
  p.Add(1, UnitKind::Knight, {7, 6});            // full of life: a scratch
  const int elf = p.Add(1, UnitKind::Elf, {6, 7}, 2);  // one blow kills it
  ASSERT_TRUE(rules::Problems(p.state).empty());
  EXPECT_EQ(NextAction(p.state), rules::AttackAction(knight, elf)) << p.Best();
}

TEST(ComputerPlayerChoices, ItFinishesOffTheWoundedOfTwoAlikeAndGangsUpOnIt) {
  Position p;
  p.Add(0, UnitKind::Hero, {1, 1});
  p.Add(1, UnitKind::Hero, {14, 14});
  const int first = p.Add(0, UnitKind::Knight, {6, 5});
  const int second = p.Add(0, UnitKind::Knight, {8, 7});
  p.Add(1, UnitKind::Knight, {7, 5});
  const int wounded = p.Add(1, UnitKind::Knight, {7, 7}, 14);
  // Both of its knights go for the same, wounded one (the first walks round to it).
  int blows = 0;
  PlayTurn(p.state, [&](const rules::Action& action, const rules::ActionResult&) {
    if (action.kind == rules::ActionKind::Attack) {
      EXPECT_EQ(action.targetId, wounded);
      ++blows;
    }
  });
  EXPECT_EQ(blows, 2) << first << " " << second;
}

TEST(ComputerPlayerChoices, AFireballThatKillsIsCast) {
  Position p;
  const int hero = p.Add(0, UnitKind::Hero, {2, 2});
  p.Add(1, UnitKind::Hero, {14, 14});
  const int elf = p.Add(1, UnitKind::Elf, {2, 5}, 5);
  const Cell at = p.Unit(elf).cell;
  bool killed = false;
  PlayTurn(p.state, [&](const rules::Action& action, const rules::ActionResult& result) {
    if (action.kind != rules::ActionKind::Cast) return;
    EXPECT_EQ(action, rules::CastAction(hero, rules::Spell::Fireball, at));
    killed = !result.removedUnits.empty() && result.removedUnits[0] == elf;
  });
  EXPECT_TRUE(killed);
}

TEST(ComputerPlayerChoices, AHealingThatSavesTheHeroIsCast) {
  Position p;
  // Cornered: it cannot walk away from the two knights' blows.
  const int hero = p.Add(0, UnitKind::Hero, {0, 0}, 6);
  p.Add(0, UnitKind::Knight, {8, 8});
  p.Add(1, UnitKind::Hero, {14, 14});
  p.Add(1, UnitKind::Knight, {1, 0});
  p.Add(1, UnitKind::Knight, {0, 1});
  bool healed = false;
  PlayTurn(p.state, [&](const rules::Action& action, const rules::ActionResult& result) {
    if (action.kind == rules::ActionKind::Cast && action.spell == rules::Spell::Healing) {
      EXPECT_EQ(action.unitId, hero);
      EXPECT_GT(result.spellAmount, 0);
      healed = true;
    }
  });
  EXPECT_TRUE(healed);
}

TEST(ComputerPlayerChoices, ItDoesNotWalkItsHeroIntoAPackOfEnemies) {
  Position p(20);
  const int hero = p.Add(0, UnitKind::Hero, {3, 10});
  p.Add(0, UnitKind::Knight, {2, 10});
  p.Add(0, UnitKind::Elf, {2, 11});
  p.Add(1, UnitKind::Hero, {18, 18});
  const Cell pack[] = {{11, 9}, {11, 10}, {11, 11}, {12, 10}};
  for (const Cell& cell : pack) p.Add(1, UnitKind::Knight, cell);
  PlayTurn(p.state);
  // Knights walk 4 and strike 1: the hero keeps out of that, though its 5 cells of walking
  // would have taken it within it.
  for (const Cell& cell : pack) EXPECT_GT(rules::GridDistance(p.Unit(hero).cell, cell), 5);
}

TEST(ComputerPlayerChoices, WithNothingInReachItWalksTowardsTheNearestEnemy) {
  Position p(24);
  p.Add(0, UnitKind::Hero, {1, 1});
  const int knight = p.Add(0, UnitKind::Knight, {6, 6});
  p.Add(1, UnitKind::Hero, {22, 22});
  const int nearest = p.Add(1, UnitKind::Knight, {6, 14});
  const int further = p.Add(1, UnitKind::Knight, {17, 6});
  std::vector<rules::Action> walks;
  PlayTurn(p.state, [&](const rules::Action& action, const rules::ActionResult&) {
    if (action.unitId == knight) walks.push_back(action);
  });
  ASSERT_EQ(walks.size(), 1u);
  ASSERT_EQ(walks[0].kind, rules::ActionKind::MoveTo);
  // The whole of its 4 MP spent straight towards the nearest one.
  EXPECT_EQ(rules::GridDistance(walks[0].target, p.Unit(nearest).cell), 4);
  EXPECT_GE(rules::GridDistance(walks[0].target, p.Unit(further).cell), 11);
}

TEST(ComputerPlayerChoices, AWoundedUnitFallsBackToItsDruid) {
  Position p(24);
  p.Add(0, UnitKind::Hero, {1, 12});
  const int necromancer = p.Add(0, UnitKind::Necromancer, {10, 12}, 4);
  const int druid = p.Add(0, UnitKind::Druid, {3, 12});
  p.Add(1, UnitKind::Hero, {22, 22});
  p.Add(1, UnitKind::Knight, {16, 12});
  const int before = rules::GridDistance(p.Unit(necromancer).cell, p.Unit(druid).cell);
  PlayTurn(p.state);
  EXPECT_LT(rules::GridDistance(p.Unit(necromancer).cell, p.Unit(druid).cell), before);
}

TEST(ComputerPlayerChoices, NothingWorthDoingEndsTheTurn) {
  Position p;
  p.Add(0, UnitKind::Hero, {1, 1});
  p.Add(1, UnitKind::Hero, {14, 14});
  for (rules::Unit& unit : p.state.units) unit.mp = 0;
  p.state.units[0].mana = 0;
  EXPECT_EQ(NextAction(p.state), rules::EndTurnAction());
  p.state.winner = 0;
  EXPECT_FALSE(NextAction(p.state));
}

// Under the fog of war an enemy it does not see changes nothing it does.
TEST(ComputerPlayerChoices, AnEnemyOutOfSightMakesNoDifference) {
  for (const Cell& hidden : {Cell{14, 6}, Cell{6, 14}, Cell{11, 9}}) {
    Position seen(24, true);
    seen.Add(0, UnitKind::Hero, {2, 6});
    seen.Add(0, UnitKind::Knight, {6, 6});
    seen.Add(1, UnitKind::Hero, {22, 22});
    Position unseen = seen;
    unseen.Add(1, UnitKind::Elf, hidden);
    seen.Explore();
    unseen.Explore();
    ASSERT_FALSE(rules::Sees(unseen.state, 0, hidden));
    const std::vector<Choice> a = Candidates(seen.state);
    const std::vector<Choice> b = Candidates(unseen.state);
    ASSERT_EQ(a.size(), b.size()) << "hidden at " << hidden.x << "," << hidden.y;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].action, b[i].action);
      EXPECT_EQ(a[i].score, b[i].score);
    }
    EXPECT_EQ(NextAction(seen.state), NextAction(unseen.state));
  }
}

// Under the fog of war, with no enemy in sight and nobody met yet, its army leaves the middle
// it has searched for the start the other player must have had (the far corner of the map from
// its own, which it has seen), rather than standing still; where the enemy really is, it does
// not know: the enemy's hero waits unseen in another place.
TEST(ComputerPlayerChoices, UnderFogItHeadsForTheStartTheEnemyMustHaveHad) {
  constexpr int kSize = 40;
  const Cell ownStart{3, 3};
  const Cell farStart{kSize - 1 - 3, kSize - 1 - 3};  // the 2-player layout's opposite corner
  for (const Cell& enemy : {farStart, Cell{36, 20}, Cell{20, 36}}) {
    Position p(kSize, true);
    const Cell middle{kSize / 2, kSize / 2};
    p.Add(0, UnitKind::Hero, middle);
    const UnitKind army[] = {UnitKind::Knight, UnitKind::Knight, UnitKind::Elf, UnitKind::Elf, UnitKind::Knight};
    for (int i = 0; i < rules::kArmySize; ++i) p.Add(0, army[i], {middle.x - 2 + i, middle.y - 1});
    p.Add(1, UnitKind::Hero, enemy);
    p.Explore();
    p.state.players[0].explored[static_cast<size_t>(p.state.Index(ownStart))] = 1;
    ASSERT_FALSE(rules::Sees(p.state, 0, enemy));
    ASSERT_FALSE(rules::EverSeen(p.state, 0, farStart));
    std::vector<int> before;
    for (const rules::Unit& unit : p.state.units) before.push_back(rules::GridDistance(unit.cell, farStart));
    int moves = 0;
    PlayTurn(p.state, [&](const rules::Action& action, const rules::ActionResult& result) {
      if (action.kind == rules::ActionKind::MoveTo && result.done) ++moves;
    });
    EXPECT_GE(moves, rules::kArmySize) << "enemy at " << enemy.x << "," << enemy.y;
    for (size_t i = 0; i < p.state.units.size(); ++i) {
      const rules::Unit& unit = p.state.units[i];
      if (unit.player != 0 || unit.kind == UnitKind::Hero) continue;
      EXPECT_LT(rules::GridDistance(unit.cell, farStart), before[i]) << "unit " << unit.id << ", enemy at " << enemy.x << "," << enemy.y;
    }
  }
}

}  // namespace
}  // namespace tarvel::ai
