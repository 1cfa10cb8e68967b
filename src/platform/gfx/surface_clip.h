// Rectangle arithmetic for clipping blits: intersections and a clip list made disjoint, so
// that a raster operation never touches a pixel twice where two clip rectangles overlap.
#pragma once

#include <vector>

#include "platform/core/types.h"

namespace tarvel {

// The intersection of a and b; false (and out untouched) when it is empty.
bool IntersectRects(const TRect& a, const TRect& b, TRect& out);

// Appends to out the parts of r that lie outside cut (at most four rectangles).
void SubtractRect(const TRect& r, const TRect& cut, std::vector<TRect>& out);
// pieces without what lies in cut. Pieces that cut does not touch stay as they are, and
// nothing is allocated when it touches none.
void SubtractFromAll(std::vector<TRect>& pieces, const TRect& cut);

// The same area as the union of rects, as rectangles that do not overlap. Empty and
// reversed rectangles are dropped.
std::vector<TRect> DisjointRects(const std::vector<TRect>& rects);

}  // namespace tarvel
