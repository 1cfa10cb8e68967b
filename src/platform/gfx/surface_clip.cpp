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
  // The pieces from the first touched one on are cut into memory kept between calls (a frame
  // cuts a window's parts by each of its opaque controls), then copied back in their order.
  thread_local std::vector<TRect> rest;
  rest.clear();
  for (size_t i = first; i < pieces.size(); ++i) SubtractRect(pieces[i], cut, rest);
  pieces.resize(first);
  pieces.insert(pieces.end(), rest.begin(), rest.end());
}

void DisjointRects(const std::vector<TRect>& rects, std::vector<TRect>& out) {
  out.clear();
  if (rects.size() == 1) {
    if (!rects.front().IsEmpty()) out.push_back(rects.front());
    return;
  }
  // Rectangles that are already apart (as the frame's parts of a window are) are taken as
  // they stand: one test per pair instead of cutting each by all before it.
  bool apart = true;
  for (size_t i = 0; i < rects.size() && apart; ++i) {
    const TRect& a = rects[i];
    apart = !a.IsEmpty();
    for (size_t j = i + 1; j < rects.size() && apart; ++j) {
      const TRect& b = rects[j];
      apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
    }
  }
  if (apart) {
    out = rects;
    return;
  }
  thread_local std::vector<TRect> pieces;  // kept between calls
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
