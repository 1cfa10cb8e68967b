// Fills, the clipper, locks, single pixels and memory of surfaces in every depth.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "surface_test_util.h"

namespace tarvel {
namespace {

using test::CountValue;
using test::InkBounds;
using test::TestSurface;

// Draws fills and single pixels on surfaces and counts the values left behind, then checks the
// rules around the pixel memory: clipping, locking, ownership and size. Tests on SurfaceDepth run
// at each of the four depths; the others fix a depth of their own. Clip rectangles and the paint
// limit are state of the surface and hold for later drawing until cleared or replaced, while a
// lock forbids any change that would move the pixels.
class SurfaceDepth : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(AllDepths, SurfaceDepth, testing::Values(8, 16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST_P(SurfaceDepth, NewSurfaceIsBlackAndOwnsItsPixels) {
  TDirectDraw dd(GetParam());
  TDirectDrawSurface s(&dd);
  s.SetSize(7, 5);
  EXPECT_EQ(s.BitCount(), GetParam());
  EXPECT_TRUE(s.OwnsPixels());
  // Rows are padded to four bytes: at 24 bits, 7 pixels need 21 bytes, so the pitch is at least
  // 24.
  EXPECT_GE(s.Pitch(), 7 * GetParam() / 8);
  EXPECT_EQ(s.Pitch() % 4, 0);
  EXPECT_EQ(CountValue(s, s.ClientRect(), 0), 35);
}

TEST_P(SurfaceDepth, FillRectIsCutAtTheSurfaceEdges) {
  TestSurface s(GetParam(), 10, 8);
  const uint32_t v = s->ColorMatch(clWhite);
  // Of columns -5 to 2 and rows 6 to 19, only columns 0 to 2 and rows 6 to 7 exist, which makes 6
  // pixels.
  s->FillRect(Rect(-5, 6, 3, 20), v);  // hangs over the left and bottom edges
  EXPECT_EQ(InkBounds(*s, 0), Rect(0, 6, 3, 8));
  EXPECT_EQ(CountValue(*s, s->ClientRect(), v), 6);
}

TEST_P(SurfaceDepth, FillRectOutsideOrEmptyDrawsNothing) {
  TestSurface s(GetParam(), 10, 8);
  // In turn: beyond the right edge, touching the corner from outside, without width, and reversed.
  for (const TRect& r : {Rect(10, 0, 20, 8), Rect(-4, -4, 0, 0), Rect(3, 3, 3, 9), Rect(6, 6, 2, 2)}) {
    s->FillRect(r, 0xFF);
  }
  EXPECT_EQ(InkBounds(*s, 0), TRect{});
}

TEST_P(SurfaceDepth, FillCoversEverythingAndIgnoresTheClipper) {
  TestSurface s(GetParam(), 9, 3);
  s->SetClipRects({Rect(0, 0, 1, 1)});
  const uint32_t v = s->ColorMatch(clLime);
  s->Fill(v);
  EXPECT_EQ(CountValue(*s, s->ClientRect(), v), 27);
}

TEST_P(SurfaceDepth, SetPixelAndGetPixelIgnoreOutside) {
  TestSurface s(GetParam(), 4, 4);
  // Shifting a 32-bit value by 32 is undefined, so the full mask is written out for that depth.
  const uint32_t mask = GetParam() == 32 ? 0xFFFFFFFFu : (1u << GetParam()) - 1;
  s->SetPixel(3, 3, 0x12345678 & mask);
  s->SetPixel(-1, 0, 0xFF);
  s->SetPixel(4, 0, 0xFF);
  s->SetPixel(0, 4, 0xFF);
  EXPECT_EQ(s->GetPixel(3, 3), 0x12345678 & mask);
  EXPECT_EQ(s->GetPixel(4, 3), 0u);
  EXPECT_EQ(s->GetPixel(-1, -1), 0u);
  // Unchecked, the writes beside the surface could land in a neighbouring row; 16 - 1 = 15 black
  // pixels show that they did not.
  EXPECT_EQ(CountValue(*s, s->ClientRect(), 0), 15);
}

TEST(SurfaceFill, TwentyFourBitsKeepsBlueGreenRedByteOrder) {
  TestSurface s(24, 5, 1);
  s->FillRect(Rect(0, 0, 5, 1), s->ColorMatch(RGB(0x11, 0x22, 0x33)));
  const uint8_t* p = s->ScanLine(0);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(p[3 * x], 0x33);
    EXPECT_EQ(p[3 * x + 1], 0x22);
    EXPECT_EQ(p[3 * x + 2], 0x11);
  }
}

TEST(SurfaceClipper, FillsOnlyInsideTheClipRectangles) {
  TestSurface s(32, 20, 10);
  // The second rectangle reaches past the surface, which leaves columns 15 to 19 and rows 5 to 9,
  // again 25 pixels.
  s->SetClipRects({Rect(0, 0, 5, 5), Rect(15, 5, 30, 30)});
  s->FillRect(s->ClientRect(), 1);
  EXPECT_EQ(CountValue(*s, Rect(0, 0, 5, 5), 1), 25);
  EXPECT_EQ(CountValue(*s, Rect(15, 5, 20, 10), 1), 25);
  EXPECT_EQ(CountValue(*s, s->ClientRect(), 1), 50);
  s->ClearClipper();
  // This pixel is outside both former clip rectangles, so it changes only once the clipper is
  // gone.
  s->FillRect(Rect(7, 7, 8, 8), 2);
  EXPECT_EQ(s->GetPixel(7, 7), 2u);
}

TEST(SurfaceClipper, APaintLimitCutsEveryClipperSetMeanwhile) {
  TestSurface s(32, 20, 20, 0);
  s->SetPaintLimit({Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)});
  // Without a clipper the limit alone counts; with one, both do.
  s->FillRect(s->ClientRect(), 1);
  // The limit is the union of its rectangles, so their 5 by 5 overlap counts once.
  EXPECT_EQ(CountValue(*s, s->ClientRect(), 1), 100 + 100 - 25);
  s->SetClipRects({Rect(8, 0, 20, 20)});
  s->FillRect(s->ClientRect(), 2);
  // From column 8 on, the first limit rectangle leaves 2 by 10 and the second 7 by 10; they share
  // 2 by 5, so 80 pixels change.
  EXPECT_EQ(CountValue(*s, s->ClientRect(), 2), 2 * 10 + 7 * 10 - 2 * 5);
  // Lifting the limit leaves the clipper in force, so the next fill covers its whole 12 by 20 area
  // but not (0, 0).
  s->ClearPaintLimit();
  s->FillRect(s->ClientRect(), 3);
  EXPECT_EQ(CountValue(*s, Rect(8, 0, 20, 20), 3), 12 * 20);
  EXPECT_EQ(s->GetPixel(0, 0), 1u);
}

TEST(SurfaceClipper, OverlappingClipRectanglesTouchEachPixelOnce) {
  TestSurface source(32, 10, 10, 0x00FF00FF);
  TestSurface dest(32, 10, 10, 0);
  dest->SetClipRects({Rect(0, 0, 6, 6), Rect(3, 3, 10, 10), Rect(4, 4, 5, 5)});
  // An exclusive-or applied twice would cancel out in the overlap.
  DDBLTFX fx;
  fx.dwROP = SRCINVERT;
  ASSERT_TRUE(dest->Blt(nullptr, source.surface.get(), nullptr, DDBLT_ROP, fx));
  EXPECT_EQ(dest->GetPixel(4, 4), 0x00FF00FFu);
  // Exactly two rectangles cover this pixel, so drawing it once for each would bring it back to 0.
  // At (4, 4) there are three, and an odd number of repeats would not show.
  EXPECT_EQ(dest->GetPixel(3, 5), 0x00FF00FFu);
  EXPECT_EQ(dest->GetPixel(7, 1), 0u);
  EXPECT_EQ(CountValue(*dest, dest->ClientRect(), 0x00FF00FF), 36 + 49 - 9);
}

TEST(SurfaceClipper, AnEmptyClipListClipsEverything) {
  TestSurface s(16, 4, 4);
  s->SetClipRects({});
  // An empty list is not the same as no clipper: it lets nothing through, while ClearClipper lets
  // everything through.
  EXPECT_TRUE(s->HasClipper());
  s->FillRect(s->ClientRect(), 0xFFFF);
  EXPECT_EQ(InkBounds(*s, 0), TRect{});
}

TEST(SurfaceLock, NestedLocksYieldTheWholeSurface) {
  TestSurface s(16, 6, 4);
  DDSURFACEDESC a;
  DDSURFACEDESC b;
  ASSERT_TRUE(s->Lock(a));
  ASSERT_TRUE(s->Lock(b));
  EXPECT_EQ(s->LockCount(), 2);
  // Nested locks are counted but hand out the same memory, so both holders see each other's
  // writes.
  EXPECT_EQ(a.lpSurface, b.lpSurface);
  EXPECT_EQ(a.lPitch, s->Pitch());
  EXPECT_EQ(a.dwWidth, 6u);
  EXPECT_EQ(a.dwHeight, 4u);
  EXPECT_EQ(a.dwRGBBitCount, 16u);
  s->Unlock();
  s->Unlock();
  s->Unlock();  // one too many: ignored
  EXPECT_EQ(s->LockCount(), 0);
}

TEST(SurfaceLock, PixelsCannotMoveWhileLocked) {
  TestSurface s(32, 6, 4);
  DDSURFACEDESC d;
  ASSERT_TRUE(s->Lock(d));
  // The caller still holds d.lpSurface, which a new size or depth would leave pointing at memory
  // no longer in use.
  EXPECT_THROW(s->SetSize(100, 100), EGraphicsError);
  EXPECT_THROW(s->SetBitCount(16), EGraphicsError);
  EXPECT_EQ(s->Width(), 6);
  EXPECT_EQ(s->Bits(), d.lpSurface);
  s->Unlock();
  s->SetSize(100, 100);
  EXPECT_EQ(s->Width(), 100);
}

TEST(SurfaceMemory, EmptySurfacesRefuseLocksAndDrawNothing) {
  TDirectDrawSurface s;
  DDSURFACEDESC d;
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_FALSE(s.Lock(d));
  // One side of 0 is enough to make the surface empty, whatever the other is.
  s.SetSize(0, 10);
  EXPECT_TRUE(s.IsEmpty());
  s.Fill(1);
  s.FillRect(Rect(0, 0, 5, 5), 1);
  EXPECT_EQ(s.GetPixel(0, 0), 0u);
}

TEST(SurfaceMemory, AbsurdSizesRaiseTheSystemsText) {
  TDirectDrawSurface s;
  try {
    // Each side fits an int, but 2^20 by 2^20 pixels of 4 bytes come to 2^42 bytes.
    s.SetSize(1 << 20, 1 << 20);
    FAIL() << "no error raised";
  } catch (const EGraphicsError& e) {
    EXPECT_STREQ(e.what(), "TDirectDrawSurface cannot be made");
  }
  // The failed call must not leave a size behind without pixels to go with it.
  EXPECT_TRUE(s.IsEmpty());
}

TEST(SurfaceMemory, WrappedPixelsAreBorrowed) {
  std::vector<uint32_t> pixels(4 * 3, 0);
  TDirectDrawSurface s;
  s.WrapPixels(pixels.data(), 4, 3, 16, 32);
  EXPECT_FALSE(s.OwnsPixels());
  s.FillRect(Rect(1, 1, 3, 2), 0xABCDEF);
  // With a pitch of 16 bytes, 4 pixels a row, pixel (1, 1) is element 1 * 4 + 1 = 5. The fill ends
  // before column 3, which is element 7.
  EXPECT_EQ(pixels[5], 0xABCDEFu);
  EXPECT_EQ(pixels[6], 0xABCDEFu);
  EXPECT_EQ(pixels[7], 0u);
  s.SetSize(2, 2);  // own memory again; the borrowed pixels are left alone
  EXPECT_TRUE(s.OwnsPixels());
  EXPECT_EQ(pixels[5], 0xABCDEFu);
}

TEST(SurfaceMemory, DepthFollowsTheDrawingObjectOrIsThirtyTwo) {
  TDirectDraw dd16(16);
  EXPECT_EQ(TDirectDrawSurface(&dd16).BitCount(), 16);
  EXPECT_EQ(TDirectDrawSurface().BitCount(), 32);
  TDirectDraw bad(15);
  // The drawing object itself accepts 15 bits; the refusal comes when a surface is made for it.
  EXPECT_THROW(TDirectDrawSurface{&bad}, EGraphicsError);
}

}  // namespace
}  // namespace tarvel
