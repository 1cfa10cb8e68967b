#include "game/walk_animation.h"

#include <utility>

namespace tarvel {

void TWalkAnimation::Start(int unitId, std::vector<TStep> steps, uint32_t now) {
  unit_id_ = unitId;
  steps_ = std::move(steps);
  next_ = 0;
  next_at_ = now + kStepMs;
}

std::vector<TWalkAnimation::TStep> TWalkAnimation::Due(uint32_t now, bool finish) {
  std::vector<TStep> due;
  // The clock's difference, so that a wrap of the 32-bit milliseconds does not stall a walk.
  while (next_ < steps_.size() && (finish || static_cast<int32_t>(now - next_at_) >= 0)) {
    due.push_back(steps_[next_++]);
    next_at_ += kStepMs;
  }
  if (!Walking()) {
    steps_.clear();
    next_ = 0;
  }
  return due;
}

int TWalkAnimation::NextDueIn(uint32_t now) const {
  if (!Walking()) return -1;
  const int32_t left = static_cast<int32_t>(next_at_ - now);
  return left < 0 ? 0 : left;
}

}  // namespace tarvel
