// The parts of the screen that must be repainted at the next frame: a short list of
// rectangles. Adding merges rectangles that touch or overlap when the merge wastes little, and
// folds the list into one bounding rectangle when it grows long, so the list stays small
// while a frame that changed two far corners repaints two small areas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

class TDamageRegion {
 public:
  // Empty rectangles are ignored; every rectangle added is cut to the bounds (the screen).
  void SetBounds(const TRect& bounds);
  void Add(const TRect& rect);
  void AddAll() { Add(bounds_); }
  void Clear() { rects_.clear(); }
  bool IsEmpty() const { return rects_.empty(); }
  bool Intersects(const TRect& rect) const;
  const std::vector<TRect>& Rects() const { return rects_; }

 private:
  static constexpr size_t kMaxRects = 16;
  static constexpr int32_t kFar = 1 << 28;
  TRect bounds_{-kFar, -kFar, kFar, kFar};  // nothing is cut until the screen is known
  std::vector<TRect> rects_;
};

}  // namespace tarvel
