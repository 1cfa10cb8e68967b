/*
 * Splits painting into coverage and colour: the fill functions pick pixels by testing their
 * centres at x + 0.5, y + 0.5, and a shader gives the colour for each one picked. Results go
 * through TRaster::Set, so shapes may hang over the edge, and later shapes overwrite earlier ones.
 * Outline works on the finished sprite and therefore comes after the shapes it should surround.
 * Noise depends only on seed and position, while every TDice draw advances its state, so there the
 * order of calls shapes the picture.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace tarvel {

TShader Flat(TRGB c) {
  return [c](int, int) { return c; };
}

TShader Lit(TRGB c, double x0, double y0, double x1, double y1, double strength) {
  // At least 1, so a box without width or height cannot cause a division by zero.
  const double w = std::max(1.0, x1 - x0);
  const double h = std::max(1.0, y1 - y0);
  return [=](int x, int y) {
    // Horizontal position counts for more than vertical. At the default strength of 0.45 the
    // factor falls from 1.225 in the upper left corner to 0.775 in the lower right.
    const double t = std::clamp(((x - x0) / w) * 0.65 + ((y - y0) / h) * 0.35, 0.0, 1.0);
    return Scale(c, 1.0 + strength * (0.5 - t));
  };
}

TShader Ball(TRGB c, double cx, double cy, double r) {
  return [=](int x, int y) {
    const double dx = (x + 0.5 - cx) / r;
    const double dy = (y + 0.5 - cy) / r;
    const double d2 = dx * dx + dy * dy;
    // Outside the radius d2 exceeds 1 and the height is held at 0, so shapes larger than the ball
    // still get a colour. At the centre light is 0.6, which scales the colour by 0.99.
    const double nz = std::sqrt(std::max(0.0, 1.0 - d2));
    const double light = std::clamp(-0.55 * dx - 0.55 * dy + 0.6 * nz, 0.0, 1.0);
    TRGB out = Scale(c, 0.6 + 0.65 * light);
    const double hx = dx + 0.4, hy = dy + 0.4;
    if (hx * hx + hy * hy < 0.06) out = Mix(out, TRGB{255, 255, 255}, 0.55);
    return out;
  };
}

void FillEllipse(TRaster& r, double cx, double cy, double rx, double ry, const TShader& s) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y) {
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) r.Set(x, y, s(x, y));
    }
  }
}

void FillCircle(TRaster& r, double cx, double cy, double radius, const TShader& s) {
  FillEllipse(r, cx, cy, radius, radius, s);
}

void FillPolygon(TRaster& r, const std::vector<TPt>& pts, const TShader& s) {
  if (pts.size() < 3) return;
  double minY = pts[0].Y, maxY = pts[0].Y;
  for (const TPt& p : pts) {
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
  }
  for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
    const double sy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      const TPt& a = pts[i];
      const TPt& b = pts[(i + 1) % pts.size()];
      // The half-open test counts a vertex shared by two edges once when the outline passes
      // through it, and skips horizontal edges, so the division below never meets a zero height.
      if ((a.Y <= sy && b.Y > sy) || (b.Y <= sy && a.Y > sy)) {
        xs.push_back(a.X + (sy - a.Y) * (b.X - a.X) / (b.Y - a.Y));
      }
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Starts at the first pixel whose centre is on or right of the crossing; both ends are
      // inclusive. Crossings at 10.5 and 13.5 fill x = 10 to 13.
      for (int x = static_cast<int>(std::ceil(xs[k] - 0.5)); x + 0.5 <= xs[k + 1]; ++x) r.Set(x, y, s(x, y));
    }
  }
}

void ThickLine(TRaster& r, double x0, double y0, double x1, double y1, double width, const TShader& s) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  // Discs are stamped about half a pixel apart, so they overlap and a pixel may be shaded more
  // than once. The minimum of 1 lets a line of no length divide by steps.
  const int steps = std::max(1, static_cast<int>(len * 2));
  const double half = width / 2;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const double cx = x0 + (x1 - x0) * t, cy = y0 + (y1 - y0) * t;
    for (int y = static_cast<int>(std::floor(cy - half)); y <= static_cast<int>(std::ceil(cy + half)); ++y)
      for (int x = static_cast<int>(std::floor(cx - half)); x <= static_cast<int>(std::ceil(cx + half)); ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= half * half + 0.01) r.Set(x, y, s(x, y));
      }
  }
}

void Outline(TRaster& r, TRGB key, TRGB line) {
  const TRaster before = r;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      if (!(before.Get(x, y) == key)) continue;
      bool edge = false;
      const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
      for (int k = 0; k < 4 && !edge; ++k) {
        const int nx = x + dx[k], ny = y + dy[k];
        // Neighbours already in the line colour do not count, so a second call would not widen the
        // ring. Inside comes first because Get returns black beyond the edge, which could pass for
        // part of the figure.
        if (before.Inside(nx, ny) && !(before.Get(nx, ny) == key) && !(before.Get(nx, ny) == line)) edge = true;
      }
      if (edge) r.Set(x, y, line);
    }
}

double TNoise::Lattice(int x, int y, int period) const {
  // The second modulo brings negatives into range: with period 3, -1 becomes 2 and 3 becomes 0,
  // which is what closes the seam.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h = seed_ ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / 16777215.0;
}

double TNoise::At(double x, double y, int period) const {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  double fx = x - ix, fy = y - iy;
  // Eases the weights so that the slope is zero at lattice points and cell borders do not show as
  // creases; 0.25 becomes about 0.156.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const double a = Lattice(ix, iy, period), b = Lattice(ix + 1, iy, period);
  const double c = Lattice(ix, iy + 1, period), d = Lattice(ix + 1, iy + 1, period);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

double TNoise::Fractal(double x, double y, int tileSize, int cells, int octaves) const {
  double sum = 0, weight = 0, amp = 1;
  for (int o = 0; o < octaves; ++o) {
    // Frequency and period double together, so every octave still repeats after tileSize pixels.
    // Three octaves from 3 cells use periods 3, 6 and 12 with weights 1, 0.5 and 0.25; dividing by
    // their sum keeps the result in 0..1. At least one octave is needed.
    const int period = cells << o;
    sum += amp * At(x * period / tileSize, y * period / tileSize, period);
    weight += amp;
    amp *= 0.5;
  }
  return sum / weight;
}

// An xorshift step. A state of zero would stay zero; the + 1 in the constructor keeps seed 0 away
// from it.
uint32_t TDice::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

}  // namespace tarvel
