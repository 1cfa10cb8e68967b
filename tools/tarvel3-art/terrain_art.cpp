// Ground tiles: grass, dirt and rocky sand. Everything is drawn with wrap-around, so each
// tile joins itself seamlessly, and the three share light and scale so they sit well
// side by side on the map.
#include <cmath>

#include "art.h"
#include "paint.h"

namespace tarvel {

namespace {

// Three layers share one tile: noise for the ground, then blades, then flowers. The blades and
// flowers draw from one TDice, so adding or moving a draw changes everything scattered after it.
TRaster Grass() {
  TRaster t(kCell, kCell);
  t.SetWrap(true);
  const TNoise noise(11);
  const TNoise fine(12);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const double n = noise.Fractal(x, y, kCell, 3, 3);
      // The lattice has 12 cells across the tile and the period is also 12, so x = kCell would
      // read the same value as x = 0. Changing one number without the other opens a seam.
      const double f = fine.At(x * 12.0 / kCell, y * 12.0 / kCell, 12);
      t.Set(x, y, Mix(Rgb(50, 96, 36), Rgb(100, 152, 58), n * 0.8 + f * 0.2));
    }
  TDice dice(5);
  for (int i = 0; i < 170; ++i) {
    // Separate declarations fix that x is drawn before y; as arguments of a single call their
    // order would be unspecified.
    const int x = dice.Below(kCell), y = dice.Below(kCell);
    const int len = 2 + dice.Below(3);
    const bool light = dice.Below(3) != 0;
    const int lean = dice.Below(3) - 1;
    // The blade grows upward and only its tip leans. From y = 1 a blade of four covers rows 1, 0,
    // -1 and -2, and the last two wrap to the bottom of the tile.
    for (int k = 0; k < len; ++k) {
      const TRGB base = t.Get(x, y - k);
      t.Set(x + (k == len - 1 ? lean : 0), y - k, light ? Scale(base, 1.22) : Scale(base, 0.78));
    }
  }
  const TRGB petals[3] = {Rgb(236, 220, 110), Rgb(240, 240, 230), Rgb(200, 150, 220)};
  for (int i = 0; i < 3; ++i) {
    const int x = dice.Below(kCell), y = dice.Below(kCell);
    t.Set(x, y, petals[i]);
    t.Set(x + 1, y, Scale(petals[i], 0.8));
    t.Set(x, y + 1, Scale(petals[i], 0.7));
  }
  return t;
}

TRaster Dirt() {
  TRaster t(kCell, kCell);
  t.SetWrap(true);
  const TNoise noise(21);
  const TNoise fine(22);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      const double n = noise.Fractal(x, y, kCell, 2, 4);
      const double f = fine.At(x * 16.0 / kCell, y * 16.0 / kCell, 16);
      // The weights add up to 1, so the mix stays between the two soil colours.
      t.Set(x, y, Mix(Rgb(88, 60, 38), Rgb(140, 100, 64), n * 0.75 + f * 0.25));
    }
  TDice dice(7);
  for (int i = 0; i < 60; ++i) {  // specks
    const int x = dice.Below(kCell), y = dice.Below(kCell);
    // Scales what is already there, so specks on the same pixel add up.
    t.Set(x, y, Scale(t.Get(x, y), dice.Below(2) ? 0.72 : 1.2));
  }
  for (int i = 0; i < 12; ++i) {  // pebbles with a shadow below
    const int x = dice.Below(kCell), y = dice.Below(kCell);
    const TRGB stone = Mix(Rgb(150, 126, 100), Rgb(176, 160, 140), dice.Unit());
    t.Set(x, y, stone);
    t.Set(x + 1, y, Scale(stone, 0.9));
    // The shadow darkens the existing ground instead of painting a fixed colour, so the texture
    // shows through.
    t.Set(x, y + 1, Scale(t.Get(x, y + 1), 0.7));
    t.Set(x + 1, y + 1, Scale(t.Get(x + 1, y + 1), 0.7));
  }
  return t;
}

TRaster RockySand() {
  TRaster t(kCell, kCell);
  t.SetWrap(true);
  const TNoise noise(31);
  const TNoise fine(32);
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      // Octaves of 2, 4 and 8 cells make the broad patches; the separate 24-cell noise adds finer
      // grain.
      const double n = noise.Fractal(x, y, kCell, 2, 3);
      const double f = fine.At(x * 24.0 / kCell, y * 24.0 / kCell, 24);
      t.Set(x, y, Mix(Rgb(176, 150, 98), Rgb(216, 192, 138), n * 0.7 + f * 0.3));
    }
  TDice dice(9);
  for (int i = 0; i < 80; ++i) {  // grains
    const int x = dice.Below(kCell), y = dice.Below(kCell);
    t.Set(x, y, Scale(t.Get(x, y), dice.Below(2) ? 0.85 : 1.1));
  }
  const struct {
    double x, y, rx, ry;
  } rocks[] = {{9, 10, 4.5, 3.2}, {33, 7, 3, 2.2}, {40, 30, 5, 3.6}, {18, 36, 3.4, 2.5}, {4, 27, 2.2, 1.6}, {27, 22, 2, 1.5}};
  // The shadow shader reads the tile it is painting. That works because FillEllipse visits each
  // pixel once, so the ground is darkened a single time.
  for (const auto& r : rocks) {
    // Shadow first, to the lower right, then the stone lit from the upper left.
    FillEllipse(t, r.x + 1.2, r.y + 1.2, r.rx, r.ry, [&t](int x, int y) { return Scale(t.Get(x, y), 0.7); });
    const TRGB grey = Rgb(132, 126, 116);
    // The larger radius lights the flattened stone as a slice of a round ball: for 4.5 by 3.2, dy
    // reaches only about 0.71.
    FillEllipse(t, r.x, r.y, r.rx, r.ry, Ball(grey, r.x, r.y, std::max(r.rx, r.ry)));
  }
  return t;
}

}  // namespace

std::vector<TArtPiece> TerrainArt() {
  return {{"grass.png", Grass()}, {"dirt.png", Dirt()}, {"rockysand.png", RockySand()}};
}

}  // namespace tarvel
