// The marks a custom game draws on the map, each a 48 x 48 picture on black (transparent):
// the lit reach (a light stipple that lets the ground show through), the shade of a unit whose
// moves are spent, the dots of a path and its end, the mark of an enemy that can be attacked,
// and per entry of the players' colour table a mark under a unit's feet and a frame round the
// selected unit.
#include <cmath>

#include "art.h"
#include "paint.h"

namespace tarvel {

namespace {

// The players' colour table, in its order (red, blue, yellow, grey, fuchsia, lime, aqua,
// maroon, green, olive).
const TRGB kPlayerColours[10] = {Rgb(255, 0, 0),   Rgb(0, 0, 255), Rgb(255, 255, 0), Rgb(128, 128, 128),
                                 Rgb(255, 0, 255), Rgb(0, 255, 0), Rgb(0, 255, 255), Rgb(128, 0, 0),
                                 Rgb(0, 128, 0),   Rgb(128, 128, 0)};

// Every other pixel of the cell in a checker, inside a margin.
TRaster Stipple(TRGB c, int margin, int every) {
  TRaster t(kCell, kCell, kKey);
  for (int y = margin; y < kCell - margin; ++y) {
    for (int x = margin; x < kCell - margin; ++x) {
      if ((x + y) % 2 == 0 && (every < 2 || y % every == 0 || x % every == 0)) t.Set(x, y, c);
    }
  }
  return t;
}

TRaster Reach() {
  TRaster t = Stipple(Rgb(255, 238, 170), 1, 1);
  // A thin light edge, so that the lit cells read as a field.
  for (int i = 1; i < kCell - 1; i += 2) {
    t.Set(i, 1, Rgb(255, 250, 210));
    t.Set(i, kCell - 2, Rgb(255, 250, 210));
    t.Set(1, i, Rgb(255, 250, 210));
    t.Set(kCell - 2, i, Rgb(255, 250, 210));
  }
  return t;
}

TRaster Spent() { return Stipple(Rgb(16, 14, 24), 0, 2); }

// A cell never seen: night blue, opaque, with a faint mottle so that the dark reads as land.
TRaster FogDark() {
  TRaster t(kCell, kCell, Rgb(14, 16, 28));
  TNoise noise(71);
  for (int y = 0; y < kCell; ++y) {
    for (int x = 0; x < kCell; ++x) {
      const double n = noise.Fractal(x, y, kCell, 4, 3);
      t.Set(x, y, Mix(Rgb(10, 12, 22), Rgb(24, 26, 42), n));
    }
  }
  return t;
}

// A cell seen before: half its pixels veiled, the ground showing through.
TRaster FogDim() { return Stipple(Rgb(14, 16, 28), 0, 1); }

TRaster PathDot() {
  TRaster t(kCell, kCell, kKey);
  FillCircle(t, 23.5, 23.5, 5, Flat(kInk));
  FillCircle(t, 23.5, 23.5, 3.8, Ball(Rgb(255, 226, 120), 23.5, 23.5, 3.8));
  return t;
}

TRaster PathEnd() {
  TRaster t(kCell, kCell, kKey);
  for (double r = 9.5; r <= 13.5; r += 0.25) {
    for (int i = 0; i < 360; ++i) {
      const double a = i * 3.14159265 / 180;
      const int x = static_cast<int>(std::lround(23.5 + r * std::cos(a)));
      const int y = static_cast<int>(std::lround(23.5 + r * std::sin(a)));
      t.Set(x, y, r < 10.5 || r > 12.7 ? kInk : Rgb(255, 214, 90));
    }
  }
  FillCircle(t, 23.5, 23.5, 4, Flat(kInk));
  FillCircle(t, 23.5, 23.5, 2.8, Flat(Rgb(255, 236, 150)));
  return t;
}

TRaster Target() {
  TRaster t(kCell, kCell, kKey);
  const TRGB red = Rgb(236, 44, 30);
  // A sight laid on the enemy: a ring with four ticks pointing in.
  for (double r = 17; r <= 19.5; r += 0.25) {
    for (int i = 0; i < 720; ++i) {
      const double a = i * 3.14159265 / 360;
      t.Set(static_cast<int>(std::lround(23.5 + r * std::cos(a))), static_cast<int>(std::lround(23.5 + r * std::sin(a))), red);
    }
  }
  for (int i = 0; i < 9; ++i) {
    for (int w = 23; w <= 24; ++w) {
      t.Set(w, 2 + i, red);
      t.Set(w, kCell - 3 - i, red);
      t.Set(2 + i, w, red);
      t.Set(kCell - 3 - i, w, red);
    }
  }
  Outline(t, kKey, kInk);
  return t;
}

TRaster Mark(TRGB c) {
  TRaster t(kCell, kCell, kKey);
  FillEllipse(t, 23.5, 42.5, 21, 5.2, Flat(Scale(c, 0.55)));
  FillEllipse(t, 23.5, 42, 19.5, 4.2, Lit(c, 3, 37, 44, 47, 0.35));
  Outline(t, kKey, kInk);
  return t;
}

TRaster Ring(TRGB c) {
  TRaster t(kCell, kCell, kKey);
  const TRGB light = Mix(c, Rgb(255, 255, 255), 0.35);
  // A frame of two pixels round the cell, broken in the middle of each side.
  for (int i = 1; i < kCell - 1; ++i) {
    if (i > 15 && i < 32) continue;
    for (int w = 1; w < 3; ++w) {
      t.Set(i, w, w == 1 ? light : c);
      t.Set(i, kCell - 1 - w, c);
      t.Set(w, i, w == 1 ? light : c);
      t.Set(kCell - 1 - w, i, c);
    }
  }
  Outline(t, kKey, kInk);
  return t;
}

}  // namespace

std::vector<TArtPiece> OverlayArt() {
  std::vector<TArtPiece> art = {{"reach.png", Reach()},      {"spent.png", Spent()},   {"path.png", PathDot()},
                                {"path_end.png", PathEnd()}, {"target.png", Target()},
                                {"fog_dark.png", FogDark()}, {"fog_dim.png", FogDim()}};
  for (int i = 0; i < 10; ++i) {
    art.push_back({"mark" + std::to_string(i) + ".png", Mark(kPlayerColours[i])});
    art.push_back({"ring" + std::to_string(i) + ".png", Ring(kPlayerColours[i])});
  }
  return art;
}

}  // namespace tarvel
