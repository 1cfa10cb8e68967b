// A new custom game from the wizard's choices: the map made from the seed, the players' heroes
// and armies placed on starts spread over it, seat 0's first turn begun.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/game_state.h"

namespace tarvel::rules {

struct PlayerSetup {
  std::string name;
  int32_t color = 0;
  bool human = true;
  bool random = false;  // the army's five are drawn from the four kinds
};

struct GameSetup {
  uint32_t seed = 0;  // 0 to kMaxSeed
  int size = kDefaultMapSize;  // held to kMinMapSize..kMaxMapSize in steps of kMapSizeStep
  bool fog = true;
  std::vector<PlayerSetup> players;  // 1 to kMaxPlayers seats, in order
};

// The game the setup gives; the same setup always gives the same game. A map on which the
// starts cannot all be placed (every start free around it and able to reach every other) is
// made again from the next seed, so this never fails; the state's seed is the one used.
// Seat 0's turn has begun (StartTurn) on day 1.
GameState NewGame(const GameSetup& setup);

// The terrain and things of a map of that size from that seed, and the starts for the players
// (empty when they cannot all be placed). Exposed for tests and the map benchmark.
struct MadeMap {
  std::vector<Terrain> terrain;
  std::vector<Thing> things;
  std::vector<Cell> starts;
};
MadeMap MakeMap(uint32_t seed, int size, int players);

}  // namespace tarvel::rules
