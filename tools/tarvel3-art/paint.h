// Shapes, shading and noise for the generated pictures. Shapes are hard-edged (sprites are
// drawn on a colour key, where blended edges would leave fringes); the shader decides each
// covered pixel's colour, which is how shapes get their light and texture.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "raster.h"

namespace tarvel {

struct TPt {
  double X = 0, Y = 0;
};

using TShader = std::function<TRGB(int x, int y)>;

TShader Flat(TRGB c);
// Light from the upper left across the box (x0, y0)-(x1, y1): brighter there, darker towards
// the lower right.
TShader Lit(TRGB c, double x0, double y0, double x1, double y1, double strength = 0.45);
// Like Lit for a ball centred at (cx, cy) with radius r, with a small highlight.
TShader Ball(TRGB c, double cx, double cy, double r);

void FillEllipse(TRaster& r, double cx, double cy, double rx, double ry, const TShader& s);
void FillCircle(TRaster& r, double cx, double cy, double radius, const TShader& s);
// Even-odd fill of the polygon, pixel centres inside.
void FillPolygon(TRaster& r, const std::vector<TPt>& points, const TShader& s);
void ThickLine(TRaster& r, double x0, double y0, double x1, double y1, double width, const TShader& s);

// Puts a one-pixel ring of line colour around everything that is not the key colour, so a
// sprite on a transparent background reads clearly on any ground.
void Outline(TRaster& r, TRGB key, TRGB line);

// Deterministic value noise that repeats every `period` lattice cells, so tiles made of it
// join without seams. Values lie in 0..1.
class TNoise {
 public:
  explicit TNoise(uint32_t seed) : seed_(seed) {}
  double At(double x, double y, int period) const;
  // Several octaves over a tile of tileSize pixels, starting at `cells` lattice cells a tile.
  double Fractal(double x, double y, int tileSize, int cells, int octaves) const;

 private:
  double Lattice(int x, int y, int period) const;
  uint32_t seed_;
};

// The small generator the pictures use for scattering details; the same seed always gives
// the same picture.
class TDice {
 public:
  explicit TDice(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t Next();
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  double Unit() { return (Next() >> 8) / 16777216.0; }  // 0..1

 private:
  uint32_t state_;
};

}  // namespace tarvel
