#include "platform/gfx/surface_clip.h"

#include <algorithm>
#include <cstddef>

namespace tarvel {

bool IntersectRects(const TRect& a, const TRect& b, TRect& out) {
  const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return false;
  out = r;
  return true;
}

void SubtractRect(const TRect& r, const TRect& cut, std::vector<TRect>& out) {
  TRect overlap;
  if (!IntersectRects(r, cut, overlap)) {
    out.push_back(r);
    return;
  }
  // Bands above and below the overlap span the full width; left and right pieces fill the
  // overlap's rows.
  if (r.Top < overlap.Top) out.push_back(TRect{r.Left, r.Top, r.Right, overlap.Top});
  if (overlap.Bottom < r.Bottom) out.push_back(TRect{r.Left, overlap.Bottom, r.Right, r.Bottom});
  if (r.Left < overlap.Left) out.push_back(TRect{r.Left, overlap.Top, overlap.Left, overlap.Bottom});
  if (overlap.Right < r.Right) out.push_back(TRect{overlap.Right, overlap.Top, r.Right, overlap.Bottom});
}

void SubtractFromAll(std::vector<TRect>& pieces, const TRect& cut) {
  if (cut.IsEmpty()) return;
  size_t first = 0;  // the first piece that cut touches
  TRect overlap;
  while (first < pieces.size() && !IntersectRects(pieces[first], cut, overlap)) ++first;
  if (first == pieces.size()) return;
  std::vector<TRect> next(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(first));
  for (size_t i = first; i < pieces.size(); ++i) SubtractRect(pieces[i], cut, next);
  pieces.swap(next);
}

void DisjointRects(const std::vector<TRect>& rects, std::vector<TRect>& out) {
  out.clear();
  if (rects.size() == 1) {
    if (!rects.front().IsEmpty()) out.push_back(rects.front());
    return;
  }
  std::vector<TRect> pieces;
  for (const TRect& r : rects) {
    if (r.IsEmpty()) continue;
    // Cut away from r everything already covered, then keep what is left.
    pieces.assign(1, r);
    for (const TRect& done : out) {
      SubtractFromAll(pieces, done);
      if (pieces.empty()) break;
    }
    out.insert(out.end(), pieces.begin(), pieces.end());
  }
}

}  // namespace tarvel
