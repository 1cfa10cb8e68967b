// Drawing primitives on surfaces: colour conversion, lines, filled rectangles, frames,
// bevels, ellipses, clipping and raster-operation copies. Everything rectangle-shaped is a
// colour-fill blit cut at the surface's edge (and by its clipper), so nothing is ever written
// outside a surface; only the ellipse writes pixels itself, under one lock.
//
// Every drawing function takes a TColor and a flag `convert`: set, the value written is
// ColorToPixel of the surface and the colour; clear, it is ColorToRGB of the colour. A null
// surface draws nothing.
#pragma once

#include <cstdint>

#include "platform/core/types.h"
#include "platform/gfx/surface.h"

namespace tarvel {

// Blit flags of BltRop, indexed by its `transparent` argument.
inline constexpr uint32_t kRopBltFlags[2] = {DDBLT_ROP | DDBLT_WAIT, DDBLT_ROP | DDBLT_KEYSRC | DDBLT_WAIT};
// Flags and record size of every colour-fill blit.
inline constexpr uint32_t kFillBltFlags = DDBLT_COLORFILL | DDBLT_WAIT;
inline constexpr uint32_t kBltFxSize = 100;

// The red, green and blue bytes of the colour as stored (system colours are not resolved).
void SplitColor(TColor color, uint8_t& r, uint8_t& g, uint8_t& b);
// Red and blue bytes exchanged: $00BBGGRR becomes $00RRGGBB (the high byte is dropped).
TColor SwapRedBlue(TColor color);
// ColorToRGB of the colour with amount taken from each channel, clamped to 0..255; a negative
// amount lightens.
TColor DarkenColor(TColor color, int amount);
// The value a fill or pixel write puts into the surface for the colour: on 32 bits
// SwapRedBlue(ColorToRGB(color)); on 16 and 24 bits the surface's own device value (RGB565,
// resp. $00RRGGBB as bytes B, G, R); on 8 bits ColorToRGB(color), whose low byte is taken as
// the palette index. 0 for a null surface.
uint32_t ColorToPixel(const TDirectDrawSurface* surface, TColor color);

// Pixel writers on a locked surface. PutPixel does no bounds test; PutPixelClipped writes only
// inside (0, 0, dwWidth, dwHeight). Depths other than 8, 16, 24, 32 write nothing.
void PutPixel(const DDSURFACEDESC& desc, int x, int y, uint32_t value);
void PutPixelClipped(const DDSURFACEDESC& desc, int x, int y, uint32_t value);

// A band from min(x1, x2) to max(x1, x2) inclusive, rows y .. y + width - 1.
void DrawHLine(TDirectDrawSurface* surface, int x1, int x2, int y, TColor color, int width, bool convert);
// A band from min(y1, y2) to max(y1, y2) inclusive, columns x .. x + width - 1.
void DrawVLine(TDirectDrawSurface* surface, int x, int y1, int y2, TColor color, int width, bool convert);
// The rectangle filled (reversed edges are swapped first).
void DrawFilledRect(TDirectDrawSurface* surface, const TRect& rect, TColor color, bool convert);
// A frame along the rectangle's edges with a pen of `width` pixels; the pen grows right and
// downwards from each edge, so the frame covers (Left, Top) .. (Right + width - 2,
// Bottom + width - 2) inclusive.
void DrawRectOutline(TDirectDrawSurface* surface, const TRect& rect, TColor color, int width, bool convert);
// `width` one-pixel rings inwards from rect: left and top in topLeft, right and bottom in
// bottomRight (drawn last, so they own the top-right and bottom-left corners). rect comes back
// shrunk by width on every side; width <= 0 draws nothing and leaves rect as it was.
void DrawBevel(TDirectDrawSurface* surface, TRect& rect, TColor topLeft, TColor bottomRight, int width,
               bool convert);
// The outline of an ellipse centred on (x, y) with half-axes rx and ry. Pixels outside the
// surface are skipped; nothing is drawn when the surface cannot be locked, or when rx is
// positive and a half-axis exceeds kMaxEllipseRadius (no surface is that large, and the
// stepping terms would overflow). With rx <= 0 only (x + rx, y) and (x - rx, y) are plotted.
inline constexpr int kMaxEllipseRadius = 1 << 16;
void DrawEllipse(TDirectDrawSurface* surface, int x, int y, int rx, int ry, TColor color, bool convert);
void DrawCircle(TDirectDrawSurface* surface, int x, int y, int r, TColor color, bool convert);

// From now on blits into the surface are limited to rect (replacing any earlier clip).
void SetSurfaceClip(TDirectDrawSurface* surface, const TRect& rect);
// Copies srcRect of source to destRect of dest with the raster operation (SRCCOPY, SRCPAINT,
// ...), through source's colour key when transparent. The blit's result is ignored.
void BltRop(TDirectDrawSurface* dest, const TDirectDrawSurface* source, const TRect& destRect,
            const TRect& srcRect, uint32_t rop, bool transparent);

}  // namespace tarvel
