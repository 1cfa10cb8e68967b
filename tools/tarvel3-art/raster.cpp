/*
 * Stores pixels row after row and sends single-pixel access through Map, which wraps a coordinate
 * or rejects it, so callers need no clipping. FillRect and Draw build on Set and behave the same
 * way at the edges. Map changes its arguments in place, so the index has to be computed after it.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

namespace {
// Rounds before limiting: 50.5 gives 51 and 280 gives 255.
uint8_t Clamp(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

TRGB Mix(TRGB a, TRGB b, double t) {
  return {Clamp(a.R + (b.R - a.R) * t), Clamp(a.G + (b.G - a.G) * t), Clamp(a.B + (b.B - a.B) * t)};
}

TRGB Scale(TRGB c, double f) { return {Clamp(c.R * f), Clamp(c.G * f), Clamp(c.B * f)}; }

TRGB Rgb(int r, int g, int b) { return {Clamp(r), Clamp(g), Clamp(b)}; }

// Negative sizes become an empty picture. The size members must stay declared before pixels_,
// whose initializer reads them.
TRaster::TRaster(int width, int height, TRGB fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

bool TRaster::Map(int& x, int& y) const {
  if (wrap_ && width_ > 0 && height_ > 0) {
    x = ((x % width_) + width_) % width_;
    y = ((y % height_) + height_) % height_;
    return true;
  }
  return Inside(x, y);
}

TRGB TRaster::Get(int x, int y) const {
  if (!Map(x, y)) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void TRaster::Set(int x, int y, TRGB c) {
  if (Map(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Limits alpha itself, because Mix accepts t outside 0..1 and would extrapolate.
void TRaster::Blend(int x, int y, TRGB c, double alpha) {
  if (!Map(x, y)) return;
  TRGB& p = pixels_[static_cast<size_t>(y) * width_ + x];
  p = Mix(p, c, std::clamp(alpha, 0.0, 1.0));
}

void TRaster::Fill(TRGB c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void TRaster::FillRect(int x, int y, int w, int h, TRGB c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Set(i, j, c);
}

void TRaster::Draw(const TRaster& src, int x, int y, bool useKey, TRGB key) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) {
      const TRGB c = src.Get(i, j);
      if (!useKey || !(c == key)) Set(x + i, y + j, c);
    }
}

}  // namespace tarvel
