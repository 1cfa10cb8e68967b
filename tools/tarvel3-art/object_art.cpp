// Map objects: an oak, a pine, a boulder and a treasure chest, drawn like the figures.
#include "art.h"
#include "paint.h"

namespace tarvel {

namespace {

// The darker side clumps go first so that the crown and front clumps cover their inner edges. The
// two light pixels come after Outline and lie inside the crown circle, so the ring is unaffected.
TRaster Oak() {
  TRaster t(kCell, kCell, kKey);
  const TRGB bark = Rgb(112, 76, 46);
  FillPolygon(t, {{20, 46}, {28, 46}, {26.5, 28}, {21.5, 28}}, Lit(bark, 20, 28, 28, 46));
  ThickLine(t, 24, 32, 16, 25, 2, Flat(bark));
  const TRGB leaf = Rgb(60, 128, 50);
  FillCircle(t, 14, 23, 9, Ball(Scale(leaf, 0.9), 14, 23, 9));
  FillCircle(t, 34, 23, 9, Ball(Scale(leaf, 0.85), 34, 23, 9));
  FillCircle(t, 24, 14, 12, Ball(leaf, 24, 14, 12));
  FillCircle(t, 20, 24, 8, Ball(leaf, 20, 24, 8));
  FillCircle(t, 29, 25, 7, Ball(Scale(leaf, 0.92), 29, 25, 7));
  Outline(t, kKey, kInk);
  t.Set(17, 9, Rgb(140, 200, 100));
  t.Set(20, 6, Rgb(140, 200, 100));
  return t;
}

TRaster Pine() {
  TRaster t(kCell, kCell, kKey);
  FillPolygon(t, {{22, 46}, {26, 46}, {26, 38}, {22, 38}}, Flat(Rgb(100, 66, 40)));
  const TRGB needles = Rgb(36, 96, 60);
  for (int k = 0; k < 4; ++k) {
    // Tiers run from top 2, bottom 16, half width 7 at k = 0 to top 26, bottom 38.5, half width
    // 17.5 at k = 3. Each later tier starts above the bottom of the one before and is painted over
    // it.
    const double top = 2 + k * 8, bottom = 16 + k * 7.5, half = 7 + k * 3.5;
    FillPolygon(t, {{24, top}, {24 + half, bottom}, {24 - half, bottom}}, Lit(needles, 24 - half, top, 24 + half, bottom));
  }
  Outline(t, kKey, kInk);
  return t;
}

TRaster Boulder() {
  TRaster t(kCell, kCell, kKey);
  const TRGB grey = Rgb(140, 136, 128);
  // The shading centre lies two pixels up and left of the ellipse's centre, which moves the light
  // that way.
  FillEllipse(t, 24, 31, 17, 13, Ball(grey, 22, 29, 17));
  FillEllipse(t, 35, 37, 8, 6, Ball(Scale(grey, 0.9), 35, 36, 8));
  ThickLine(t, 18, 24, 23, 31, 1, Flat(Scale(grey, 0.6)));
  ThickLine(t, 23, 31, 21, 38, 1, Flat(Scale(grey, 0.6)));
  // Moss on the top.
  FillEllipse(t, 21, 20, 6, 2.2, Flat(Rgb(90, 130, 60)));
  Outline(t, kKey, kInk);
  return t;
}

TRaster Chest() {
  TRaster t(kCell, kCell, kKey);
  const TRGB wood = Rgb(150, 96, 50);
  FillPolygon(t, {{8, 24}, {40, 24}, {40, 42}, {8, 42}}, Lit(wood, 8, 24, 40, 42));
  FillPolygon(t, {{8, 24}, {40, 24}, {37, 14}, {11, 14}}, Lit(Scale(wood, 1.1), 8, 14, 40, 24));
  const TRGB band = Rgb(220, 180, 70);
  // A band reaches 1.5 to either side of x, so 12 gives 10.5 to 13.5. The seam band, lock plate
  // and keyhole must follow in that order, since each covers part of what came before.
  for (int x : {12, 34}) FillPolygon(t, {{x - 1.5, 14}, {x + 1.5, 14}, {x + 1.5, 42}, {x - 1.5, 42}}, Lit(band, x - 2, 14, x + 2, 42));
  FillPolygon(t, {{8, 23}, {40, 23}, {40, 26}, {8, 26}}, Flat(band));
  FillPolygon(t, {{21, 25}, {27, 25}, {27, 32}, {21, 32}}, Lit(band, 21, 25, 27, 32));
  t.Set(24, 28, kInk);
  t.Set(24, 29, kInk);
  Outline(t, kKey, kInk);
  return t;
}

}  // namespace

std::vector<TArtPiece> ObjectArt() {
  return {{"oak.png", Oak()}, {"pine.png", Pine()}, {"boulder.png", Boulder()}, {"chest.png", Chest()}};
}

}  // namespace tarvel
