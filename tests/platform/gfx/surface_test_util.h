// Small helpers for the surface tests: surfaces of a given depth and pixel scans.
#pragma once

#include <algorithm>
#include <memory>
#include <set>

#include "platform/gfx/surface.h"

namespace tarvel::test {

// A surface of the given depth and size, filled with fill; keeps its drawing object alive.
struct TestSurface {
  TestSurface(int bitCount, int width, int height, uint32_t fill = 0)
      : ddraw(std::make_unique<TDirectDraw>(bitCount)), surface(std::make_unique<TDirectDrawSurface>(ddraw.get())) {
    surface->SetSize(width, height);
    surface->Fill(fill);
  }
  TDirectDrawSurface* operator->() { return surface.get(); }
  TDirectDrawSurface& operator*() { return *surface; }

  std::unique_ptr<TDirectDraw> ddraw;
  std::unique_ptr<TDirectDrawSurface> surface;
};

// The bounding box of the pixels that differ from background (empty when none do).
inline TRect InkBounds(const TDirectDrawSurface& s, uint32_t background) {
  TRect box{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (s.GetPixel(x, y) == background) continue;
      box.Left = std::min(box.Left, x);
      box.Top = std::min(box.Top, y);
      box.Right = std::max(box.Right, x + 1);
      box.Bottom = std::max(box.Bottom, y + 1);
    }
  }
  return box.IsEmpty() ? TRect{} : box;
}

// Number of pixels with that value inside r.
inline int CountValue(const TDirectDrawSurface& s, const TRect& r, uint32_t value) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) n += s.GetPixel(x, y) == value ? 1 : 0;
  }
  return n;
}

inline std::set<uint32_t> DistinctValues(const TDirectDrawSurface& s) {
  std::set<uint32_t> values;
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) values.insert(s.GetPixel(x, y));
  }
  return values;
}

}  // namespace tarvel::test
