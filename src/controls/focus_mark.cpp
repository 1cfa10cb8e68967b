#include "controls/focus_mark.h"

#include "draw/primitives.h"

namespace tarvel {

namespace {

// One ring of 1-pixel dashes around r (its edge pixels), starting with first at the top-left.
void DashedRing(TDirectDrawSurface* surface, const TRect& r, TColor first, TColor second) {
  const int w = r.Right - r.Left;
  const int h = r.Bottom - r.Top;
  // The ring's pixels in order: the top edge left to right, the right edge down, the bottom
  // edge right to left, the left edge up; the dash colour goes by the running count.
  int n = 0;
  auto dot = [&](int x, int y) {
    const TColor color = (n++ / kFocusDash) % 2 == 0 ? first : second;
    DrawFilledRect(surface, TRect{x, y, x + 1, y + 1}, color, true);
  };
  for (int x = 0; x < w; ++x) dot(r.Left + x, r.Top);
  for (int y = 1; y < h; ++y) dot(r.Right - 1, r.Top + y);
  for (int x = w - 2; x >= 0; --x) dot(r.Left + x, r.Bottom - 1);
  for (int y = h - 2; y >= 1; --y) dot(r.Left, r.Top + y);
}

}  // namespace

void DrawFocusMark(TDirectDrawSurface* surface, const TRect& area, const TRect& clip) {
  if (surface == nullptr) return;
  TRect outer = area;
  InflateRect(outer, -2, -2);
  TRect inner = outer;
  InflateRect(inner, -1, -1);
  if (inner.Right - inner.Left < 2 || inner.Bottom - inner.Top < 2) return;
  SetSurfaceClip(surface, clip);
  DashedRing(surface, outer, clBlack, clWhite);
  DashedRing(surface, inner, clWhite, clBlack);
}

}  // namespace tarvel
