// Device-independent bitmaps: pixel access, palette, fills, and drawing them on surfaces.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dib.h"
#include "surface_test_util.h"

namespace tarvel {
namespace {

using test::TestSurface;

// Writes pixels and palette entries into bitmaps of several depths and checks them through raw
// scan lines, return values and surfaces they are drawn on. Each test builds its own bitmap, and
// sets a size before it touches pixels. The last two tests carry palette indices on to a surface,
// where the expected device value comes from that surface's own ColorMatch.
TEST(Dib, PixelsAreAddressedByColumnThenRow) {
  TDIB dib;
  dib.SetSize(5, 3, 8);
  EXPECT_EQ(dib.Pitch(), 8);  // rows padded to four bytes
  dib.Pixels[4][1] = 200;
  EXPECT_EQ(dib.ScanLine(1)[4], 200);
  EXPECT_EQ(static_cast<uint32_t>(dib.Pixels[4][1]), 200u);
  dib.Pixels[5][0] = 9;   // outside: ignored
  dib.Pixels[-1][2] = 9;  // outside: ignored
  // Column 5 falls in the padding (bytes 5 to 7 of the 8-byte row), so the bounds check must use
  // the width and not the pitch.
  EXPECT_EQ(static_cast<uint32_t>(dib.Pixels[5][0]), 0u);
  EXPECT_EQ(dib.ScanLine(0)[0], 0);
}

TEST(Dib, DirectColourDepthsStoreBlueGreenRed) {
  for (int bits : {24, 32}) {
    TDIB dib;
    dib.SetSize(2, 2, bits);
    dib.Pixels[1][1] = 0x00112233;
    // One pixel into row 1: 3 bytes on at 24 bits, 4 bytes on at 32.
    const uint8_t* p = dib.ScanLine(1) + bits / 8;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);
    EXPECT_EQ(dib.PixelColor(1, 1), RGB(0x11, 0x22, 0x33));
  }
}

TEST(Dib, OtherDepthsAreRefused) {
  TDIB dib;
  EXPECT_THROW(dib.SetSize(4, 4, 12), EGraphicsError);
  dib.SetSize(-3, 4, 8);
  // A negative width raises nothing; it leaves the bitmap empty.
  EXPECT_TRUE(dib.Empty());
}

TEST(Dib, FillAndFloodFill) {
  TDIB dib;
  dib.SetSize(6, 5, 8);
  dib.Fill(1);
  // A wall of 2 down column 3, leaving the two halves apart.
  for (int y = 0; y < 5; ++y) dib.Pixels[3][y] = 2;
  // The count returned is of pixels changed: columns 0 to 2 in 5 rows give 15.
  EXPECT_EQ(dib.FloodFill(0, 0, 7), 15);
  EXPECT_EQ(static_cast<uint32_t>(dib.Pixels[2][4]), 7u);
  EXPECT_EQ(static_cast<uint32_t>(dib.Pixels[4][0]), 1u);
  EXPECT_EQ(dib.FloodFill(0, 0, 7), 0);   // already that value
  EXPECT_EQ(dib.FloodFill(9, 9, 7), 0);   // outside
  EXPECT_EQ(dib.FloodFill(5, 4, 3), 10);  // the right half
}

TEST(Dib, PaletteEntriesAreEditable) {
  TDIB dib;
  // The palette can be edited before the bitmap has a size.
  dib.SetPaletteEntry(5, 10, 20, 30);
  EXPECT_EQ(dib.ColorTable()[5], RGB(10, 20, 30));
  dib.SetPaletteEntry(300, 1, 2, 3);  // outside the table: ignored
  EXPECT_EQ(dib.ColorTable().size(), 256u);
}

TEST(Dib, LoadedIntoASurfaceOfTheDisplaysDepth) {
  TDIB dib;
  dib.SetSize(3, 2, 8);
  dib.SetPaletteEntry(1, 255, 0, 0);
  dib.SetPaletteEntry(2, 0, 0, 255);
  dib.Pixels[0][0] = 1;
  dib.Pixels[2][1] = 2;
  for (int bits : {16, 32}) {
    TDirectDraw dd(bits);
    TDirectDrawSurface s(&dd);
    s.LoadFromDIB(dib);
    EXPECT_EQ(s.Width(), 3);
    EXPECT_EQ(s.BitCount(), bits);
    // Index 1 becomes red through the palette and then the device value of this depth, so one
    // check serves 16 and 32 bits.
    EXPECT_EQ(s.GetPixel(0, 0), s.ColorMatch(clRed));
    EXPECT_EQ(s.GetPixel(2, 1), s.ColorMatch(clBlue));
    EXPECT_EQ(s.GetPixel(1, 0), s.ColorMatch(clBlack));
  }
  TDirectDrawSurface own;
  own.LoadFromDIB(dib);  // no display: the DIB's own depth and palette
  EXPECT_EQ(own.BitCount(), 8);
  // At 8 bits the index itself is copied, and the palette must come along for the next check to
  // find blue.
  EXPECT_EQ(own.GetPixel(2, 1), 2u);
  EXPECT_EQ(own.DeviceToColor(own.GetPixel(2, 1)), clBlue);
}

TEST(Dib, CanvasDrawConvertsThePaletteAndClips) {
  TDIB dib;
  dib.SetSize(4, 4, 8);
  for (int i = 0; i < 256; ++i) dib.SetPaletteEntry(i, 0, static_cast<uint8_t>(i), static_cast<uint8_t>(i));
  dib.Fill(128);
  TestSurface s(16, 6, 6, 0x1234);
  s->Canvas().SetClipRect(Rect(0, 0, 5, 6));
  // The 4 by 4 bitmap covers columns 2 to 5 and rows -1 to 2; the surface cuts its top row and the
  // clip rectangle its column 5.
  s->Canvas().Draw(2, -1, dib);
  s->Canvas().Release();
  const uint32_t cyan = s->ColorMatch(RGB(0, 128, 128));
  EXPECT_EQ(s->GetPixel(2, 0), cyan);
  EXPECT_EQ(s->GetPixel(4, 2), cyan);
  EXPECT_EQ(s->GetPixel(5, 0), 0x1234u);  // cut by the clip region
  EXPECT_EQ(s->GetPixel(2, 3), 0x1234u);  // below the bitmap
  EXPECT_EQ(s->GetPixel(1, 0), 0x1234u);
}

}  // namespace
}  // namespace tarvel
