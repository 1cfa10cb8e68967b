#include "platform/gfx/surface_clip.h"

#include <algorithm>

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

std::vector<TRect> DisjointRects(const std::vector<TRect>& rects) {
  std::vector<TRect> result;
  for (const TRect& r : rects) {
    if (r.IsEmpty()) continue;
    // Cut away from r everything already covered, then keep what is left.
    std::vector<TRect> pieces{r};
    for (const TRect& done : result) {
      std::vector<TRect> next;
      for (const TRect& p : pieces) SubtractRect(p, done, next);
      pieces.swap(next);
      if (pieces.empty()) break;
    }
    result.insert(result.end(), pieces.begin(), pieces.end());
  }
  return result;
}

}  // namespace tarvel
