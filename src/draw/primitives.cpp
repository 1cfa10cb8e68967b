#include "draw/primitives.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "draw/helpers.h"

namespace tarvel {

namespace {

// Coordinates are worked out in 64 bits (an end point plus one, a row plus a pen width) and
// brought back into the rectangle's range; a value pushed to the limit lies outside every
// surface either way.
int32_t Narrow(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

uint32_t FillValue(const TDirectDrawSurface* surface, TColor color, bool convert) {
  return convert ? ColorToPixel(surface, color) : static_cast<uint32_t>(ColorToRGB(color));
}

// The shared end of every rectangle-shaped primitive: cut at the surface, then one fill with
// a device value.
void FillValueClipped(TDirectDrawSurface* surface, TRect r, uint32_t value) {
  if (!ClipRectTo(r, surface->ClientRect())) return;
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  fx.dwFillColor = value;
  surface->Blt(&r, nullptr, nullptr, kFillBltFlags, fx);
}

void FillClipped(TDirectDrawSurface* surface, TRect r, TColor color, bool convert) {
  if (surface == nullptr) return;
  FillValueClipped(surface, r, FillValue(surface, color, convert));
}

// The inclusive rectangle x1 .. x2, y1 .. y2 in 64 bits, brought into the surface's range.
void FillSpan(TDirectDrawSurface* surface, int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint32_t value) {
  if (x1 > x2 || y1 > y2) return;
  FillValueClipped(surface, TRect{Narrow(x1), Narrow(y1), Narrow(x2 + 1), Narrow(y2 + 1)}, value);
}

TRect Normalized(TRect r) {
  if (r.Left > r.Right) SwapInts(r.Left, r.Right);
  if (r.Top > r.Bottom) SwapInts(r.Top, r.Bottom);
  return r;
}

}  // namespace

void SplitColor(TColor color, uint8_t& r, uint8_t& g, uint8_t& b) {
  const auto c = static_cast<uint32_t>(color);
  r = static_cast<uint8_t>(c);
  g = static_cast<uint8_t>(c >> 8);
  b = static_cast<uint8_t>(c >> 16);
}

TColor SwapRedBlue(TColor color) {
  const auto c = static_cast<uint32_t>(color);
  return static_cast<TColor>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

TColor DarkenColor(TColor color, int amount) {
  uint8_t rgb[3];
  SplitColor(ColorToRGB(color), rgb[0], rgb[1], rgb[2]);
  for (uint8_t& channel : rgb) {
    channel = static_cast<uint8_t>(std::clamp<int64_t>(int64_t{channel} - amount, 0, 255));
  }
  return RGB(rgb[0], rgb[1], rgb[2]);
}

uint32_t ColorToPixel(const TDirectDrawSurface* surface, TColor color) {
  if (surface == nullptr) return 0;
  switch (surface->BitCount()) {
    case 32:
      return static_cast<uint32_t>(SwapRedBlue(ColorToRGB(color)));
    case 16:
    case 24:
      // The device value in the surface's own layout (RGB565; bytes B, G, R).
      return surface->ColorMatch(color);
    default:
      return static_cast<uint32_t>(ColorToRGB(color));
  }
}

void PutPixel(const DDSURFACEDESC& desc, int x, int y, uint32_t value) {
  uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<intptr_t>(y) * desc.lPitch;
  switch (desc.dwRGBBitCount) {
    case 8:
      row[x] = static_cast<uint8_t>(value);
      break;
    case 16: {
      const auto v = static_cast<uint16_t>(value);
      std::memcpy(row + 2 * static_cast<intptr_t>(x), &v, sizeof v);
      break;
    }
    case 24: {
      uint8_t* p = row + 3 * static_cast<intptr_t>(x);
      p[0] = static_cast<uint8_t>(value);
      p[1] = static_cast<uint8_t>(value >> 8);
      p[2] = static_cast<uint8_t>(value >> 16);
      break;
    }
    case 32:
      std::memcpy(row + 4 * static_cast<intptr_t>(x), &value, sizeof value);
      break;
    default:
      break;
  }
}

void PutPixelClipped(const DDSURFACEDESC& desc, int x, int y, uint32_t value) {
  if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= desc.dwWidth || static_cast<uint32_t>(y) >= desc.dwHeight) {
    return;
  }
  PutPixel(desc, x, y, value);
}

void DrawHLine(TDirectDrawSurface* surface, int x1, int x2, int y, TColor color, int width, bool convert) {
  if (x1 > x2) std::swap(x1, x2);
  FillClipped(surface, TRect{x1, y, Narrow(int64_t{x2} + 1), Narrow(int64_t{y} + width)}, color, convert);
}

void DrawVLine(TDirectDrawSurface* surface, int x, int y1, int y2, TColor color, int width, bool convert) {
  if (y1 > y2) std::swap(y1, y2);
  FillClipped(surface, TRect{x, y1, Narrow(int64_t{x} + width), Narrow(int64_t{y2} + 1)}, color, convert);
}

void DrawFilledRect(TDirectDrawSurface* surface, const TRect& rect, TColor color, bool convert) {
  FillClipped(surface, Normalized(rect), color, convert);
}

void DrawRectOutline(TDirectDrawSurface* surface, const TRect& rect, TColor color, int width, bool convert) {
  const TRect r = Normalized(rect);
  const int right = Narrow(int64_t{r.Right} - 1);
  const int bottom = Narrow(int64_t{r.Bottom} - 1);
  DrawHLine(surface, r.Left, right, r.Top, color, width, convert);
  DrawHLine(surface, r.Left, right, bottom, color, width, convert);
  DrawVLine(surface, r.Left, r.Top, bottom, color, width, convert);
  // The right band reaches down past the bottom band's lower edge to close the corner.
  DrawVLine(surface, right, r.Top, Narrow(int64_t{r.Bottom} + width - 2), color, width, convert);
}

namespace {

// A bevel whose rings do not meet (the rectangle is at least two rings wide and high). A pixel
// lies on ring k = its distance to the nearest edge; it takes bottomRight when that edge is
// the right or the bottom one (those lines are drawn last), topLeft otherwise. So:
// - each row of the top band is topLeft up to the column where its distance to the right edge
//   is below its distance to the top, bottomRight from there on;
// - each row of the bottom band is bottomRight from the column where its distance to the left
//   edge reaches its distance to the bottom, topLeft before it;
// - between the bands, the left band is topLeft and the right band bottomRight.
// Each band is filled whole and its corner steps painted over it: a few fills instead of six
// per ring, and one pass down the rows per side. Only the step rows that cross the surface are
// visited, so an absurd width on an absurd rectangle costs no more than the surface's rows.
void FillSeparateRings(TDirectDrawSurface* surface, int64_t left, int64_t top, int64_t right, int64_t bottom,
                       int64_t width, uint32_t topLeft, uint32_t bottomRight) {
  const int64_t rows = surface->Height();
  const int64_t topBandEnd = top + width - 1;      // the top band's last row
  const int64_t bottomBandStart = bottom - width + 1;
  FillSpan(surface, left, top, right, topBandEnd, topLeft);
  for (int64_t y = std::max(top, int64_t{0}); y <= std::min(topBandEnd, rows - 1); ++y) {
    FillSpan(surface, right - (y - top), y, right, y, bottomRight);
  }
  FillSpan(surface, left, bottomBandStart, right, bottom, bottomRight);
  // The bottom row's step is empty: its distance to the bottom is 0.
  for (int64_t y = std::max(bottomBandStart, int64_t{0}); y <= std::min(bottom - 1, rows - 1); ++y) {
    FillSpan(surface, left, y, left + (bottom - y) - 1, y, topLeft);
  }
  FillSpan(surface, left, topBandEnd + 1, left + width - 1, bottomBandStart - 1, topLeft);
  FillSpan(surface, right - width + 1, topBandEnd + 1, right, bottomBandStart - 1, bottomRight);
}

// Rings that meet or cross (or a single one), drawn one by one.
void FillRingByRing(TDirectDrawSurface* surface, int64_t left, int64_t top, int64_t right, int64_t bottom,
                    int64_t width, uint32_t tl, uint32_t br) {
  // A ring can only show where one of its four lines crosses the surface: its left line
  // (x = left + k), right line (x = right - k), top line (y = top + k) or bottom line
  // (y = bottom - k). Rings outside that range of k are cut away completely, so they are
  // skipped; that keeps absurd widths from looping for nothing.
  const int64_t w = surface->Width();
  const int64_t h = surface->Height();
  const int64_t first = std::max<int64_t>(0, std::min({-left, right - w + 1, -top, bottom - h + 1}));
  const int64_t last = std::min<int64_t>(width - 1, std::max({w - 1 - left, right, h - 1 - top, bottom}));
  for (int64_t k = first; k <= last; ++k) {
    // A ring turned inside out (wider than its rectangle) still draws its lines between
    // its edges, whichever way round they lie.
    const int64_t l = std::min(left + k, right - k), r = std::max(left + k, right - k);
    const int64_t t = std::min(top + k, bottom - k), b = std::max(top + k, bottom - k);
    FillSpan(surface, left + k, t, left + k, b, tl);
    FillSpan(surface, l, top + k, r, top + k, tl);
    FillSpan(surface, right - k, t, right - k, b, br);
    FillSpan(surface, l, bottom - k, r, bottom - k, br);
  }
}

}  // namespace

void DrawBevel(TDirectDrawSurface* surface, TRect& rect, TColor topLeft, TColor bottomRight, int width,
               bool convert) {
  // The rings work on the inclusive rectangle; ring k is that rectangle shrunk by k.
  const int64_t left = rect.Left;
  const int64_t top = rect.Top;
  const int64_t right = int64_t{rect.Right} - 1;
  const int64_t bottom = int64_t{rect.Bottom} - 1;
  if (width > 0 && surface != nullptr) {
    const uint32_t tl = FillValue(surface, topLeft, convert);
    const uint32_t br = FillValue(surface, bottomRight, convert);
    if (width > 1 && right - left + 1 >= 2 * int64_t{width} && bottom - top + 1 >= 2 * int64_t{width}) {
      FillSeparateRings(surface, left, top, right, bottom, width, tl, br);
    } else {
      FillRingByRing(surface, left, top, right, bottom, width, tl, br);
    }
  }
  const int64_t shrink = std::max(width, 0);
  rect.Left = Narrow(left + shrink);
  rect.Top = Narrow(top + shrink);
  rect.Right = Narrow(right - shrink + 1);
  rect.Bottom = Narrow(bottom - shrink + 1);
}

void DrawEllipse(TDirectDrawSurface* surface, int x, int y, int rx, int ry, TColor color, bool convert) {
  if (surface == nullptr) return;
  // The outline steps only for a positive rx; its terms (rx * ry * ry) stay well inside 64
  // bits for half-axes up to the limit.
  const bool steps = rx > 0;
  if (steps && (rx > kMaxEllipseRadius || std::abs(int64_t{ry}) > kMaxEllipseRadius)) return;
  const uint32_t value = FillValue(surface, color, convert);
  DDSURFACEDESC desc;
  if (!surface->Lock(desc)) return;

  auto plot = [&](int64_t px, int64_t py) {
    if (px < 0 || py < 0 || px >= int64_t{desc.dwWidth} || py >= int64_t{desc.dwHeight}) return;
    PutPixel(desc, static_cast<int>(px), static_cast<int>(py), value);
  };
  plot(int64_t{x} + rx, y);
  plot(int64_t{x} - rx, y);

  if (steps) {
    // Midpoint steps from the right and left ends of the horizontal axis towards the top and
    // bottom, mirrored into the four quadrants; a pass may step in both directions at once.
    int64_t xr = int64_t{x} + rx;
    int64_t xl = int64_t{x} - rx;
    int64_t ya = y;
    int64_t yb = y;
    const int64_t a = 2 * int64_t{rx} * rx;
    const int64_t b = 2 * int64_t{ry} * ry;
    int64_t d = int64_t{rx} * ry * ry;
    int64_t t = 2 * d;
    int64_t acc = 0;
    int64_t n = rx;
    while (n > 0) {
      if (d > 0) {
        ++ya;
        --yb;
        acc += a;
        d -= acc;
      }
      if (d <= 0) {
        --n;
        ++xl;
        --xr;
        t -= b;
        d += t;
      }
      plot(xl, ya);
      plot(xl, yb);
      plot(xr, ya);
      plot(xr, yb);
    }
  }
  surface->Unlock();
}

void DrawCircle(TDirectDrawSurface* surface, int x, int y, int r, TColor color, bool convert) {
  DrawEllipse(surface, x, y, r, r, color, convert);
}

void SetSurfaceClip(TDirectDrawSurface* surface, const TRect& rect) {
  if (surface == nullptr) return;
  surface->SetClipRect(rect);
}

void BltRop(TDirectDrawSurface* dest, const TDirectDrawSurface* source, const TRect& destRect,
            const TRect& srcRect, uint32_t rop, bool transparent) {
  if (dest == nullptr || source == nullptr) return;
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  fx.dwROP = rop;
  dest->Blt(&destRect, source, &srcRect, kRopBltFlags[transparent ? 1 : 0], fx);
}

}  // namespace tarvel
