// The figures of the map and the status windows: lit shapes with a dark outline on black,
// one build for all of them (head at the same height, feet on the cell's bottom), each told
// apart by its outline and colours: pointed hats for the mages, a hood and skull staff for
// the necromancer, antlers and a leafy staff for the druid, armour, shield and sword for the
// knight, a bow and long fair hair for the elf.
#include <cmath>

#include "art.h"
#include "paint.h"

namespace tarvel {

namespace {

const TRGB kSkin = Rgb(234, 192, 156);
const TRGB kWood = Rgb(128, 86, 50);
const TRGB kGold = Rgb(232, 190, 70);
const TRGB kBoot = Rgb(86, 58, 40);

void Robe(TRaster& t, TRGB c, double top = 21, double topHalf = 7, double hemHalf = 13) {
  const double x0 = 24 - hemHalf, x1 = 24 + hemHalf;
  FillEllipse(t, 20, 45, 3, 1.6, Flat(kBoot));
  FillEllipse(t, 28, 45, 3, 1.6, Flat(kBoot));
  FillPolygon(t, {{24 - topHalf, top}, {24 + topHalf, top}, {x1, 45}, {x0, 45}}, Lit(c, x0, top, x1, 45));
  // A fold down the middle and a darker hem give the cloth its weight.
  ThickLine(t, 24, top + 6, 25, 44, 1, Flat(Scale(c, 0.78)));
  FillPolygon(t, {{x0 + 0.5, 42.5}, {x1 - 0.5, 42.5}, {x1, 45}, {x0, 45}}, Flat(Scale(c, 0.72)));
  // Sleeves.
  FillPolygon(t, {{24 - topHalf, top}, {24 - topHalf - 4, top + 11}, {24 - topHalf + 1, top + 12}}, Lit(c, 12, top, 24, 36));
  FillPolygon(t, {{24 + topHalf, top}, {24 + topHalf + 5, top + 11}, {24 + topHalf - 1, top + 12}}, Lit(c, 24, top, 36, 36));
}

void Head(TRaster& t, double cx = 24, double cy = 15) {
  FillCircle(t, cx, cy, 5.5, Ball(kSkin, cx, cy, 5.5));
  t.Set(static_cast<int>(cx) - 3, static_cast<int>(cy), kInk);
  t.Set(static_cast<int>(cx) + 2, static_cast<int>(cy), kInk);
}

void Hands(TRaster& t, double lx, double ly, double rx, double ry) {
  FillCircle(t, lx, ly, 2, Ball(kSkin, lx, ly, 2));
  FillCircle(t, rx, ry, 2, Ball(kSkin, rx, ry, 2));
}

void Staff(TRaster& t, double topX, double topY) {
  ThickLine(t, topX, topY, topX - 1, 45, 2, Lit(kWood, topX - 2, topY, topX + 1, 45, 0.3));
}

void WizardHat(TRaster& t, TRGB c, TRGB band) {
  FillPolygon(t, {{16, 11}, {32, 11}, {29, 3}, {27, -1}, {23, 1}}, Lit(c, 16, -1, 32, 11));
  FillEllipse(t, 24, 11.5, 11, 2.6, Lit(Scale(c, 0.9), 13, 9, 35, 14));
  FillPolygon(t, {{17.5, 8.5}, {30.5, 8.5}, {30.8, 10.5}, {17.2, 10.5}}, Flat(band));
}

void Beard(TRaster& t, TRGB c) {
  FillPolygon(t, {{19, 17}, {29, 17}, {27, 24}, {24, 28}, {21, 24}}, Lit(c, 19, 17, 29, 28, 0.3));
  t.Set(22, 18, Scale(kSkin, 0.7));
  t.Set(25, 18, Scale(kSkin, 0.7));
}

TRaster RedMage() {
  TRaster t(kCell, kCell, kKey);
  const TRGB red = Rgb(186, 40, 36);
  Robe(t, red);
  FillPolygon(t, {{18, 31}, {30, 31}, {30.5, 33}, {17.5, 33}}, Flat(kGold));  // belt
  Staff(t, 38, 9);
  Head(t);
  Beard(t, Rgb(226, 226, 220));
  WizardHat(t, red, kGold);
  Hands(t, 13, 32, 37, 30);
  FillCircle(t, 38.5, 7, 3.6, Ball(Rgb(255, 150, 40), 38.5, 7, 3.6));  // ember orb
  Outline(t, kKey, kInk);
  t.Set(37, 5, Rgb(255, 240, 180));
  return t;
}

TRaster BlueMage() {
  TRaster t(kCell, kCell, kKey);
  const TRGB blue = Rgb(48, 82, 190);
  Robe(t, blue);
  FillPolygon(t, {{18, 31}, {30, 31}, {30.5, 33}, {17.5, 33}}, Flat(Rgb(200, 210, 230)));  // silver sash
  Staff(t, 38, 10);
  // Long brown hair framing the face.
  FillEllipse(t, 24, 15, 7, 7.5, Lit(Rgb(120, 78, 46), 17, 8, 31, 23));
  Head(t);
  WizardHat(t, blue, Rgb(200, 210, 230));
  t.Set(21, 5, Rgb(250, 250, 200));
  t.Set(26, 2, Rgb(250, 250, 200));
  t.Set(24, 8, Rgb(250, 250, 200));
  Hands(t, 13, 32, 37, 30);
  FillPolygon(t, {{38.5, 2}, {41.5, 7}, {38.5, 12}, {35.5, 7}}, Lit(Rgb(110, 230, 250), 35, 2, 42, 12, 0.6));  // crystal
  Outline(t, kKey, kInk);
  t.Set(37, 5, Rgb(235, 255, 255));
  return t;
}

TRaster GreenMage() {
  TRaster t(kCell, kCell, kKey);
  const TRGB green = Rgb(46, 140, 62);
  Robe(t, green);
  FillPolygon(t, {{18, 31}, {30, 31}, {30.5, 33}, {17.5, 33}}, Flat(Rgb(150, 104, 52)));  // leather belt
  Staff(t, 38, 9);
  // A short russet beard and hair under the hat.
  FillEllipse(t, 24, 14, 6.8, 6, Lit(Rgb(156, 86, 40), 17, 8, 31, 20));
  Head(t);
  Beard(t, Rgb(170, 96, 46));
  WizardHat(t, green, Rgb(226, 200, 90));
  Hands(t, 13, 32, 37, 30);
  // A sprig of three leaves on the staff's head.
  FillEllipse(t, 36.2, 6.5, 2.4, 1.4, Lit(Rgb(120, 220, 90), 34, 5, 39, 8));
  FillEllipse(t, 40.6, 6.2, 2.4, 1.4, Lit(Rgb(120, 220, 90), 38, 5, 43, 8));
  FillEllipse(t, 38.4, 3.6, 1.4, 2.4, Lit(Rgb(150, 240, 110), 37, 1, 40, 6));
  Outline(t, kKey, kInk);
  return t;
}

TRaster GoldMage() {
  TRaster t(kCell, kCell, kKey);
  const TRGB gold = Rgb(204, 158, 42);
  Robe(t, gold, 21, 7, 14);
  FillPolygon(t, {{18, 31}, {30, 31}, {30.5, 33}, {17.5, 33}}, Flat(Rgb(140, 40, 30)));  // crimson sash
  Staff(t, 38, 10);
  Head(t);
  Beard(t, Rgb(240, 236, 226));
  WizardHat(t, gold, Rgb(140, 40, 30));
  Hands(t, 13, 32, 37, 30);
  // A sun: a bright disc with short rays.
  for (int i = 0; i < 8; ++i) {
    const double a = i * 3.14159265 / 4;
    ThickLine(t, 38.5 + 3.5 * std::cos(a), 6.5 + 3.5 * std::sin(a), 38.5 + 5.5 * std::cos(a), 6.5 + 5.5 * std::sin(a), 1,
              Flat(Rgb(255, 220, 90)));
  }
  FillCircle(t, 38.5, 6.5, 3, Ball(Rgb(255, 236, 120), 38.5, 6.5, 3));
  Outline(t, kKey, kInk);
  return t;
}

TRaster VioletMage() {
  TRaster t(kCell, kCell, kKey);
  const TRGB violet = Rgb(126, 56, 170);
  Robe(t, violet, 21, 7, 12);
  FillPolygon(t, {{18, 31}, {30, 31}, {30.5, 33}, {17.5, 33}}, Flat(Rgb(210, 210, 226)));  // silver cord
  Staff(t, 38, 10);
  // Long black hair.
  FillEllipse(t, 24, 16, 7.2, 8.5, Lit(Rgb(46, 36, 52), 17, 8, 31, 25));
  Head(t);
  WizardHat(t, violet, Rgb(210, 210, 226));
  t.Set(22, 4, Rgb(255, 240, 255));
  t.Set(27, 7, Rgb(255, 240, 255));
  Hands(t, 13, 32, 37, 30);
  // A four-pointed star.
  FillPolygon(t, {{38.5, 1}, {39.8, 5.7}, {44, 7}, {39.8, 8.3}, {38.5, 13}, {37.2, 8.3}, {33, 7}, {37.2, 5.7}},
              Lit(Rgb(236, 180, 255), 33, 1, 44, 13, 0.5));
  Outline(t, kKey, kInk);
  t.Set(38, 6, Rgb(255, 255, 255));
  return t;
}

TRaster Necromancer() {
  TRaster t(kCell, kCell, kKey);
  const TRGB robe = Rgb(78, 54, 98);
  Robe(t, robe, 20, 8, 14);
  FillPolygon(t, {{17, 30}, {31, 30}, {31.5, 32}, {16.5, 32}}, Flat(Rgb(210, 200, 170)));  // bone cord
  Staff(t, 38, 10);
  // Hood with the face in shadow and two green eyes.
  FillPolygon(t, {{24, 4}, {31, 10}, {32, 21}, {16, 21}, {17, 10}}, Lit(robe, 16, 4, 32, 21));
  FillEllipse(t, 24, 15.5, 4.4, 4.8, Flat(Rgb(34, 24, 40)));
  t.Set(22, 15, Rgb(130, 255, 130));
  t.Set(26, 15, Rgb(130, 255, 130));
  Hands(t, 12, 31, 37, 30);
  // Skull on the staff.
  const TRGB bone = Rgb(226, 218, 190);
  FillCircle(t, 38.5, 7, 3.8, Ball(bone, 38.5, 7, 3.8));
  FillPolygon(t, {{36.5, 9}, {40.5, 9}, {40, 12}, {37, 12}}, Flat(Scale(bone, 0.85)));
  Outline(t, kKey, kInk);
  t.Set(37, 7, kInk);
  t.Set(40, 7, kInk);
  t.Set(38, 10, kInk);
  // Wisps of green around the skull.
  t.Set(34, 4, Rgb(90, 220, 110));
  t.Set(43, 3, Rgb(90, 220, 110));
  t.Set(44, 9, Rgb(70, 190, 90));
  return t;
}

TRaster Druid() {
  TRaster t(kCell, kCell, kKey);
  const TRGB robe = Rgb(84, 122, 52);
  Robe(t, robe);
  FillPolygon(t, {{18, 31}, {30, 31}, {30.5, 33}, {17.5, 33}}, Flat(Rgb(120, 84, 50)));  // rope belt
  // A gnarled staff with leaves at its head.
  ThickLine(t, 38, 8, 36, 20, 2, Flat(kWood));
  ThickLine(t, 36, 20, 38, 32, 2, Flat(kWood));
  ThickLine(t, 38, 32, 37, 45, 2, Flat(Scale(kWood, 0.9)));
  // Antlers.
  const TRGB horn = Rgb(150, 114, 72);
  ThickLine(t, 20, 10, 15, 2, 1.6, Flat(horn));
  ThickLine(t, 17, 6, 12, 5, 1.4, Flat(horn));
  ThickLine(t, 28, 10, 33, 2, 1.6, Flat(horn));
  ThickLine(t, 31, 6, 36, 5, 1.4, Flat(horn));
  FillEllipse(t, 24, 12, 6.5, 4, Lit(Rgb(110, 78, 46), 17, 8, 31, 16));  // hood top
  Head(t);
  Beard(t, Rgb(176, 170, 160));
  Hands(t, 13, 32, 37, 30);
  const TRGB leaf = Rgb(90, 180, 70);
  FillCircle(t, 36, 6, 2.6, Ball(leaf, 36, 6, 2.6));
  FillCircle(t, 41, 6.5, 2.4, Ball(leaf, 41, 6.5, 2.4));
  FillCircle(t, 38.5, 3, 2.4, Ball(Scale(leaf, 1.1), 38.5, 3, 2.4));
  Outline(t, kKey, kInk);
  t.Set(38, 6, Rgb(250, 240, 120));
  return t;
}

TRaster Knight() {
  TRaster t(kCell, kCell, kKey);
  const TRGB steel = Rgb(176, 182, 194);
  // Legs and boots.
  FillPolygon(t, {{18.5, 33}, {22.5, 33}, {22.5, 43}, {18.5, 43}}, Lit(steel, 18, 33, 23, 43));
  FillPolygon(t, {{25.5, 33}, {29.5, 33}, {29.5, 43}, {25.5, 43}}, Lit(steel, 25, 33, 30, 43));
  FillEllipse(t, 20, 44.5, 3.2, 1.8, Flat(kBoot));
  FillEllipse(t, 28, 44.5, 3.2, 1.8, Flat(kBoot));
  // Tabard over the breastplate.
  FillPolygon(t, {{16.5, 20}, {31.5, 20}, {30.5, 35}, {17.5, 35}}, Lit(steel, 16, 20, 32, 35));
  FillPolygon(t, {{20, 22}, {28, 22}, {28, 36}, {24, 38}, {20, 36}}, Lit(Rgb(176, 36, 40), 20, 22, 28, 38));
  FillPolygon(t, {{16.5, 30}, {31.5, 30}, {31.5, 32}, {16.5, 32}}, Flat(Rgb(110, 76, 44)));  // belt
  // Sword raised in the right hand.
  ThickLine(t, 37, 5, 37, 27, 2.2, Lit(Rgb(214, 220, 232), 36, 5, 39, 27, 0.5));
  ThickLine(t, 33, 28, 41, 28, 1.8, Flat(kGold));
  ThickLine(t, 37, 29, 37, 32, 1.8, Flat(Rgb(100, 66, 40)));
  FillCircle(t, 34, 31, 2.6, Ball(steel, 34, 31, 2.6));  // gauntlet
  // Helmet with a visor slit and a red plume.
  FillPolygon(t, {{23, 2}, {27, 1}, {30, 5}, {25, 7}}, Lit(Rgb(210, 44, 44), 23, 1, 30, 7));
  FillCircle(t, 24, 13, 6.8, Ball(steel, 24, 13, 6.8));
  FillPolygon(t, {{18, 13}, {30, 13}, {30, 15}, {18, 15}}, Flat(Rgb(40, 40, 50)));
  // Kite shield on the left arm.
  FillPolygon(t, {{7, 21}, {19, 21}, {19, 32}, {13, 41}, {7, 32}}, Lit(Rgb(44, 72, 170), 7, 21, 19, 41));
  ThickLine(t, 13, 23, 13, 37, 2, Flat(kGold));
  ThickLine(t, 9, 28, 17, 28, 2, Flat(kGold));
  Outline(t, kKey, kInk);
  t.Set(21, 10, Rgb(240, 244, 250));
  return t;
}

TRaster Elf() {
  TRaster t(kCell, kCell, kKey);
  const TRGB tunic = Rgb(52, 142, 74);
  const TRGB hair = Rgb(236, 206, 100);
  // Quiver on the back, behind everything else.
  FillPolygon(t, {{29, 15}, {33, 14}, {35, 28}, {31, 29}}, Lit(Rgb(130, 82, 46), 29, 14, 35, 29));
  t.Set(30, 13, Rgb(220, 60, 50));
  t.Set(32, 12, Rgb(220, 60, 50));
  t.Set(34, 13, Rgb(240, 240, 240));
  // Legs and soft boots.
  FillPolygon(t, {{19.5, 34}, {22.5, 34}, {22.5, 43}, {19.5, 43}}, Lit(Rgb(120, 92, 60), 19, 34, 23, 43));
  FillPolygon(t, {{25.5, 34}, {28.5, 34}, {28.5, 43}, {25.5, 43}}, Lit(Rgb(120, 92, 60), 25, 34, 29, 43));
  FillEllipse(t, 21, 44.5, 2.8, 1.6, Flat(kBoot));
  FillEllipse(t, 27, 44.5, 2.8, 1.6, Flat(kBoot));
  // Tunic with a short skirt.
  FillPolygon(t, {{19, 20}, {29, 20}, {31, 36}, {17, 36}}, Lit(tunic, 17, 20, 31, 36));
  FillPolygon(t, {{18.5, 29}, {29.5, 29}, {29.8, 31}, {18.2, 31}}, Flat(Rgb(150, 110, 60)));
  // Long fair hair, then the face and the pointed ears.
  FillPolygon(t, {{17, 12}, {31, 12}, {31, 25}, {27, 22}, {21, 22}, {17, 25}}, Lit(hair, 17, 10, 31, 25));
  FillPolygon(t, {{18.5, 14}, {13, 9}, {18.5, 16.5}}, Flat(kSkin));
  FillPolygon(t, {{29.5, 14}, {35, 9}, {29.5, 16.5}}, Flat(kSkin));
  Head(t);
  FillEllipse(t, 24, 10.5, 6.5, 3.5, Lit(hair, 17, 7, 31, 14));
  // Bow held out on the left, with its string.
  const TRGB bowWood = Rgb(150, 98, 50);
  ThickLine(t, 11, 8, 7, 16, 1.8, Flat(bowWood));
  ThickLine(t, 7, 16, 6, 26, 1.8, Flat(bowWood));
  ThickLine(t, 6, 26, 7, 36, 1.8, Flat(bowWood));
  ThickLine(t, 7, 36, 11, 43, 1.8, Flat(bowWood));
  ThickLine(t, 11, 8, 11, 43, 0.9, Flat(Rgb(230, 226, 210)));
  Hands(t, 11, 26, 33, 31);
  Outline(t, kKey, kInk);
  return t;
}

}  // namespace

std::vector<TArtPiece> CharacterArt() {
  return {{"red_mage.png", RedMage()}, {"blue_mage.png", BlueMage()}, {"necromancer.png", Necromancer()},
          {"druid.png", Druid()},      {"knight.png", Knight()},       {"elf.png", Elf()},
          {"green_mage.png", GreenMage()}, {"gold_mage.png", GoldMage()}, {"violet_mage.png", VioletMage()}};
}

}  // namespace tarvel
