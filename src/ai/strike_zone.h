// The cells a unit could strike at its player's next turn: those within its range of a cell it
// could walk to with its full movement points, walking as the rules let it (around obstacles
// and units, stopped by the zone of control of the other players' units where they stand now).
// What a computer player fears for its units, so that a hero behind its army's line is safe.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/distance_field.h"
#include "rules/game_state.h"

namespace tarvel::ai {

class StrikeZone {
 public:
  StrikeZone() = default;
  // The unit's zone; `mp` the movement points it will have (0 for a frozen one).
  StrikeZone(const KnownMap& map, const rules::Unit& unit, int mp);

  bool Covers(rules::Cell c) const {
    const int x = c.x - origin_.x;
    const int y = c.y - origin_.y;
    return x >= 0 && y >= 0 && x < size_ && y < size_ && covered_[static_cast<size_t>(y * size_ + x)] != 0;
  }

 private:
  rules::Cell origin_;
  int size_ = 0;
  std::vector<uint8_t> covered_;
};

}  // namespace tarvel::ai
