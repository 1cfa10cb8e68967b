// The game's icon: a golden shield with the aqua flame of the credits on a night-blue
// ground, drawn large and averaged down to each size, so that its edges are smooth.
#include <algorithm>
#include <cmath>
#include <string>

#include "art.h"
#include "paint.h"

namespace tarvel {

namespace {

constexpr int kBig = 1024;

// The shield's outline in a 0..1 square: a flat top, straight sides, a rounded point.
std::vector<TPt> Shield(double inset) {
  std::vector<TPt> p;
  const double top = 0.13 + inset;
  const double left = 0.20 + inset;
  const double right = 0.80 - inset;
  const double side = 0.55;
  p.push_back({0.5, top - 0.03});
  p.push_back({right, top + 0.06});
  p.push_back({right, side});
  for (int i = 1; i < 24; ++i) {
    const double t = i / 24.0;
    // From the right side's foot down to the point, then up to the left side's foot.
    const double x = right + (0.5 - right) * t;
    const double y = side + (0.89 - inset - side) * std::sin(t * M_PI / 2);
    p.push_back({x, y});
  }
  p.push_back({0.5, 0.89 - inset});
  for (int i = 23; i >= 1; --i) {
    const double t = i / 24.0;
    const double x = left + (0.5 - left) * t;
    const double y = side + (0.89 - inset - side) * std::sin(t * M_PI / 2);
    p.push_back({x, y});
  }
  p.push_back({left, side});
  p.push_back({left, top + 0.06});
  return p;
}

std::vector<TPt> Flame(double cx, double base, double height, double width) {
  std::vector<TPt> p;
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;  // 0 at the tip, 1 at the base, down the right side
    const double y = base - height + height * t;
    const double bulge = std::sin(t * M_PI * 0.85) * width * (0.55 + 0.45 * t);
    p.push_back({cx + bulge + 0.04 * height * std::sin(t * 6.0), y});
  }
  for (int i = 40; i >= 0; --i) {
    const double t = i / 40.0;
    const double y = base - height + height * t;
    const double bulge = std::sin(t * M_PI * 0.85) * width * (0.55 + 0.45 * t);
    p.push_back({cx - bulge + 0.03 * height * std::sin(t * 5.0 + 1.0) * t, y});
  }
  return p;
}

std::vector<TPt> Scaled(const std::vector<TPt>& unit) {
  std::vector<TPt> p;
  for (const TPt& q : unit) p.push_back({q.X * kBig, q.Y * kBig});
  return p;
}

TRaster BigIcon() {
  TRaster r(kBig, kBig);
  // Night-blue ground, lighter at the top, in a square with rounded corners on near black.
  const double radius = kBig * 0.16;
  for (int y = 0; y < kBig; ++y) {
    for (int x = 0; x < kBig; ++x) {
      const double cx = std::clamp<double>(x, radius, kBig - radius);
      const double cy = std::clamp<double>(y, radius, kBig - radius);
      const bool inside = std::hypot(x - cx, y - cy) <= radius;
      r.Set(x, y, inside ? Mix(Rgb(46, 66, 150), Rgb(10, 14, 44), static_cast<double>(y) / kBig) : Rgb(6, 8, 20));
    }
  }
  FillPolygon(r, Scaled(Shield(0.0)), Lit(Rgb(222, 172, 54), kBig * 0.2, kBig * 0.1, kBig * 0.8, kBig * 0.9));
  FillPolygon(r, Scaled(Shield(0.045)), Lit(Rgb(150, 28, 30), kBig * 0.2, kBig * 0.1, kBig * 0.8, kBig * 0.9, 0.3));
  FillPolygon(r, Scaled(Flame(0.5, 0.78, 0.50, 0.16)), Flat(Rgb(40, 200, 230)));
  FillPolygon(r, Scaled(Flame(0.5, 0.78, 0.34, 0.10)), Flat(Rgb(140, 240, 255)));
  FillPolygon(r, Scaled(Flame(0.5, 0.78, 0.18, 0.05)), Flat(Rgb(240, 255, 255)));
  return r;
}

// The average of each size x size block.
TRaster Shrink(const TRaster& big, int size) {
  TRaster out(size, size);
  const int step = big.Width() / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      long r = 0, g = 0, b = 0;
      for (int j = 0; j < step; ++j) {
        for (int i = 0; i < step; ++i) {
          const TRGB c = big.Get(x * step + i, y * step + j);
          r += c.R;
          g += c.G;
          b += c.B;
        }
      }
      const long n = static_cast<long>(step) * step;
      out.Set(x, y, TRGB{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)});
    }
  }
  return out;
}

}  // namespace

std::vector<TArtPiece> IconArt() {
  const TRaster big = BigIcon();
  std::vector<TArtPiece> pieces;
  for (int size : {32, 48, 64, 128, 256}) pieces.push_back({"icon-" + std::to_string(size) + ".png", Shrink(big, size)});
  return pieces;
}

}  // namespace tarvel
