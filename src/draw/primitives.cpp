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

// The shared end of every rectangle-shaped primitive: cut at the surface, then one colour fill.
void FillClipped(TDirectDrawSurface* surface, TRect r, TColor color, bool convert) {
  if (surface == nullptr) return;
  uint32_t value = FillValue(surface, color, convert);
  if (!ClipRectTo(r, surface->ClientRect())) return;
  DDBLTFX fx;
  fx.dwSize = kBltFxSize;
  fx.dwFillColor = value;
  surface->Blt(&r, nullptr, nullptr, kFillBltFlags, fx);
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

void DrawBevel(TDirectDrawSurface* surface, TRect& rect, TColor topLeft, TColor bottomRight, int width,
               bool convert) {
  // The rings work on the inclusive rectangle; ring k is that rectangle shrunk by k.
  const int64_t left = rect.Left;
  const int64_t top = rect.Top;
  const int64_t right = int64_t{rect.Right} - 1;
  const int64_t bottom = int64_t{rect.Bottom} - 1;
  if (width > 0 && surface != nullptr) {
    // A ring can only show where one of its four lines crosses the surface: its left line
    // (x = left + k), right line (x = right - k), top line (y = top + k) or bottom line
    // (y = bottom - k). Rings outside that range of k are cut away completely, so they are
    // skipped; that keeps absurd widths from looping for nothing.
    const int64_t w = surface->Width();
    const int64_t h = surface->Height();
    const int64_t first = std::max<int64_t>(0, std::min({-left, right - w + 1, -top, bottom - h + 1}));
    const int64_t last = std::min<int64_t>(int64_t{width} - 1, std::max({w - 1 - left, right, h - 1 - top, bottom}));
    // When the rings do not meet, the rows between the top and bottom bands hold only the
    // rings' side lines, one pixel each, so both sides are filled there as bands of the full
    // width: one pass down the rows per side instead of one per ring, which matters for tall
    // windows on surfaces whose pitch maps every row onto the same few cache sets. The rings
    // then draw their sides only within the top and bottom bands, in their usual order, so
    // the corners come out as before.
    const int64_t bands = width;
    const bool split = right - left + 1 >= 2 * bands && bottom - top + 1 >= 2 * bands;
    const int64_t capTop = top + bands - 1;        // the last row of the top band
    const int64_t capBottom = bottom - bands + 1;  // the first row of the bottom band
    auto side = [&](int64_t x, int64_t k, TColor color) {
      if (!split) {
        DrawVLine(surface, Narrow(x), Narrow(top + k), Narrow(bottom - k), color, 1, convert);
        return;
      }
      DrawVLine(surface, Narrow(x), Narrow(top + k), Narrow(capTop), color, 1, convert);
      DrawVLine(surface, Narrow(x), Narrow(capBottom), Narrow(bottom - k), color, 1, convert);
    };
    for (int64_t k = first; k <= last; ++k) {
      const int l = Narrow(left + k);
      const int t = Narrow(top + k);
      const int r = Narrow(right - k);
      const int b = Narrow(bottom - k);
      side(left + k, k, topLeft);
      DrawHLine(surface, l, r, t, topLeft, 1, convert);
      side(right - k, k, bottomRight);
      DrawHLine(surface, l, r, b, bottomRight, 1, convert);
    }
    if (split && capTop + 1 <= capBottom - 1) {
      const int y1 = Narrow(capTop + 1);
      const int y2 = Narrow(capBottom - 1);
      const int bandWidth = Narrow(bands);
      DrawVLine(surface, Narrow(left), y1, y2, topLeft, bandWidth, convert);
      DrawVLine(surface, Narrow(right - bands + 1), y1, y2, bottomRight, bandWidth, convert);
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
