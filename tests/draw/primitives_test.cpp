/*
 * Draws on small off-screen surfaces and checks the colour functions, the raw pixel writers and
 * the line, rectangle, bevel, ellipse, clip and blit functions by reading pixels back. The
 * Primitives tests run at 32, 16 and 24 bits; they mostly compare a pixel with the surface's own
 * device value of a colour, so one set of expected coordinates serves all three depths. Where the
 * exact shape is hard to write down, two surfaces are drawn in different ways and their ink maps
 * compared. Rectangles exclude their right and bottom edges, while lines include both ends.
 */
#include "draw/primitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <utility>

#include "pixels.h"

namespace tarvel {
namespace {

using test::CountInk;
using test::InkBounds;
using test::InkMap;
using test::Is;
using test::MakeSurface;

// ---- colour functions ----

TEST(ColorFunctions, SplitAndSwap) {
  uint8_t r = 0, g = 0, b = 0;
  // A TColor keeps red in the lowest byte, so 0x00102030 has red 0x30, green 0x20 and blue 0x10.
  SplitColor(0x00102030, r, g, b);
  EXPECT_EQ(r, 0x30);
  EXPECT_EQ(g, 0x20);
  EXPECT_EQ(b, 0x10);
  EXPECT_EQ(SwapRedBlue(0x00102030), 0x00302010);
  EXPECT_EQ(SwapRedBlue(clRed), 0x00FF0000);
}

TEST(ColorFunctions, DarkenClampsEachChannel) {
  struct Case {
    TColor color;
    int amount;
    TColor expected;
  };
  // In the first row the channels 0x10 and 0x20 fall below 0 and stop there, while 0x30 - 40 = 8.
  // In the last row 0 - INT_MIN does not fit an int, so the sum has to be clamped or widened
  // before it can overflow.
  const Case cases[] = {
      {0x00102030, 40, 0x00000008},
      {clWhite, 40, 0x00D7D7D7},
      {0x00102030, -40, 0x00384858},   // a negative amount lightens
      {0x00F0F0F0, -40, 0x00FFFFFF},   // ... up to 255
      {clBtnFace, 0, ColorToRGB(clBtnFace)},  // system colours are resolved
      {clWhite, INT_MAX, clBlack},
      {clBlack, INT_MIN, clWhite},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DarkenColor(c.color, c.amount), c.expected) << std::hex << c.color << " by " << std::dec << c.amount;
  }
}

TEST(ColorFunctions, ColorToPixelPerDepth) {
  struct Case {
    int bits;
    TColor color;
    uint32_t expected;
  };
  // The 32 and 24 bit values have red in bits 16 to 23, the reverse of TColor. The 16 bit values
  // are 5-6-5: red fills the top five bits (0xF800), green the middle six (0x07E0), blue the low
  // five (0x001F).
  const Case cases[] = {
      {32, clRed, 0x00FF0000},  {32, 0x00102030, 0x00302010},
      {16, clRed, 0xF800},      {16, clLime, 0x07E0},        {16, clBlue, 0x001F}, {16, clWhite, 0xFFFF},
      {24, clRed, 0x00FF0000},  {24, 0x00102030, 0x00302010},
      {8, clRed, 0x000000FF},   // 8 bits: the RGB value as it stands
  };
  for (const Case& c : cases) {
    auto s = MakeSurface(c.bits, 2, 2);
    EXPECT_EQ(ColorToPixel(s.get(), c.color), c.expected) << c.bits << " bits, colour " << std::hex << c.color;
  }
  auto s32 = MakeSurface(32, 2, 2);
  // A system colour is an index, not an RGB value, so it must be resolved before red and blue are
  // swapped.
  EXPECT_EQ(ColorToPixel(s32.get(), clBtnFace), static_cast<uint32_t>(SwapRedBlue(ColorToRGB(clBtnFace))));
  EXPECT_EQ(ColorToPixel(nullptr, clRed), 0u);
}

// ---- pixel writers ----

TEST(PixelWriters, WriteInTheLockedFormat) {
  // Two rows of 16 bytes, which is exactly four 32 bit pixels per row. The same block is reused at
  // every depth below, so bytes written earlier stay in it.
  uint8_t memory[2 * 16] = {};
  DDSURFACEDESC desc;
  desc.lpSurface = memory;
  desc.lPitch = 16;
  desc.dwWidth = 4;
  desc.dwHeight = 2;

  desc.dwRGBBitCount = 24;
  // Row 1 starts at byte 16 and x = 1 adds 3 bytes. The low byte of the value is stored first.
  PutPixel(desc, 1, 1, 0x00AABBCC);
  EXPECT_EQ(memory[16 + 3], 0xCC);
  EXPECT_EQ(memory[16 + 4], 0xBB);
  EXPECT_EQ(memory[16 + 5], 0xAA);

  desc.dwRGBBitCount = 16;
  // x = 2 lies at byte 4. Two bytes of the value are written, and byte 6 shows that the upper half
  // does not spill into the next pixel.
  PutPixel(desc, 2, 0, 0x12345678);
  EXPECT_EQ(memory[4], 0x78);
  EXPECT_EQ(memory[5], 0x56);
  EXPECT_EQ(memory[6], 0x00);

  desc.dwRGBBitCount = 8;
  // PutPixel leaves the range check to its caller: x = 7 is past dwWidth, but still inside the
  // 16-byte row. The value is cut to its low byte.
  PutPixel(desc, 7, 0, 0x1FF);
  EXPECT_EQ(memory[7], 0xFF);
  EXPECT_EQ(memory[8], 0x00);

  desc.dwRGBBitCount = 15;  // no such depth: nothing
  PutPixel(desc, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(memory[0], 0x00);

  desc.dwRGBBitCount = 32;
  // The block already holds bytes from the writes above, so it is compared with a snapshot and not
  // with zeros.
  uint8_t before[sizeof memory];
  std::memcpy(before, memory, sizeof memory);
  // 4 and 2 are the width and height, the first coordinates past the right and bottom edges.
  const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 2}, {INT_MIN, INT_MAX}};
  for (const auto& p : outside) PutPixelClipped(desc, p[0], p[1], 0xFFFFFFFF);
  EXPECT_EQ(std::memcmp(before, memory, sizeof memory), 0) << "PutPixelClipped wrote outside the surface";
  // The last pixel of the surface, at 16 + 3 * 4 = 28, fills the final four bytes, so an offset
  // too large by one would leave the array.
  PutPixelClipped(desc, 3, 1, 0x01020304);
  EXPECT_EQ(memory[16 + 12], 0x04);
  EXPECT_EQ(memory[16 + 15], 0x01);
}

// ---- drawing functions, in both display depths ----

class Primitives : public ::testing::TestWithParam<int> {
 protected:
  std::unique_ptr<TDirectDrawSurface> Surface(int w = 32, int h = 32) { return MakeSurface(GetParam(), w, h); }
};

INSTANTIATE_TEST_SUITE_P(Depths, Primitives, ::testing::Values(32, 16, 24),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST_P(Primitives, HLineBothEndsIncludedEitherOrder) {
  auto a = Surface();
  auto b = Surface();
  DrawHLine(a.get(), 3, 9, 5, clRed, 2, true);
  DrawHLine(b.get(), 9, 3, 5, clRed, 2, true);
  EXPECT_EQ(InkMap(*a, clRed), InkMap(*b, clRed));
  // Columns 3 to 9 are 7 pixels, and width 2 adds row 6 below row 5: 7 * 2 = 14. The bounds
  // exclude their end, hence 10 and 7.
  EXPECT_EQ(InkBounds(*a, clBlack), Rect(3, 5, 10, 7));
  EXPECT_EQ(CountInk(*a, clRed), 14);
}

TEST_P(Primitives, VLineBothEndsIncludedEitherOrder) {
  auto a = Surface();
  auto b = Surface();
  DrawVLine(a.get(), 4, 2, 8, clLime, 3, true);
  DrawVLine(b.get(), 4, 8, 2, clLime, 3, true);
  EXPECT_EQ(InkMap(*a, clLime), InkMap(*b, clLime));
  // The width grows to the right, over columns 4 to 6; rows 2 to 8 make 7 * 3 = 21 pixels.
  EXPECT_EQ(InkBounds(*a, clBlack), Rect(4, 2, 7, 9));
  EXPECT_EQ(CountInk(*a, clLime), 21);
}

TEST_P(Primitives, LinesOfNoWidthDrawNothing) {
  auto s = Surface();
  // Filled rectangles are normalised, so a line of negative width passed on as a reversed
  // rectangle would show up. The line functions have to stop before that.
  for (int width : {0, -1, INT_MIN}) {
    DrawHLine(s.get(), 0, 31, 5, clWhite, width, true);
    DrawVLine(s.get(), 5, 0, 31, clWhite, width, true);
  }
  EXPECT_EQ(CountInk(*s, clWhite), 0);
}

TEST_P(Primitives, RectanglesAreCutAtTheSurfaceEdge) {
  auto s = Surface(16, 16);
  DrawFilledRect(s.get(), Rect(-5, 10, 4, 40), clBlue, true);
  // Columns 0 to 3 and rows 10 to 15 remain of the rectangle.
  EXPECT_EQ(InkBounds(*s, clBlack), Rect(0, 10, 4, 16));
  EXPECT_EQ(CountInk(*s, clBlue), 4 * 6);

  auto t = Surface(16, 16);
  // The first three touch the surface without entering it. The last two lie at the ends of the int
  // range, where a width or height computed carelessly would overflow and could wrap into view.
  const TRect outside[] = {Rect(16, 0, 30, 10), Rect(-10, -10, 0, 0), Rect(0, 16, 16, 17),
                           Rect(INT_MIN, INT_MIN, INT_MIN + 5, 0), Rect(INT_MAX - 1, 0, INT_MAX, 16)};
  for (const TRect& r : outside) DrawFilledRect(t.get(), r, clBlue, true);
  // The end of a line is included, so its exclusive edge would be INT_MAX + 1, which does not fit
  // an int.
  DrawHLine(t.get(), INT_MAX, INT_MAX, INT_MAX, clBlue, INT_MAX, true);
  DrawVLine(t.get(), INT_MIN, INT_MIN, INT_MAX, clBlue, 1, true);
  EXPECT_EQ(CountInk(*t, clBlue), 0);
  // A line from far outside into the surface is cut, not lost.
  DrawHLine(t.get(), INT_MIN, INT_MAX, 3, clBlue, 1, true);
  EXPECT_EQ(CountInk(*t, clBlue), 16);
}

TEST_P(Primitives, ReversedRectangleIsNormalised) {
  auto a = Surface();
  auto b = Surface();
  DrawFilledRect(a.get(), Rect(2, 3, 7, 9), clYellow, true);
  DrawFilledRect(b.get(), Rect(7, 9, 2, 3), clYellow, true);
  EXPECT_EQ(InkMap(*a, clYellow), InkMap(*b, clYellow));
  EXPECT_EQ(CountInk(*a, clYellow), 5 * 6);
}

TEST_P(Primitives, FillWithoutConvertWritesTheRgbValue) {
  auto s = Surface(4, 4);
  DrawFilledRect(s.get(), Rect(0, 0, 1, 1), clNavy, false);
  // Without conversion red and blue stay unswapped. clNavy is 0x00800000, so 32 and 24 bits store
  // that number, while a 16 bit pixel keeps the low word, which is 0.
  EXPECT_EQ(s->GetPixel(0, 0), static_cast<uint32_t>(clNavy) & (GetParam() == 16 ? 0xFFFFu : 0xFFFFFFFFu));
}

// The expected frame as a set of (x, y).
std::set<std::pair<int, int>> Covered(const TDirectDrawSurface& s, TColor ink) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (Is(s, x, y, ink)) out.insert({x, y});
  return out;
}

TEST_P(Primitives, OutlineOfWidthOneIsTheOuterRing) {
  auto s = Surface();
  DrawRectOutline(s.get(), Rect(10, 10, 20, 20), clRed, 1, true);
  std::set<std::pair<int, int>> expected;
  // Right and bottom are excluded, so the ring runs from 10 to 19. Each corner is inserted by two
  // sides, but the set holds it once: 4 * 10 - 4 = 36 points.
  for (int i = 10; i <= 19; ++i) {
    expected.insert({i, 10});
    expected.insert({i, 19});
    expected.insert({10, i});
    expected.insert({19, i});
  }
  EXPECT_EQ(Covered(*s, clRed), expected);
}

TEST_P(Primitives, WideOutlineGrowsRightAndDown) {
  auto s = Surface();
  DrawRectOutline(s.get(), Rect(20, 20, 10, 10), clRed, 3, true);  // reversed on purpose
  // The right and bottom bands start on the last row and column of the rectangle, 19, and cover 19
  // to 21; the left and top bands cover 10 to 12.
  EXPECT_EQ(InkBounds(*s, clBlack), Rect(10, 10, 22, 22));
  // Columns 20 and 21 and rows 20 and 21 belong to the frame; the inside stays free.
  for (int i = 10; i <= 21; ++i) {
    EXPECT_TRUE(Is(*s, 20, i, clRed) && Is(*s, 21, i, clRed)) << "column band at row " << i;
    EXPECT_TRUE(Is(*s, i, 20, clRed) && Is(*s, i, 21, clRed)) << "row band at column " << i;
  }
  // 13 and 18 are the first and last free positions; 12 and 19 are their neighbours in the frame.
  EXPECT_TRUE(Is(*s, 13, 13, clBlack));
  EXPECT_TRUE(Is(*s, 18, 18, clBlack));
  EXPECT_TRUE(Is(*s, 12, 12, clRed));
  EXPECT_TRUE(Is(*s, 19, 13, clRed));
}

TEST_P(Primitives, BevelRingsAndCorners) {
  auto s = Surface(12, 12);
  TRect r = Rect(0, 0, 10, 10);
  DrawBevel(s.get(), r, clWhite, clGray, 2, true);
  // DrawBevel also hands back the space inside the bevel, moving each edge inwards by the width.
  EXPECT_EQ(r, Rect(2, 2, 8, 8));
  EXPECT_TRUE(Is(*s, 0, 0, clWhite));
  // The second colour is drawn over the first, so it owns the top right and bottom left corners,
  // where the two meet.
  EXPECT_TRUE(Is(*s, 9, 0, clGray));
  EXPECT_TRUE(Is(*s, 0, 9, clGray));
  EXPECT_TRUE(Is(*s, 9, 9, clGray));
  EXPECT_TRUE(Is(*s, 1, 1, clWhite));
  EXPECT_TRUE(Is(*s, 8, 1, clGray));
  EXPECT_TRUE(Is(*s, 1, 5, clWhite));
  EXPECT_TRUE(Is(*s, 8, 5, clGray));
  EXPECT_TRUE(Is(*s, 5, 8, clGray));
  EXPECT_TRUE(Is(*s, 2, 2, clBlack));   // inside the bevel
  EXPECT_TRUE(Is(*s, 10, 10, clBlack)); // outside Rect
  // Two rings of a 10 by 10 square leave a 6 by 6 inside: 100 - 36 = 64 pixels, with no gap
  // between the sides.
  EXPECT_EQ(CountInk(*s, clWhite) + CountInk(*s, clGray), 100 - 36);
}

TEST_P(Primitives, BevelOfNoWidthDrawsNothing) {
  auto s = Surface(12, 12);
  for (int width : {0, -3}) {
    TRect r = Rect(1, 2, 9, 10);
    DrawBevel(s.get(), r, clWhite, clGray, width, true);
    EXPECT_EQ(r, Rect(1, 2, 9, 10));
  }
  // With no ink, InkBounds returns its starting value, with Left and Top at the surface size and
  // Right and Bottom at 0, which counts as empty.
  EXPECT_EQ(InkBounds(*s, clBlack).IsEmpty(), true);
}

// The rings exactly as the toolkit's bevel is defined, one by one; the primitive skips rings
// that cannot reach the surface and must give the same pixels.
void ReferenceBevel(TDirectDrawSurface* s, TRect& r, TColor tl, TColor br, int width) {
  // The line functions include both ends, so the exclusive edges are pulled in by one for the loop
  // and put back after it.
  --r.Bottom;
  --r.Right;
  for (int i = 0; i < width; ++i) {
    // The order of the four lines matters: the right and bottom ones come last and overwrite the
    // shared corners.
    DrawVLine(s, r.Left, r.Bottom, r.Top, tl, 1, true);
    DrawHLine(s, r.Left, r.Right, r.Top, tl, 1, true);
    DrawVLine(s, r.Right, r.Top, r.Bottom, br, 1, true);
    DrawHLine(s, r.Left, r.Right, r.Bottom, br, 1, true);
    // Once the edges have crossed, the rings grow again instead of stopping, because lines accept
    // their ends in either order. For Rect(5, 5, 6, 6) the first ring is the single point 5; the
    // second has its left line at 6 and its right line at 4.
    InflateRect(r, -1, -1);
  }
  ++r.Bottom;
  ++r.Right;
}

TEST_P(Primitives, BevelWiderThanItsRectangleMatchesTheRingByRingDefinition) {
  // These widths exceed half the rectangle, so the rings cross. In the last case the rectangle
  // starts left of the surface, yet ring 40 (counted from 0) has its left line at -40 + 40 = 0 and
  // becomes visible. Skipping rings has to allow for that.
  const struct {
    TRect rect;
    int width;
  } cases[] = {{Rect(2, 3, 12, 9), 9}, {Rect(-20, -4, 30, 14), 25}, {Rect(5, 5, 6, 6), 14}, {Rect(-40, 2, -30, 8), 60}};
  for (const auto& c : cases) {
    auto a = Surface(16, 12);
    auto b = Surface(16, 12);
    TRect ra = c.rect;
    TRect rb = c.rect;
    DrawBevel(a.get(), ra, clWhite, clRed, c.width, true);
    ReferenceBevel(b.get(), rb, clWhite, clRed, c.width);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(InkMap(*a, clWhite), InkMap(*b, clWhite));
    EXPECT_EQ(InkMap(*a, clRed), InkMap(*b, clRed));
  }
  // An absurd width ends at once and still reports the shrunk rectangle.
  auto s = Surface(16, 12);
  TRect r = Rect(0, 0, 10, 10);
  DrawBevel(s.get(), r, clWhite, clRed, INT_MAX, true);
  // The edges must come from one calculation and not from a loop over the rings. Starting at 0 and
  // 10, both results still fit an int.
  EXPECT_EQ(r, Rect(INT_MAX, INT_MAX, 10 - INT_MAX, 10 - INT_MAX));
}

// Bevels whose rings do not meet, where the sides between the top and bottom bands are
// filled as whole bands: exactly two rings wide or high, one short of it, odd sizes, and
// cut by every edge of the surface.
TEST_P(Primitives, BevelSidesMatchTheRingByRingDefinitionWhereverTheyAreCut) {
  // Rect(2, 0, 8, 13) with width 3 is 6 wide, so the two sides just touch; Rect(2, 0, 7, 13) is 5
  // wide, so they share a column. The pair with heights 6 and 5 does the same for top and bottom.
  const struct {
    TRect rect;
    int width;
  } cases[] = {{Rect(1, 1, 18, 14), 3},  {Rect(2, 0, 8, 13), 3},   {Rect(2, 0, 7, 13), 3},   {Rect(0, 2, 19, 8), 3},
               {Rect(0, 2, 19, 7), 3},   {Rect(3, 3, 10, 12), 1},  {Rect(-2, -3, 9, 20), 4}, {Rect(12, 9, 30, 25), 5},
               {Rect(-5, 4, 1, 10), 2},  {Rect(17, -8, 40, 6), 2}, {Rect(-1, -1, 21, 16), 6}, {Rect(4, 15, 12, 30), 2}, {Rect(1, 3, 20, 10), 3}};
  for (const auto& c : cases) {
    auto a = Surface(20, 15);
    auto b = Surface(20, 15);
    TRect ra = c.rect;
    TRect rb = c.rect;
    DrawBevel(a.get(), ra, clWhite, clRed, c.width, true);
    ReferenceBevel(b.get(), rb, clWhite, clRed, c.width);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(InkMap(*a, clWhite), InkMap(*b, clWhite)) << c.rect.Left << "," << c.rect.Top << " w" << c.width;
    EXPECT_EQ(InkMap(*a, clRed), InkMap(*b, clRed)) << c.rect.Left << "," << c.rect.Top << " w" << c.width;
  }
}

TEST_P(Primitives, EllipseIsSymmetricWithAFlatTop) {
  auto s = Surface(21, 21);
  DrawEllipse(s.get(), 10, 10, 4, 4, clWhite, true);
  const auto map = InkMap(*s, clWhite);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) {
      // The centre is 10 on a surface of 21, so the mirror image of x is 20 - x, and likewise for
      // y.
      EXPECT_EQ(map[y][x], map[y][20 - x]) << x << "," << y;
      EXPECT_EQ(map[y][x], map[20 - y][x]) << x << "," << y;
    }
  EXPECT_EQ(map[6], ".........###.........");
  EXPECT_EQ(map[10], "......#.......#......");
  EXPECT_EQ(InkBounds(*s, clBlack), Rect(6, 6, 15, 15));
  // The ellipse is written into locked memory, so each lock must have been given back by the time
  // it returns.
  EXPECT_EQ(s->LockCount(), 0);
}

TEST_P(Primitives, EllipseDegenerateForms) {
  auto flat = Surface(16, 5);
  DrawEllipse(flat.get(), 8, 2, 5, 0, clWhite, true);
  // With a vertical half-axis of 0 the ellipse becomes a line from 8 - 5 = 3 to 8 + 5 = 13, which
  // is 11 pixels.
  EXPECT_EQ(InkMap(*flat, clWhite)[2], "...###########..");
  EXPECT_EQ(CountInk(*flat, clWhite), 11);

  auto dot = Surface(16, 5);
  DrawEllipse(dot.get(), 8, 2, -3, 7, clWhite, true);
  // A negative horizontal half-axis leaves just the two end points at 8 - 3 and 8 + 3 on the
  // centre row.
  EXPECT_EQ(CountInk(*dot, clWhite), 2);
  EXPECT_TRUE(Is(*dot, 5, 2, clWhite));
  EXPECT_TRUE(Is(*dot, 11, 2, clWhite));
}

TEST_P(Primitives, EllipseIsCutPointByPoint) {
  auto whole = Surface(40, 40);
  auto cut = Surface(12, 12);
  DrawCircle(whole.get(), 20, 20, 15, clWhite, true);
  DrawCircle(cut.get(), 20 - 14, 20 - 14, 15, clWhite, true);  // the same circle seen through a window
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(Is(*cut, x, y, clWhite), Is(*whole, x + 14, y + 14, clWhite)) << x << "," << y;
  // Huge half-axes are refused without a hang; everything off the surface is skipped.
  DrawEllipse(cut.get(), 5, 5, INT_MAX, INT_MAX, clRed, true);
  DrawEllipse(cut.get(), INT_MIN, INT_MAX, 1000, 1000, clRed, true);
  // Red is not used earlier in this test, so a count of 0 covers both calls; the lock count shows
  // that refused and off-surface calls leave no lock behind.
  EXPECT_EQ(CountInk(*cut, clRed), 0);
  EXPECT_EQ(cut->LockCount(), 0);
}

TEST_P(Primitives, ClipLimitsLaterFills) {
  auto s = Surface(16, 16);
  SetSurfaceClip(s.get(), Rect(4, 4, 8, 8));
  DrawFilledRect(s.get(), Rect(0, 0, 16, 16), clRed, true);
  EXPECT_EQ(InkBounds(*s, clBlack), Rect(4, 4, 8, 8));
  SetSurfaceClip(s.get(), Rect(10, 0, 12, 2));  // replaces the first clip
  DrawFilledRect(s.get(), Rect(0, 0, 16, 16), clLime, true);
  EXPECT_EQ(CountInk(*s, clLime), 4);
  // The red square still has its 4 * 4 pixels, as the second clip of 2 * 2 pixels does not overlap
  // it.
  EXPECT_EQ(CountInk(*s, clRed), 16);
}

TEST_P(Primitives, BltRopOrsAndHonoursTheColourKey) {
  auto dest = Surface(8, 8);
  auto src = Surface(4, 4);
  DrawFilledRect(dest.get(), Rect(0, 0, 8, 8), clRed, true);
  // The left half of the source is blue, the right half stays black.
  DrawFilledRect(src.get(), Rect(0, 0, 2, 4), clBlue, true);
  // Source (0, 0) lands on (2, 2) and source (3, 3) on (5, 5); (1, 1) lies outside the target
  // rectangle.
  BltRop(dest.get(), src.get(), Rect(2, 2, 6, 6), Rect(0, 0, 4, 4), SRCPAINT, false);
  EXPECT_TRUE(Is(*dest, 2, 2, clFuchsia));  // red | blue
  EXPECT_TRUE(Is(*dest, 5, 5, clRed));      // red | black
  EXPECT_TRUE(Is(*dest, 1, 1, clRed));

  auto keyed = Surface(8, 8);
  // The key is a device value, not a TColor, so it goes through ColorMatch first.
  src->SetTransparentColor(src->ColorMatch(clBlue));
  BltRop(keyed.get(), src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), SRCCOPY, true);
  EXPECT_EQ(CountInk(*keyed, clBlue), 0);
  // The key is still set on the source, but the last argument turns it off, so the 2 * 4 blue
  // pixels arrive.
  BltRop(keyed.get(), src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), SRCCOPY, false);
  EXPECT_EQ(CountInk(*keyed, clBlue), 8);
  BltRop(nullptr, src.get(), Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), SRCCOPY, false);
  BltRop(keyed.get(), nullptr, Rect(0, 0, 4, 4), Rect(0, 0, 4, 4), SRCCOPY, false);
}

TEST(PrimitivesNull, NullSurfaceIsIgnored) {
  TRect r = Rect(0, 0, 10, 10);
  DrawHLine(nullptr, 0, 5, 0, clRed, 1, true);
  DrawVLine(nullptr, 0, 0, 5, clRed, 1, true);
  DrawFilledRect(nullptr, r, clRed, true);
  DrawRectOutline(nullptr, r, clRed, 2, true);
  DrawBevel(nullptr, r, clRed, clRed, 2, true);
  // The rectangle shrinks even without a surface, so a caller's layout does not depend on whether
  // anything was drawn.
  EXPECT_EQ(r, Rect(2, 2, 8, 8));
  DrawEllipse(nullptr, 0, 0, 4, 4, clRed, true);
  SetSurfaceClip(nullptr, r);
}

TEST(PrimitivesPaletted, EightBitFillsTakeTheLowByte) {
  auto s = MakeSurface(8, 4, 4);
  // At 8 bits the colour is not matched to a palette: ColorToPixel passes the RGB value through,
  // and the pixel keeps its low byte, 0x56.
  DrawFilledRect(s.get(), Rect(0, 0, 4, 4), 0x00123456, true);
  EXPECT_EQ(s->GetPixel(3, 3), 0x56u);
}

}  // namespace
}  // namespace tarvel
