/*
 * Keeps a list of rectangles that covers the areas added since the last Clear, cut to the bounds.
 * Add does the work: it cuts the rectangle, lets it absorb list entries until none qualifies, and
 * stores the result. SetBounds passes the old entries through Add again.
 */
#include "draw/damage_region.h"

#include <algorithm>
#include <cstdint>

namespace tarvel {

namespace {

// 64 bits are needed: the default bounds are 1 << 29 on a side, an area of 1 << 58.
int64_t Area(const TRect& r) { return int64_t{r.Width()} * r.Height(); }

TRect Union(const TRect& a, const TRect& b) {
  return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
               std::max(a.Bottom, b.Bottom)};
}

bool Overlaps(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Contains(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}

// Merging is worth it when the bounding rectangle covers little beyond the two.
bool WorthMerging(const TRect& a, const TRect& b) {
  // {0, 0, 10, 10} and {10, 0, 20, 10} merge, as 200 <= 100 + 100 + 25. With the second at {30, 0,
  // 40, 10} they stay apart, as 400 > 100 + 100 + 50.
  const TRect u = Union(a, b);
  return Area(u) <= Area(a) + Area(b) + Area(u) / 8;
}

}  // namespace

void TDamageRegion::SetBounds(const TRect& bounds) {
  bounds_ = bounds;
  std::vector<TRect> old;
  old.swap(rects_);
  for (const TRect& r : old) Add(r);
}

void TDamageRegion::Add(const TRect& rect) {
  TRect r{std::max(rect.Left, bounds_.Left), std::max(rect.Top, bounds_.Top), std::min(rect.Right, bounds_.Right),
          std::min(rect.Bottom, bounds_.Bottom)};
  if (r.IsEmpty()) return;
  // Grow r by every rectangle it swallows or merges with, until nothing more joins it.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i) {
      const TRect& other = rects_[i];
      // Entries already absorbed lie inside r, so returning here loses nothing they covered.
      if (Contains(other, r)) return;
      if (Contains(r, other) || WorthMerging(r, other) || (Overlaps(r, other) && rects_.size() >= kMaxRects)) {
        r = Union(r, other);
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        // The erase shifted the indexes and r may have grown, so the entries already passed must
        // be tested again.
        break;
      }
    }
  }
  if (rects_.size() >= kMaxRects) {
    for (const TRect& other : rects_) r = Union(r, other);
    rects_.clear();
  }
  rects_.push_back(r);
}

bool TDamageRegion::Intersects(const TRect& rect) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const TRect& r) { return Overlaps(r, rect); });
}

}  // namespace tarvel
