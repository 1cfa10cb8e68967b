// Walking costs from every cell of the map to the nearest of a set of goals, over the terrain's
// step costs and around obstacles, as a player knows the map: what a computer player heads
// for beyond the reach of one turn. Units do not block here (they move); the rules' reach
// decides where a unit can go this turn.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/game_state.h"

namespace tarvel::ai {

// What one player knows of the map: the things as it saw them and which cells it never saw
// (which it takes for open grass).
struct KnownMap {
  KnownMap(const rules::GameState& state, int seat);
  bool Blocked(rules::Cell c) const { return !state->InMap(c) || steps[static_cast<size_t>(state->Index(c))] == 0; }
  int StepCost(rules::Cell c) const { return steps[static_cast<size_t>(state->Index(c))]; }
  bool Chest(rules::Cell c) const;

  const rules::GameState* state;
  const std::vector<rules::Thing>* things;   // the things as the player knows them
  const std::vector<uint8_t>* explored;      // null: every cell known
  std::vector<uint8_t> steps;                // per cell: what a step into it costs, 0 where blocked
};

class DistanceField {
 public:
  static constexpr int kFar = 1 << 29;

  struct Goal {
    rules::Cell cell;
    int head = 0;  // a goal counts as that much further away (0: as near as it is)
  };

  DistanceField() = default;
  // The costs to the goals (goals on obstacles or off the map are left out). With `needed`
  // (one byte a cell, non-zero where a cost will be asked for), the search ends once all
  // those cells have their costs; the costs of other cells are then left unknown.
  DistanceField(const KnownMap& map, const std::vector<Goal>& goals, const std::vector<uint8_t>* needed = nullptr);

  // The cost of walking from the cell to the nearest goal (plus its head); kFar when none can
  // be reached or the cell is off the map (or was not needed and not reached).
  int At(rules::Cell c) const;
  bool Empty() const { return cost_.empty(); }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<int> cost_;
};

}  // namespace tarvel::ai
