// Colour matching: TColor to device values and back in every depth.
#include <gtest/gtest.h>

#include "surface_test_util.h"

namespace tarvel {
namespace {

using test::TestSurface;

// Checks the conversion between colours and the values a surface stores, in both directions. A
// table of exact device values runs through ColorMatch, further tests cover system colours and the
// search in an edited palette, and the last one goes back through DeviceToColor. The surfaces are
// 1 by 1 because no pixel is read or written.
struct MatchCase {
  int bits;
  TColor color;
  uint32_t device;
};

class ColorMatchTable : public testing::TestWithParam<MatchCase> {};

TEST_P(ColorMatchTable, GivesTheDeviceValue) {
  const MatchCase& c = GetParam();
  TestSurface s(c.bits, 1, 1);
  EXPECT_EQ(s->ColorMatch(c.color), c.device);
}

// At 16 bits the channels keep 5, 6 and 5 bits: RGB(0x84, 0x82, 0x08) gives 16, 32 and 1, so
// 0x8000 + 0x0400 + 0x0001 = 0x8401.
INSTANTIATE_TEST_SUITE_P(
    Depths, ColorMatchTable,
    testing::Values(MatchCase{32, clRed, 0x00FF0000}, MatchCase{32, clBlue, 0x000000FF},
                    MatchCase{32, RGB(0x12, 0x34, 0x56), 0x00123456}, MatchCase{32, clWhite, 0x00FFFFFF},
                    MatchCase{16, clRed, 0xF800}, MatchCase{16, clLime, 0x07E0}, MatchCase{16, clBlue, 0x001F},
                    MatchCase{16, clWhite, 0xFFFF}, MatchCase{16, RGB(0x84, 0x82, 0x08), 0x8401},
                    MatchCase{24, clRed, 0x00FF0000}, MatchCase{24, RGB(0x12, 0x34, 0x56), 0x00123456},
                    // The default palette of an 8-bit surface is a 3-3-2 cube: index RRRGGGBB.
                    MatchCase{8, clRed, 0xE0}, MatchCase{8, clWhite, 0xFF}, MatchCase{8, clBlack, 0x00},
                    MatchCase{8, RGB(250, 5, 0), 0xE0}));

TEST(ColorMatch, SystemColoursAreResolvedFirst) {
  TestSurface s(32, 1, 1);
  const TColor rgb = ColorToRGB(clBtnFace);
  EXPECT_EQ(s->ColorMatch(clBtnFace), s->ColorMatch(rgb));
}

TEST(ColorMatch, EightBitsPicksTheNearestPaletteEntry) {
  TestSurface s(8, 1, 1);
  // Must be a reference: the entries changed here are the ones ColorMatch searches.
  std::vector<TColor>& palette = s->Palette();
  std::fill(palette.begin(), palette.end(), clBlack);
  palette[7] = RGB(200, 0, 0);
  palette[9] = RGB(0, 0, 200);
  palette[11] = RGB(200, 0, 0);  // same as 7: the lower index wins
  // Pure red is 55 away from entry 7 in one channel, but 255 away from black.
  EXPECT_EQ(s->ColorMatch(clRed), 7u);
  EXPECT_EQ(s->ColorMatch(RGB(10, 0, 240)), 9u);
  // Nearly all entries are black and equally near, so the lowest index, 0, is the answer.
  EXPECT_EQ(s->ColorMatch(RGB(20, 20, 20)), 0u);
}

TEST(DeviceToColor, ReturnsTheColourOfADeviceValue) {
  struct Case {
    int bits;
    uint32_t device;
    TColor color;
  };
  for (const Case& c : {Case{32, 0x00FF0000, clRed}, Case{24, 0x000000FF, clBlue}, Case{16, 0xF800, clRed},
                        Case{16, 0x07E0, clLime}, Case{16, 0xFFFF, clWhite}, Case{8, 0xE0, clRed}}) {
    TestSurface s(c.bits, 1, 1);
    EXPECT_EQ(s->DeviceToColor(c.device), c.color) << c.bits << " bits, value " << c.device;
  }
}

}  // namespace
}  // namespace tarvel
