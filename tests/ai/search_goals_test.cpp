// Where a computer player looks for enemies it does not see: the starts the layout allows,
// judged only by what its own player has explored and sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/search_goals.h"
#include "rules/sight.h"

namespace tarvel::ai {
namespace {

using rules::Cell;

// A fogged 40 x 40 map of two players with nothing on it; seat 0 has explored the cells given,
// and one unit of its own stands at `at` (what it sees now).
rules::GameState Fogged(const std::vector<Cell>& explored, Cell at, bool fog = true) {
  constexpr int kSize = 40;
  rules::GameState state;
  state.width = kSize;
  state.height = kSize;
  state.fog = fog;
  state.terrain.assign(kSize * kSize, rules::Terrain::Grass);
  state.things.assign(kSize * kSize, rules::Thing::None);
  state.players.resize(2);
  for (rules::Player& player : state.players) {
    player.explored.assign(kSize * kSize, 0);
    player.remembered.assign(kSize * kSize, rules::Thing::None);
  }
  for (const Cell& c : explored) state.players[0].explored[static_cast<size_t>(state.Index(c))] = 1;
  rules::Unit unit;
  unit.id = 1;
  unit.kind = rules::UnitKind::Knight;
  unit.cell = at;
  unit.hp = unit.maxHp = 28;
  state.units.push_back(unit);
  return state;
}

std::vector<Cell> Sorted(std::vector<Cell> cells) {
  std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return cells;
}

TEST(SearchGoals, TheEnemyStartsFollowFromTheOwnStartSeen) {
  const Cell nw{3, 3}, ne{36, 3}, sw{3, 36}, se{36, 36};
  const Cell middle{20, 20};
  struct Case {
    const char* what;
    std::vector<Cell> explored;
    bool neverSeen;
    bool fog;
    std::vector<Cell> expected;
  };
  const Case cases[] = {
      // Two players start in opposite corners: its own tells it where the other's is.
      {"own corner seen", {nw}, true, true, {se}},
      {"another own corner possible", {nw, ne}, true, true, {sw, se}},
      // Having seen every corner, nothing is left unseen; looked at again, those out of sight.
      {"every corner seen", {nw, ne, sw, se}, true, true, {}},
      {"seen, not in sight", {nw, ne, sw, se}, false, true, {nw, ne, sw, se}},
      // It has not seen any start of its own: no turn of the layout fits what it knows.
      {"nothing seen", {middle}, true, true, {}},
      {"no fog", {nw}, true, false, {}},
  };
  for (const Case& c : cases) {
    const rules::GameState state = Fogged(c.explored, middle, c.fog);
    EXPECT_EQ(Sorted(UnseenEnemyStarts(state, 0, c.neverSeen)), Sorted(c.expected)) << c.what;
  }
}

// A start in sight now is not one to look for; a defeated player's start is none either.
TEST(SearchGoals, StartsInSightAndOfDefeatedPlayersAreLeftOut) {
  const Cell nw{3, 3}, se{36, 36};
  rules::GameState state = Fogged({nw, se}, {34, 34});
  ASSERT_TRUE(rules::Sees(state, 0, se));
  EXPECT_EQ(UnseenEnemyStarts(state, 0, false), std::vector<Cell>{nw});
  state.players[1].defeated = true;
  EXPECT_TRUE(UnseenEnemyStarts(state, 0, false).empty());
}

}  // namespace
}  // namespace tarvel::ai
