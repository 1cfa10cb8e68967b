// Rectangle arithmetic for clipping blits: intersections and a clip list made disjoint, so
// that a raster operation never touches a pixel twice where two clip rectangles overlap.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

// The intersection of a and b; false (and out untouched) when it is empty.
bool IntersectRects(const TRect& a, const TRect& b, TRect& out);

// Appends to out the parts of r that lie outside cut (at most four rectangles).
void SubtractRect(const TRect& r, const TRect& cut, std::vector<TRect>& out);
// pieces without what lies in cut. Pieces that cut does not touch stay as they are, and
// nothing is allocated when it touches none (nor, once warm, when it touches some).
void SubtractFromAll(std::vector<TRect>& pieces, const TRect& cut);

// out := the same area as the union of rects, as rectangles that do not overlap. Empty and
// reversed rectangles are dropped. out keeps its memory, and one rectangle (as nearly every
// clip is) costs no allocation.
void DisjointRects(const std::vector<TRect>& rects, std::vector<TRect>& out);

// The source coordinate that destination coordinate v takes in a nearest-neighbour stretch of
// srcLen from srcStart onto destLen from destStart (left and top aligned), as every stretching
// blit maps it.
inline int StretchSourceCoord(int v, int destStart, int destLen, int srcStart, int srcLen) {
  return srcStart + static_cast<int>((static_cast<int64_t>(v - destStart) * srcLen) / destLen);
}

}  // namespace tarvel
