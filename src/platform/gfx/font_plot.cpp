/*
 * Turns glyph bitmaps and cell rectangles by quarter turns, clips them and writes them to a
 * surface in one value. Glyph places a bitmap in cell coordinates and PlotGlyph sets its pixels;
 * FillCellRect maps a whole rectangle through SurfaceRect and fills it. Both choose the pixel
 * format once per call through WithFormat. Turn and SurfaceRect must describe the same rotation,
 * or backgrounds and underlines would not line up with the glyphs.
 */
#include "platform/gfx/font_plot.h"

#include <algorithm>

#include "platform/gfx/pixel_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/surface_clip.h"
#include "platform/gfx/surface_kernels.h"

namespace tarvel {

namespace {

// Cell point (u, v) -> surface pixel for each turn (see SurfaceRect for the rectangles).
inline TPoint Turn(TPoint o, int turns, int u, int v) {
  // The -1 is there because a pixel covers the cell from u to u + 1. With origin (100, 50) and one
  // turn, u = 0 to 9 land on rows 49 to 40, just the rows SurfaceRect gives for Left 0, Right 10.
  switch (turns) {
    case 1: return TPoint{o.X + v, o.Y - u - 1};
    case 2: return TPoint{o.X - u - 1, o.Y - v - 1};
    case 3: return TPoint{o.X - v - 1, o.Y + u};
    default: return TPoint{o.X + u, o.Y + v};
  }
}

template <class F>
void PlotGlyph(TDirectDrawSurface& s, const TRect& clip, TPoint origin, int turns, uint32_t value,
               const TGlyph& g, int cellLeft, int cellTop) {
  if (turns == 0) {
    // Upright: clip the bitmap once, then run along its rows.
    const int x0 = origin.X + cellLeft;
    const int y0 = origin.Y + cellTop;
    // First visible column: with x0 = -3 and clip.Left = 0 it is 3. A glyph wholly outside gives
    // an empty range, so nothing is written.
    const int gx0 = std::max(0, clip.Left - x0);
    const int gx1 = std::min(g.width, clip.Right - x0);
    const int gy0 = std::max(0, clip.Top - y0);
    const int gy1 = std::min(g.height, clip.Bottom - y0);
    for (int gy = gy0; gy < gy1; ++gy) {
      const uint8_t* bits = g.bits.data() + static_cast<size_t>(gy) * static_cast<size_t>(g.width);
      uint8_t* row = s.ScanLine(y0 + gy);
      for (int gx = gx0; gx < gx1; ++gx) {
        if (bits[gx]) F::Store(row, x0 + gx, value);
      }
    }
    return;
  }
  for (int gy = 0; gy < g.height; ++gy) {
    const uint8_t* bits = g.bits.data() + static_cast<size_t>(gy) * static_cast<size_t>(g.width);
    for (int gx = 0; gx < g.width; ++gx) {
      if (!bits[gx]) continue;
      const TPoint p = Turn(origin, turns, cellLeft + gx, cellTop + gy);
      if (PtInRect(clip, p)) F::Store(s.ScanLine(p.Y), p.X, value);
    }
  }
}

}  // namespace

int QuarterTurnsOf(int32_t escapement) {
  // The remainder keeps the sign, so negative angles are lifted into 0..3599: -900 becomes 2700,
  // then 3150 / 900 = 3. The last % 4 brings 3150 and above back to 0.
  int64_t e = escapement % 3600;
  if (e < 0) e += 3600;
  return static_cast<int>(((e + 450) / 900) % 4);
}

TTextPlotter::TTextPlotter(TDirectDrawSurface& surface, const TRect& clip, TPoint origin, int quarterTurns,
                           uint32_t value)
    : surface_(surface), clip_(clip), origin_(origin), turns_(quarterTurns & 3), value_(value) {}

TRect TTextPlotter::SurfaceRect(const TRect& c) const {
  const TPoint o = origin_;
  switch (turns_) {
    case 1: return TRect{o.X + c.Top, o.Y - c.Right, o.X + c.Bottom, o.Y - c.Left};
    case 2: return TRect{o.X - c.Right, o.Y - c.Bottom, o.X - c.Left, o.Y - c.Top};
    case 3: return TRect{o.X - c.Bottom, o.Y + c.Left, o.X - c.Top, o.Y + c.Right};
    default: return TRect{o.X + c.Left, o.Y + c.Top, o.X + c.Right, o.Y + c.Bottom};
  }
}

void TTextPlotter::Glyph(const TGlyph& glyph, int penU, int baselineV) {
  if (glyph.width <= 0 || glyph.height <= 0 || clip_.IsEmpty()) return;
  const int cellLeft = penU + glyph.left;
  // glyph.top counts upwards from the baseline while v runs downwards, hence the subtraction.
  const int cellTop = baselineV - glyph.top;
  pixfmt::WithFormat(surface_.BitCount(), [&](auto f) {
    PlotGlyph<decltype(f)>(surface_, clip_, origin_, turns_, value_, glyph, cellLeft, cellTop);
  });
}

void TTextPlotter::FillCellRect(const TRect& cellRect) {
  TRect r;
  // The kernel is given no surface size, so the rectangle must be cut to clip_ first.
  if (cellRect.IsEmpty() || !IntersectRects(SurfaceRect(cellRect), clip_, r)) return;
  pixfmt::WithFormat(surface_.BitCount(), [&](auto f) {
    kernels::FillRect<decltype(f)>(surface_.Bits(), surface_.Pitch(), r, value_);
  });
}

}  // namespace tarvel
