// Maps and new games: shares of terrain and obstacles, starts spread and connected, armies by
// seat, the same seed giving the same game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "rules/setup.h"
#include "rules/validate.h"

namespace tarvel::rules {
namespace {

GameSetup SetupOf(uint32_t seed, int size, int players, bool fog = true) {
  GameSetup setup;
  setup.seed = seed;
  setup.size = size;
  setup.fog = fog;
  for (int i = 0; i < players; ++i) setup.players.push_back({"P" + std::to_string(i), i, true, false});
  return setup;
}

// Cells reachable from the cell past obstacles (units ignored), by a plain flood.
std::vector<bool> Flood(const GameState& state, Cell from) {
  std::vector<bool> seen(state.terrain.size(), false);
  std::vector<Cell> todo{from};
  seen[static_cast<size_t>(state.Index(from))] = true;
  while (!todo.empty()) {
    const Cell c = todo.back();
    todo.pop_back();
    for (Cell n : {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}}) {
      if (!state.InMap(n) || state.Blocked(n) || seen[static_cast<size_t>(state.Index(n))]) continue;
      seen[static_cast<size_t>(state.Index(n))] = true;
      todo.push_back(n);
    }
  }
  return seen;
}

TEST(MapMaker, EverySizeAndPlayerCountPlacesConnectedStartsFarApart) {
  for (int size = kMinMapSize; size <= kMaxMapSize; size += kMapSizeStep) {
    for (int players = 1; players <= kMaxPlayers; ++players) {
      for (uint32_t seed = 0; seed < 40; ++seed) {
        const GameState state = NewGame(SetupOf(seed * 7919 + static_cast<uint32_t>(size), size, players));
        SCOPED_TRACE("size " + std::to_string(size) + " players " + std::to_string(players) + " seed " +
                     std::to_string(state.seed));
        ASSERT_EQ(state.width, size);
        ASSERT_EQ(static_cast<int>(state.units.size()), players * (kArmySize + 1));
        ASSERT_TRUE(Problems(state).empty()) << Problems(state).front();
        const std::vector<bool> reached = Flood(state, state.Hero(0)->cell);
        for (int seat = 0; seat < players; ++seat) {
          const Cell start = state.Hero(seat)->cell;
          EXPECT_TRUE(reached[static_cast<size_t>(state.Index(start))]);
          for (int other = seat + 1; other < players; ++other) {
            // Corners are a whole side apart at least (the middle of five half a diagonal).
            EXPECT_GE(GridDistance(start, state.Hero(other)->cell), (size - 1 - 2 * kStartMargin) / 2 * 2);
          }
          for (int y = start.y - kStartClearRadius; y <= start.y + kStartClearRadius; ++y) {
            for (int x = start.x - kStartClearRadius; x <= start.x + kStartClearRadius; ++x) {
              EXPECT_FALSE(state.Blocked({x, y}));
            }
          }
        }
      }
    }
  }
}

TEST(MapMaker, SharesOfTerrainObstaclesAndChests) {
  const MadeMap map = MakeMap(12345, 100, 4);
  ASSERT_EQ(map.starts.size(), 4u);
  const double cells = 100.0 * 100.0;
  auto share = [&](Terrain t) { return std::count(map.terrain.begin(), map.terrain.end(), t) / cells; };
  EXPECT_NEAR(share(Terrain::Grass), 0.50, 0.03);
  EXPECT_NEAR(share(Terrain::Dirt), 0.25, 0.03);
  EXPECT_NEAR(share(Terrain::RockySand), 0.25, 0.03);
  const auto obstacles = std::count_if(map.things.begin(), map.things.end(), IsObstacle);
  EXPECT_NEAR(obstacles / cells, kObstaclePercent / 100.0, 0.02);
  EXPECT_GT(std::count(map.things.begin(), map.things.end(), Thing::Oak), 0);
  EXPECT_GT(std::count(map.things.begin(), map.things.end(), Thing::Pine), 0);
  EXPECT_GT(std::count(map.things.begin(), map.things.end(), Thing::Boulder), 0);
  EXPECT_NEAR(std::count(map.things.begin(), map.things.end(), Thing::Chest), 100 * 100 * kChestsPer1000Cells / 1000, 5);
}

TEST(MapMaker, TerrainComesInPatches) {
  // Cell by cell at random, three cells in four would differ from their right neighbour;
  // patches share their borders only.
  const MadeMap map = MakeMap(777, 60, 2);
  int differ = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x + 1 < 60; ++x) differ += map.terrain[static_cast<size_t>(y * 60 + x)] != map.terrain[static_cast<size_t>(y * 60 + x + 1)];
  }
  EXPECT_LT(differ, 60 * 59 / 5);
  // Trees stand in forests: most have a tree beside them.
  int trees = 0;
  int together = 0;
  auto tree = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 60 || y >= 60) return false;
    const Thing t = map.things[static_cast<size_t>(y * 60 + x)];
    return t == Thing::Oak || t == Thing::Pine;
  };
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      if (!tree(x, y)) continue;
      ++trees;
      together += tree(x + 1, y) || tree(x - 1, y) || tree(x, y + 1) || tree(x, y - 1);
    }
  }
  EXPECT_GT(together * 10, trees * 8);
}

TEST(NewGame, TheSameSetupGivesTheSameGameAndAnotherSeedAnother) {
  EXPECT_EQ(NewGame(SetupOf(4242, 50, 3)), NewGame(SetupOf(4242, 50, 3)));
  EXPECT_NE(NewGame(SetupOf(4242, 50, 3)).terrain, NewGame(SetupOf(4243, 50, 3)).terrain);
  GameSetup random = SetupOf(99, 40, 2);
  random.players[1].random = true;
  EXPECT_EQ(NewGame(random), NewGame(random));
}

TEST(NewGame, ArmiesByClassAndHeroesFirst) {
  const GameState state = NewGame(SetupOf(5, 60, 5));
  using K = UnitKind;
  const std::vector<std::vector<K>> armies = {
      {K::Hero, K::Necromancer, K::Druid, K::Necromancer, K::Druid, K::Necromancer},
      {K::Hero, K::Knight, K::Knight, K::Elf, K::Elf, K::Knight},
      {K::Hero, K::Knight, K::Elf, K::Necromancer, K::Druid, K::Knight},
      {K::Hero, K::Knight, K::Elf, K::Necromancer, K::Druid, K::Knight},
      {K::Hero, K::Knight, K::Elf, K::Necromancer, K::Druid, K::Knight},
  };
  for (int seat = 0; seat < 5; ++seat) {
    std::vector<K> kinds;
    for (const Unit& u : state.units) {
      if (u.player == seat) {
        kinds.push_back(u.kind);
        EXPECT_LE(GridDistance(u.cell, state.Hero(seat)->cell), 2 * kStartClearRadius);
        EXPECT_EQ(u.hp, Numbers(u.kind).hp);
      }
    }
    EXPECT_EQ(kinds, armies[static_cast<size_t>(seat)]) << "seat " << seat;
    EXPECT_EQ(state.Hero(seat)->mana, 15);
    EXPECT_STREQ(UnitPicture(*state.Hero(seat)), kHeroPictures[static_cast<size_t>(seat)]);
  }
  EXPECT_EQ(state.day, 1);
  EXPECT_EQ(state.turn, 0);
}

TEST(NewGame, RandomArmiesDrawFromTheFourKinds) {
  GameSetup setup = SetupOf(1, 60, 1);
  setup.players[0].random = true;
  std::set<UnitKind> drawn;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    setup.seed = seed;
    for (const Unit& u : NewGame(setup).units) drawn.insert(u.kind);
  }
  EXPECT_EQ(drawn.size(), 5u);  // the hero and all four kinds
}

TEST(NewGame, BadSetupIsHeldToWhatTheGameTakes) {
  GameSetup setup = SetupOf(kMaxSeed + 10u, 7, 0);
  GameState state = NewGame(setup);
  EXPECT_EQ(state.width, kMinMapSize);
  EXPECT_EQ(state.players.size(), 1u);
  EXPECT_LE(state.seed, static_cast<uint32_t>(kMaxSeed));
  EXPECT_TRUE(Problems(state).empty());
  setup = SetupOf(3, 1000, 9);
  state = NewGame(setup);
  EXPECT_EQ(state.width, kMaxMapSize);
  EXPECT_EQ(static_cast<int>(state.players.size()), kMaxPlayers);
  EXPECT_EQ(NewGame(SetupOf(3, 64, 2)).width, 60);
}

TEST(NewGame, AMapThatCannotPlaceItsStartsIsMadeFromTheNextSeed) {
  // Find a seed whose map fails, if any does on the smallest map with five players, and see
  // that the game moves on to the next.
  for (uint32_t seed = 0; seed < 3000; ++seed) {
    if (!MakeMap(seed, kMinMapSize, kMaxPlayers).starts.empty()) continue;
    const GameState state = NewGame(SetupOf(seed, kMinMapSize, kMaxPlayers));
    EXPECT_GT(state.seed, seed);
    EXPECT_FALSE(MakeMap(state.seed, kMinMapSize, kMaxPlayers).starts.empty());
    EXPECT_TRUE(Problems(state).empty());
    return;
  }
  GTEST_SKIP() << "no seed below 3000 fails";
}

}  // namespace
}  // namespace tarvel::rules
