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
  // Rectangles that are already apart (one alone, or the frame's parts of a window) are
  // taken as they stand: one test per pair instead of cutting each by all before it.
  bool apart = true;
  TRect overlap;
  for (size_t i = 0; i < rects.size() && apart; ++i) {
    apart = !rects[i].IsEmpty();
    for (size_t j = i + 1; j < rects.size() && apart; ++j) apart = !IntersectRects(rects[i], rects[j], overlap);
  }
  out.clear();
  if (apart) {
    out = rects;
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
