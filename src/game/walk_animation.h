// A unit's walk shown step by step on the game's clock: the rules have moved the unit already;
// the shown object goes through the cells of its path one after another, about ten a second.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/game_state.h"

namespace tarvel {

class TWalkAnimation {
 public:
  // Milliseconds a step is shown.
  static constexpr uint32_t kStepMs = 100;

  struct TStep {
    rules::Cell cell;
    int mp = 0;  // the movement points shown once the unit stands there
  };

  // The unit's walk through the steps, the first shown kStepMs after now.
  void Start(int unitId, std::vector<TStep> steps, uint32_t now);
  bool Walking() const { return next_ < steps_.size(); }
  int UnitId() const { return unit_id_; }
  // The steps due by now, in order, taken out of the walk; all of them when finish is set.
  std::vector<TStep> Due(uint32_t now, bool finish = false);
  // Milliseconds until the next step is due; -1 when no walk is shown.
  int NextDueIn(uint32_t now) const;

 private:
  int unit_id_ = 0;
  std::vector<TStep> steps_;
  size_t next_ = 0;
  uint32_t next_at_ = 0;
};

}  // namespace tarvel
