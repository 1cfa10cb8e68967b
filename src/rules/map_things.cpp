#include <cstdlib>

#include "rules/map_parts.h"

namespace tarvel::rules {

namespace {

constexpr int kDx[4] = {0, -1, 1, 0};
constexpr int kDy[4] = {-1, 0, 0, 1};

// A forest grown from a cell by adding free neighbours of its trees at random; how many trees
// it got.
int GrowForest(GameRandom& random, int size, int trees, std::vector<Thing>& things) {
  const Thing main = random.Below(2) == 0 ? Thing::Oak : Thing::Pine;
  const Thing other = main == Thing::Oak ? Thing::Pine : Thing::Oak;
  std::vector<Cell> forest{{random.Below(size), random.Below(size)}};
  if (things[static_cast<size_t>(forest[0].y * size + forest[0].x)] != Thing::None) return 0;
  auto plant = [&](Cell c) {
    things[static_cast<size_t>(c.y * size + c.x)] = random.Below(100) < kForestMainKindPercent ? main : other;
  };
  plant(forest[0]);
  for (int tries = 0; static_cast<int>(forest.size()) < trees && tries < trees * 4; ++tries) {
    const Cell from = forest[static_cast<size_t>(random.Below(static_cast<int>(forest.size())))];
    const int d = random.Below(4);
    const Cell c{from.x + kDx[d], from.y + kDy[d]};
    if (c.x < 0 || c.y < 0 || c.x >= size || c.y >= size || things[static_cast<size_t>(c.y * size + c.x)] != Thing::None) {
      continue;
    }
    plant(c);
    forest.push_back(c);
  }
  return static_cast<int>(forest.size());
}

}  // namespace

void PlantObstacles(GameRandom& random, int size, std::vector<Thing>& things) {
  const int obstacles = size * size * kObstaclePercent / 100;
  const int boulders = obstacles * kBoulderPercent / 100;
  int planted = 0;
  for (int tries = 0; planted < obstacles - boulders && tries < obstacles; ++tries) {
    planted += GrowForest(random, size, std::min(random.Range(kForestMin, kForestMax), obstacles - boulders - planted),
                          things);
  }
  for (int tries = 0; planted < obstacles && tries < obstacles * 4; ++tries) {
    Thing& thing = things[static_cast<size_t>(random.Below(size * size))];
    if (thing != Thing::None) continue;
    thing = Thing::Boulder;
    ++planted;
  }
}

void PlaceChests(GameRandom& random, int size, const std::vector<Cell>& starts, const std::vector<bool>& reachable,
                 std::vector<Thing>& things) {
  const int chests = std::max(1, size * size * kChestsPer1000Cells / 1000);
  std::vector<Cell> placed;
  for (int tries = 0; static_cast<int>(placed.size()) < chests && tries < chests * 20; ++tries) {
    const Cell c{random.Below(size), random.Below(size)};
    const size_t i = static_cast<size_t>(c.y * size + c.x);
    if (!reachable[i] || things[i] != Thing::None) continue;
    bool near = false;
    for (const Cell& s : starts) near = near || GridDistance(s, c) <= 2 * kStartClearRadius + 1;
    for (const Cell& p : placed) near = near || GridDistance(p, c) < kStartMargin;
    if (near) continue;
    things[i] = Thing::Chest;
    placed.push_back(c);
  }
}

}  // namespace tarvel::rules
