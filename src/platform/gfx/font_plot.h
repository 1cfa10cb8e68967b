// Puts text onto a surface: glyph bitmaps and cell rectangles given in the coordinates of an
// upright text cell (u to the right along the baseline, v downwards, origin at the cell's top
// left) are turned by a multiple of 90 degrees about the origin point, clipped, and written
// in one device value. No blending: a pixel is either the text colour or left alone.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/fonts/font_face.h"

namespace tarvel {

class TDirectDrawSurface;

class TTextPlotter {
 public:
  // quarterTurns: 0 upright, 1 a quarter turn counter-clockwise (reading upwards), 2 upside
  // down, 3 a quarter turn clockwise. clip must lie inside the surface.
  TTextPlotter(TDirectDrawSurface& surface, const TRect& clip, TPoint origin, int quarterTurns, uint32_t value);

  // The glyph with its pen position at (penU, baselineV) in cell coordinates.
  void Glyph(const TGlyph& glyph, int penU, int baselineV);
  // A rectangle of the cell filled (text background, underline, strike-out).
  void FillCellRect(const TRect& cellRect);
  void SetValue(uint32_t value) { value_ = value; }

  // Where a cell rectangle lands on the surface, before clipping.
  TRect SurfaceRect(const TRect& cellRect) const;

 private:
  TDirectDrawSurface& surface_;
  TRect clip_;
  TPoint origin_;
  int turns_;
  uint32_t value_;
};

// The quarter turns of a font escapement in tenths of a degree, rounded to the nearest
// multiple of 90 degrees.
int QuarterTurnsOf(int32_t escapement);

}  // namespace tarvel
