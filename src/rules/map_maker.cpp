#include "rules/map_parts.h"
#include "rules/setup.h"

namespace tarvel::rules {

MadeMap MakeMap(uint32_t seed, int size, int players) {
  MadeMap map;
  if (size < 1 || players < 1 || players > kMaxPlayers || size - 1 - 2 * kStartMargin < 2 * kStartClearRadius) {
    return map;
  }
  GameRandom random(seed);
  map.terrain = MakeTerrain(random, size);
  map.things.assign(static_cast<size_t>(size * size), Thing::None);
  PlantObstacles(random, size, map.things);
  std::vector<Cell> starts = StartLayout(random, size, players);
  ClearStarts(size, starts, map.things);
  const std::vector<bool> reachable = ReachableFrom(size, starts[0], map.things);
  for (const Cell& s : starts) {
    if (!reachable[static_cast<size_t>(s.y * size + s.x)]) return map;
  }
  PlaceChests(random, size, starts, reachable, map.things);
  map.starts = std::move(starts);
  return map;
}

}  // namespace tarvel::rules
