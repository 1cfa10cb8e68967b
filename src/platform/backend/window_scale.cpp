/*
 * Works out where a scaled picture lies in a window and maps window points back to picture pixels.
 * PictureRect's result is what WindowToSurface takes as picture; nothing is kept between calls, so
 * both need the same surface size.
 */
#include "platform/backend/window_scale.h"

#include <algorithm>
#include <cstdint>

namespace tarvel {

namespace {

// Division rounding towards minus infinity, so that points left of or above the picture map
// to negative coordinates rather than to 0.
int64_t FloorDiv(int64_t a, int64_t b) {
  // Division in C++ truncates towards zero, so a remainder with differing signs needs one less: -1
  // / 2 gives 0 and is corrected to -1.
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

std::optional<TScaleMode> ScaleModeFromName(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (lower == "integer") return TScaleMode::smWholeSteps;
  if (lower == "smooth") return TScaleMode::smSmooth;
  return std::nullopt;
}

const char* ScaleModeName(TScaleMode mode) {
  return mode == TScaleMode::smWholeSteps ? "integer" : "smooth";
}

int WholeScaleToFit(TSize surface, TSize area) {
  if (surface.cx <= 0 || surface.cy <= 0) return 1;
  return std::max(1, std::min(area.cx / surface.cx, area.cy / surface.cy));
}

TRect PictureRect(TSize surface, TSize window, TScaleMode mode) {
  if (surface.cx <= 0 || surface.cy <= 0 || window.cx <= 0 || window.cy <= 0) return TRect{};
  int64_t w = 0;
  int64_t h = 0;
  // k is 0 when either side of the window is smaller than the surface; whole steps then shrink to
  // fit like the smooth mode.
  const int k = std::min(window.cx / surface.cx, window.cy / surface.cy);
  if (mode == TScaleMode::smWholeSteps && k >= 1) {
    w = static_cast<int64_t>(surface.cx) * k;
    h = static_cast<int64_t>(surface.cy) * k;
  } else if (static_cast<int64_t>(window.cx) * surface.cy <= static_cast<int64_t>(window.cy) * surface.cx) {
    // The width limits: full width, the height rounded to the nearest pixel.
    w = window.cx;
    // Adding half the divisor rounds to nearest: 640x480 in a window 333 wide gives 320320 / 1280
    // = 250, where plain division would cut 249.75 to 249.
    h = std::max<int64_t>(1, (static_cast<int64_t>(surface.cy) * window.cx * 2 + surface.cx) / (2 * surface.cx));
  } else {
    h = window.cy;
    w = std::max<int64_t>(1, (static_cast<int64_t>(surface.cx) * window.cy * 2 + surface.cy) / (2 * surface.cy));
  }
  const int left = static_cast<int>((window.cx - w) / 2);
  const int top = static_cast<int>((window.cy - h) / 2);
  return Bounds(left, top, static_cast<int>(w), static_cast<int>(h));
}

TPoint WindowToSurface(TPoint p, TSize surface, const TRect& picture) {
  const int64_t w = picture.Right - picture.Left;
  const int64_t h = picture.Bottom - picture.Top;
  // An empty picture, as PictureRect returns for an empty window, would otherwise divide by zero.
  if (w <= 0 || h <= 0) return TPoint{-1, -1};
  const int64_t x = FloorDiv((static_cast<int64_t>(p.X) - picture.Left) * surface.cx, w);
  const int64_t y = FloorDiv((static_cast<int64_t>(p.Y) - picture.Top) * surface.cy, h);
  return TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

}  // namespace tarvel
