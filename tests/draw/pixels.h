// Small surfaces and pixel queries for the drawing tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/gfx/surface.h"

namespace tarvel::test {

// A surface of its own memory, bits deep, filled with the device value of background.
inline std::unique_ptr<TDirectDrawSurface> MakeSurface(int bits, int width, int height, TColor background = clBlack) {
  auto surface = std::make_unique<TDirectDrawSurface>();
  surface->SetSize(width, height);
  if (bits != 32) surface->SetBitCount(bits);
  surface->Fill(surface->ColorMatch(background));
  return surface;
}

// True where the pixel holds the surface's device value of color.
inline bool Is(const TDirectDrawSurface& s, int x, int y, TColor color) {
  return s.GetPixel(x, y) == s.ColorMatch(color);
}

// The surface as rows of characters: '#' where the pixel holds ink's device value, '.' elsewhere.
inline std::vector<std::string> InkMap(const TDirectDrawSurface& s, TColor ink) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) row += Is(s, x, y, ink) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

inline int CountInk(const TDirectDrawSurface& s, TColor ink) {
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += Is(s, x, y, ink) ? 1 : 0;
  return n;
}

// The smallest rectangle holding every pixel that differs from background (empty: none).
inline TRect InkBounds(const TDirectDrawSurface& s, TColor background) {
  TRect r{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (!Is(s, x, y, background)) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

}  // namespace tarvel::test
