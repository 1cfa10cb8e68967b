// The steps of making a map, each over a square of size cells a side, row-major.
#pragma once

#include <vector>

#include "rules/game_state.h"

namespace tarvel::rules {

// Terrain in patches: smooth noise cut at the shares of grass, dirt and rocky sand.
std::vector<Terrain> MakeTerrain(GameRandom& random, int size);
// Forests of oaks and pines and single boulders on about kObstaclePercent of the cells.
void PlantObstacles(GameRandom& random, int size, std::vector<Thing>& things);
// The players' starts, spread as far apart as the square allows, in seat order.
std::vector<Cell> StartLayout(GameRandom& random, int size, int players);
// The same under one of the square's eight symmetries (0 to 7), the one StartLayout draws: what
// every player knows of where the others may have started.
std::vector<Cell> StartLayoutFor(int symmetry, int size, int players);
// Clears the obstacles around each start.
void ClearStarts(int size, const std::vector<Cell>& starts, std::vector<Thing>& things);
// Per cell, whether a walk from the first start gets there past the obstacles.
std::vector<bool> ReachableFrom(int size, Cell from, const std::vector<Thing>& things);
// Chests on reachable cells away from the starts and from each other.
void PlaceChests(GameRandom& random, int size, const std::vector<Cell>& starts, const std::vector<bool>& reachable,
                 std::vector<Thing>& things);

}  // namespace tarvel::rules
