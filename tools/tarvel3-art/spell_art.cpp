// Spell effects as strips of four 48 x 48 frames on black: a fireball, a frost star and a
// ring of healing sparks. Colours come in a few hard bands, so nothing blends into the key.
#include <cmath>

#include "art.h"
#include "paint.h"

namespace tarvel {

namespace {

constexpr int kFrames = 4;

TRaster Fireball() {
  TRaster t(kCell * kFrames, kCell, kKey);
  const TNoise noise(41);
  const TRGB bands[] = {Rgb(170, 30, 20), Rgb(230, 90, 30), Rgb(250, 170, 50), Rgb(255, 236, 150)};
  for (int f = 0; f < kFrames; ++f) {
    const double cx = 26, cy = 22, radius = 13 + (f % 2);
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        // A ball with a flickering tail that trails to the lower left.
        const double dx = x - cx, dy = y - cy;
        const double along = std::max(0.0, (-dx + dy) / std::sqrt(2.0));
        const double d = std::hypot(dx, dy) / (radius + along * 0.55);
        const double flicker = noise.At(x * 0.25 + f * 3.1, y * 0.25 - f * 2.3, 64) * 0.45;
        const double heat = 1.0 - d + flicker - 0.12 - along * 0.02;
        if (heat <= 0) continue;
        const int band = std::min(3, static_cast<int>(heat * 5));
        t.Set(f * kCell + x, y, bands[band]);
      }
  }
  return t;
}

TRaster Frost() {
  TRaster t(kCell * kFrames, kCell, kKey);
  const TRGB ice = Rgb(170, 230, 250);
  for (int f = 0; f < kFrames; ++f) {
    const double cx = f * kCell + 24, cy = 24, turn = f * M_PI / 24;
    for (int k = 0; k < 6; ++k) {
      const double a = turn + k * M_PI / 3;
      const double ex = cx + std::cos(a) * 19, ey = cy + std::sin(a) * 19;
      ThickLine(t, cx, cy, ex, ey, 2.4, Flat(ice));
      for (double s : {0.45, 0.7}) {
        const double bx = cx + std::cos(a) * 19 * s, by = cy + std::sin(a) * 19 * s;
        for (double side : {-1.0, 1.0}) {
          const double b = a + side * M_PI / 4;
          ThickLine(t, bx, by, bx + std::cos(b) * 6, by + std::sin(b) * 6, 1.4, Flat(Rgb(120, 200, 240)));
        }
      }
    }
    FillCircle(t, cx, cy, 4 + (f % 2), Flat(Rgb(240, 252, 255)));
  }
  return t;
}

TRaster Healing() {
  TRaster t(kCell * kFrames, kCell, kKey);
  TDice dice(77);
  struct Spark {
    double x, y;
  };
  Spark sparks[14];
  for (Spark& s : sparks) s = {6 + dice.Unit() * 36, dice.Unit() * 48};
  for (int f = 0; f < kFrames; ++f) {
    const int ox = f * kCell;
    // A soft green cross in the middle, growing and fading through the frames.
    const double arm = 7 + f * 1.5;
    const TRGB green = Mix(Rgb(120, 240, 130), Rgb(60, 170, 80), f / 3.0);
    FillPolygon(t, {{ox + 21.0, 24 - arm}, {ox + 27.0, 24 - arm}, {ox + 27.0, 24 + arm}, {ox + 21.0, 24 + arm}}, Flat(green));
    FillPolygon(t, {{ox + 24 - arm, 21.0}, {ox + 24 + arm, 21.0}, {ox + 24 + arm, 27.0}, {ox + 24 - arm, 27.0}}, Flat(green));
    for (const Spark& s : sparks) {
      const double y = std::fmod(s.y - f * 6 + 48, 48);
      const int x = ox + static_cast<int>(s.x), iy = static_cast<int>(y);
      const TRGB c = Rgb(250, 240, 150);
      t.Set(x, iy, c);
      t.Set(x - 1, iy, Scale(c, 0.8));
      t.Set(x + 1, iy, Scale(c, 0.8));
      t.Set(x, iy - 1, Scale(c, 0.8));
      t.Set(x, iy + 1, Scale(c, 0.8));
    }
  }
  return t;
}

}  // namespace

std::vector<TArtPiece> SpellArt() {
  return {{"fireball.png", Fireball()}, {"frost.png", Frost()}, {"healing.png", Healing()}};
}

}  // namespace tarvel
