// Copies between surfaces: clipping, colour keys, stretching, raster operations, conversion
// between depths and the raw blit's answers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "surface_test_util.h"

namespace tarvel {
namespace {

using test::CountValue;
using test::InkBounds;
using test::TestSurface;

// A source whose pixel (x, y) holds 1 + x + 16 y (all distinct, never 0).
TestSurface Numbered(int bits, int w, int h) {
  // The largest value used at 8 bits is 1 + 3 + 48 = 52, for a 4 by 4 source, so nothing is cut
  // off. Widths above 16 would repeat values: (16, 0) and (0, 1) both give 17.
  TestSurface s(bits, w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s->SetPixel(x, y, static_cast<uint32_t>(1 + x + 16 * y));
  }
  return s;
}

// Packs a raster operation into the effects structure Blt takes. The operation counts only when
// the flags passed beside it include DDBLT_ROP.
DDBLTFX Rop(uint32_t rop) {
  DDBLTFX fx;
  fx.dwSize = 100;
  fx.dwROP = rop;
  return fx;
}

// The parameter is the number of bits per pixel, so each TEST_P of this suite runs once at every
// depth.
class BlitDepth : public testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(AllDepths, BlitDepth, testing::Values(8, 16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST_P(BlitDepth, OpaqueCopyIsClippedToBothSurfaces) {
  TestSurface src = Numbered(GetParam(), 4, 4);
  TestSurface dst(GetParam(), 6, 6);
  dst->Draw(-1, 4, src.surface.get(), false);  // left column and two bottom rows fall outside
  // Placed at (-1, 4), the 4 by 4 source covers columns -1 to 2 and rows 4 to 7; on a 6 by 6
  // surface columns 0 to 2 and rows 4 to 5 remain.
  EXPECT_EQ(InkBounds(*dst, 0), Rect(0, 4, 3, 6));
  // Cutting one column on the left must advance the source by one too, so column 0 shows source
  // column 1.
  EXPECT_EQ(dst->GetPixel(0, 4), src->GetPixel(1, 0));
  EXPECT_EQ(dst->GetPixel(2, 5), src->GetPixel(3, 1));
}

TEST_P(BlitDepth, SourceRectangleOutsideTheSourceIsCut) {
  TestSurface src = Numbered(GetParam(), 4, 4);
  TestSurface dst(GetParam(), 8, 8);
  // The rectangle starts 2 columns and 1 row before the source, so source pixel (0, 0) lands at (2
  // + 2, 2 + 1) = (4, 3).
  dst->Draw(2, 2, Rect(-2, -1, 2, 2), src.surface.get(), false);
  // Only source columns 0..1 and rows 0..1 exist; they land where they would have.
  EXPECT_EQ(InkBounds(*dst, 0), Rect(4, 3, 6, 5));
  EXPECT_EQ(dst->GetPixel(4, 3), src->GetPixel(0, 0));
  EXPECT_EQ(dst->GetPixel(5, 4), src->GetPixel(1, 1));
}

TEST_P(BlitDepth, ColourKeyedCopySkipsPixelsEqualToTheKey) {
  TestSurface src = Numbered(GetParam(), 3, 2);
  // The numbered pixels hold 1 to 3 and 17 to 19, so only the two pixels set here equal the key.
  src->SetPixel(1, 0, 0x7);
  src->SetPixel(2, 1, 0x7);
  src->SetTransparentColor(0x7);
  TestSurface dst(GetParam(), 3, 2, 0x3);
  dst->Draw(0, 0, src.surface.get(), true);
  EXPECT_EQ(dst->GetPixel(1, 0), 0x3u);
  EXPECT_EQ(dst->GetPixel(2, 1), 0x3u);
  EXPECT_EQ(dst->GetPixel(0, 0), src->GetPixel(0, 0));
  EXPECT_EQ(dst->GetPixel(1, 1), src->GetPixel(1, 1));
  dst->Draw(0, 0, src.surface.get(), false);  // opaque: the key is copied too
  EXPECT_EQ(dst->GetPixel(1, 0), 0x7u);
}

// What a keyed copy of src onto a plain background must give, pixel by pixel.
void ExpectKeyedCopy(const TDirectDrawSurface& src, const TDirectDrawSurface& dst, int dx, int dy, const TRect& clip,
                     uint32_t background) {
  // Mismatches are counted and checked once, so a bad copy reports one number and not a failure
  // for each of its pixels.
  int wrong = 0;
  for (int y = 0; y < dst.Height(); ++y) {
    for (int x = 0; x < dst.Width(); ++x) {
      // Goes back from the destination pixel to the source pixel that should have landed on it.
      const int sx = x - dx, sy = y - dy;
      const bool inside = sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height() && PtInRect(clip, Point(x, y));
      // A pixel that the copy does not reach is treated as if it held the key, so both cases
      // expect the background.
      const uint32_t shown = inside ? src.GetPixel(sx, sy) : src.TransparentColor();
      const uint32_t expected = shown == src.TransparentColor() ? background : shown;
      wrong += dst.GetPixel(x, y) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_P(BlitDepth, KeyedCopiesOfAnUnchangedSourceFollowEveryChangeOfIt) {
  // Long shown runs, short gaps, wholly keyed rows: a source copied again and again.
  TestSurface src(GetParam(), 70, 9, 0x5);
  src->SetTransparentColor(0x5);
  src->FillRect(Rect(2, 1, 40, 2), 0x9);
  src->FillRect(Rect(44, 1, 69, 2), 0xA);  // a short gap: one span through the key
  src->FillRect(Rect(0, 3, 70, 4), 0xB);   // a whole row
  // Single shown pixels with two keyed ones between them, the opposite of the long runs above.
  for (int x = 0; x < 70; x += 3) src->SetPixel(x, 5, 0xC);
  // Each entry alters the source in another way: not at all, by pixel, by fill, through locked
  // memory, by a new key, by drawing on it and by a whole fill. The changes add up, as all work on
  // the same surface. Anything a copy keeps about its source from an earlier draw must be renewed
  // after each of them.
  const std::vector<std::function<void()>> changes = {
      [&] {},
      [&] { src->SetPixel(20, 0, 0xD); },
      [&] { src->FillRect(Rect(10, 3, 30, 4), 0x5); },
      [&] {
        DDSURFACEDESC desc;
        ASSERT_TRUE(src->Lock(desc));
        // Writes row 7 behind the surface's back, so only Lock and Unlock can tell it of the
        // change. The bytes repeat within a pixel: at 16 bits each one reads 0x0303.
        std::memset(static_cast<uint8_t*>(desc.lpSurface) + 7 * desc.lPitch, 0x3, static_cast<size_t>(desc.lPitch));
        src->Unlock();
      },
      [&] { src->SetTransparentColor(0x9); },
      [&] {
        // Drawn at (30, 2), this replaces source columns 30 to 34 in rows 2 to 6.
        TestSurface other(GetParam(), 5, 5, 0xE);
        src->Draw(30, 2, other.surface.get(), false);
      },
      [&] { src->Fill(0x5); },
  };
  int step = 0;
  // By the last change the key is 0x9, so the fill with 0x5 makes the whole source visible instead
  // of hiding it.
  for (const auto& change : changes) {
    SCOPED_TRACE(step++);
    change();
    // The copy covers columns 3 to 72 and rows 1 to 9. The first rectangle holds all of it, the
    // second cuts it on all four sides.
    for (const TRect& clip : {Rect(0, 0, 80, 12), Rect(5, 2, 50, 9)}) {
      // Repeats without a change between them must give the same picture as the first copy after
      // the change.
      for (int copy = 0; copy < 3; ++copy) {
        // No source pixel holds 0x1 in any step, so a background pixel cannot be mistaken for a
        // copied one.
        TestSurface dst(GetParam(), 80, 12, 0x1);
        dst->SetClipRects({clip});
        dst->Draw(3, 1, src.surface.get(), true);
        ExpectKeyedCopy(*src, *dst, 3, 1, clip, 0x1);
      }
    }
  }
}

TEST_P(BlitDepth, StretchDoublesEachPixel) {
  TestSurface src = Numbered(GetParam(), 3, 2);
  TestSurface dst(GetParam(), 6, 4);
  dst->StretchDraw(Rect(0, 0, 6, 4), src->ClientRect(), src.surface.get(), false);
  for (int y = 0; y < 4; ++y) {
    // Integer division gives the mapping: destination (5, 3) shows source (2, 1).
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst->GetPixel(x, y), src->GetPixel(x / 2, y / 2)) << x << "," << y;
  }
}

TEST_P(BlitDepth, ClippedStretchKeepsItsMapping) {
  TestSurface src = Numbered(GetParam(), 4, 4);
  TestSurface whole(GetParam(), 8, 8);
  whole->StretchDraw(Rect(0, 0, 8, 8), src->ClientRect(), src.surface.get(), false);
  TestSurface clipped(GetParam(), 8, 8);
  // The left edge at 3 falls in the middle of a doubled pixel. Column 3 must still show source
  // column 3 / 2 = 1; a mapping restarted at the clip edge would show column 0.
  clipped->SetClipRects({Rect(3, 1, 6, 7)});
  clipped->StretchDraw(Rect(0, 0, 8, 8), src->ClientRect(), src.surface.get(), false);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inside = PtInRect(Rect(3, 1, 6, 7), Point(x, y));
      EXPECT_EQ(clipped->GetPixel(x, y), inside ? whole->GetPixel(x, y) : 0u) << x << "," << y;
    }
  }
}

TEST_P(BlitDepth, StretchShrinksAndHonoursTheKey) {
  TestSurface src = Numbered(GetParam(), 8, 2);
  // Pixel (4, 0) already holds 1 + 4 = 5, so two pixels of the top row carry the key.
  src->SetPixel(2, 0, 0x5);
  src->SetTransparentColor(0x5);
  TestSurface dst(GetParam(), 4, 1, 0x9);
  // At half size, destination column x takes source column 2x unchanged, without averaging: column
  // 3 shows column 6.
  dst->StretchDraw(Rect(0, 0, 4, 1), Rect(0, 0, 8, 2), src.surface.get(), true);
  EXPECT_EQ(dst->GetPixel(0, 0), src->GetPixel(0, 0));
  EXPECT_EQ(dst->GetPixel(1, 0), 0x9u);  // source column 2 is the key
  EXPECT_EQ(dst->GetPixel(3, 0), src->GetPixel(6, 0));
}

TEST_P(BlitDepth, CopyOntoItselfReadsTheOriginalPixels) {
  TestSurface s = Numbered(GetParam(), 6, 3);
  // A second copy of the same numbers is needed, because the draw overwrites the originals in s.
  TestSurface before = Numbered(GetParam(), 6, 3);
  // Source and destination overlap by one step down and right. Copied in place from the top, (1,
  // 1) would be overwritten by (0, 0) before it is read for (2, 2).
  s->Draw(1, 1, Rect(0, 0, 5, 2), s.surface.get(), false);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 6; ++x) EXPECT_EQ(s->GetPixel(x, y), before->GetPixel(x - 1, y - 1));
  }
}

// The two operands differ in their bits so that each operation has its own result: with 0x0C =
// 1100 and 0x0A = 1010, or gives 1110, and gives 1000, exclusive-or gives 0110.
struct RopCase {
  const char* name;
  uint32_t rop;
  uint32_t expect;  // source 0x0C0C0C, destination 0x0A0A0A on 32 bits
};

class RasterOperation : public testing::TestWithParam<RopCase> {};
INSTANTIATE_TEST_SUITE_P(Rops, RasterOperation,
                         testing::Values(RopCase{"Copy", SRCCOPY, 0x0C0C0C}, RopCase{"Paint", SRCPAINT, 0x0E0E0E},
                                         RopCase{"And", SRCAND, 0x080808}, RopCase{"Invert", SRCINVERT, 0x060606}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RasterOperation, CombinesSourceAndDestinationBitwise) {
  for (int bits : {16, 32}) {
    // Bitwise operations treat each bit alone, so operands and result can be cut to 16 bits alike:
    // 0x0C0C or 0x0A0A is 0x0E0E.
    TestSurface src(bits, 3, 3, 0x0C0C0C & ((bits == 16) ? 0xFFFF : 0xFFFFFF));
    TestSurface dst(bits, 3, 3, 0x0A0A0A & ((bits == 16) ? 0xFFFF : 0xFFFFFF));
    // Used for both source and destination; it leaves out row 0 and column 0, so (0, 0) shows
    // whether the operation stayed inside.
    const TRect r = Rect(1, 1, 3, 3);
    ASSERT_TRUE(dst->Blt(&r, src.surface.get(), &r, DDBLT_ROP | DDBLT_WAIT,
                         Rop(GetParam().rop)));
    const uint32_t expect = GetParam().expect & ((bits == 16) ? 0xFFFF : 0xFFFFFF);
    EXPECT_EQ(dst->GetPixel(1, 1), expect) << bits;
    EXPECT_EQ(dst->GetPixel(2, 2), expect) << bits;
    EXPECT_EQ(dst->GetPixel(0, 0), 0x0A0A0Au & ((bits == 16) ? 0xFFFF : 0xFFFFFF)) << bits;
  }
}

TEST(RasterOperation, StretchedPaintOrsThePicture) {
  // What the fire effect does: a small picture OR-ed over a larger rectangle.
  TestSurface picture(32, 2, 2, 0x000080);
  // Or with 0 changes nothing, so the quarter of the screen this pixel is stretched over, (2, 2)
  // to (3, 3), keeps 0x800000. Elsewhere 0x800000 or 0x000080 gives 0x800080.
  picture->SetPixel(1, 1, 0);
  TestSurface screen(32, 4, 4, 0x800000);
  const TRect dest = Rect(0, 0, 4, 4);
  const TRect src = Rect(0, 0, 2, 2);
  ASSERT_TRUE(screen->Blt(&dest, picture.surface.get(), &src, DDBLT_ROP | DDBLT_WAIT, Rop(SRCPAINT)));
  EXPECT_EQ(screen->GetPixel(0, 0), 0x800080u);
  EXPECT_EQ(screen->GetPixel(3, 0), 0x800080u);
  EXPECT_EQ(screen->GetPixel(3, 3), 0x800000u);
}

TEST(RasterOperation, KeyedBltSkipsTheKey) {
  TestSurface src(32, 2, 1, 0x10);
  src->SetPixel(1, 0, 0x44);
  src->SetTransparentColor(0x44);
  TestSurface dst(32, 2, 1, 0x01);
  // Null rectangles stand for the whole surfaces. The first pixel becomes 0x01 or 0x10 = 0x11; the
  // second holds the key and must stay 0x01, not turn into 0x45.
  ASSERT_TRUE(dst->Blt(nullptr, src.surface.get(), nullptr, DDBLT_ROP | DDBLT_KEYSRC | DDBLT_WAIT, Rop(SRCPAINT)));
  EXPECT_EQ(dst->GetPixel(0, 0), 0x11u);
  EXPECT_EQ(dst->GetPixel(1, 0), 0x01u);
}

TEST(Blt, ColourFillWithoutRectangleFillsTheClippedSurface) {
  TestSurface s(16, 5, 5);
  s->SetClipRects({Rect(1, 1, 3, 3)});
  DDBLTFX fx;
  fx.dwSize = 100;
  fx.dwFillColor = 0xF800;
  // Unlike Fill, a colour fill through Blt obeys the clipper, so just 2 by 2 = 4 pixels change.
  ASSERT_TRUE(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, fx));
  EXPECT_EQ(InkBounds(*s, 0), Rect(1, 1, 3, 3));
  EXPECT_EQ(CountValue(*s, s->ClientRect(), 0xF800), 4);
}

TEST(Blt, RefusesWhatItCannotDo) {
  TestSurface src(32, 4, 4, 1);
  TestSurface dst(32, 4, 4, 0);
  const TRect reversed = Rect(3, 0, 1, 2);
  // One call that must be refused. The source rectangle is null in all of them, so the named fault
  // is in the flags, the operation, the missing source or the destination.
  struct Case {
    const char* what;
    const TRect* dest;
    const TDirectDrawSurface* source;
    uint32_t flags;
    uint32_t rop;
  };
  for (const Case& c : {Case{"unknown rop", nullptr, src.surface.get(), DDBLT_ROP, 0x00AA0029},
                        Case{"rop without source", nullptr, nullptr, DDBLT_ROP, SRCCOPY},
                        Case{"no operation", nullptr, src.surface.get(), DDBLT_WAIT, SRCCOPY},
                        Case{"unknown flag", nullptr, src.surface.get(), DDBLT_ROP | 0x1, SRCCOPY},
                        Case{"fill and rop", nullptr, src.surface.get(), DDBLT_ROP | DDBLT_COLORFILL, SRCCOPY},
                        Case{"reversed rectangle", &reversed, src.surface.get(), DDBLT_ROP, SRCCOPY}}) {
    EXPECT_FALSE(dst->Blt(c.dest, c.source, nullptr, c.flags, Rop(c.rop))) << c.what;
  }
  // A refusal must come before any pixel is written; one look at the end covers all the cases.
  EXPECT_EQ(InkBounds(*dst, 0), TRect{});
}

TEST(Blt, WhollyClippedCopyIsStillASuccess) {
  TestSurface src(32, 4, 4, 1);
  TestSurface dst(32, 4, 4, 0);
  const TRect far = Rect(100, 100, 104, 104);
  // The answer tells whether the request was valid, not whether any pixel changed.
  EXPECT_TRUE(dst->Blt(&far, src.surface.get(), nullptr, DDBLT_ROP, Rop(SRCCOPY)));
  EXPECT_EQ(InkBounds(*dst, 0), TRect{});
}

struct ConvertCase {
  int from;
  int to;
};

class DepthConversion : public testing::TestWithParam<ConvertCase> {};
INSTANTIATE_TEST_SUITE_P(Pairs, DepthConversion,
                         testing::Values(ConvertCase{32, 16}, ConvertCase{16, 32}, ConvertCase{32, 24},
                                         ConvertCase{24, 16}, ConvertCase{8, 32}, ConvertCase{8, 16},
                                         ConvertCase{32, 8}, ConvertCase{16, 8}),
                         [](const auto& info) {
                           // Names each pair by its depths, such as 32to16.
                           return std::to_string(info.param.from) + "to" + std::to_string(info.param.to);
                         });

TEST_P(DepthConversion, ColoursSurviveTheCopy) {
  // Colours every depth holds exactly (the 8-bit default palette has them too).
  const TColor colours[] = {clRed, clLime, clBlue, clWhite, clYellow, clBlack};
  TestSurface src(GetParam().from, 6, 1);
  for (int x = 0; x < 6; ++x) src->SetPixel(x, 0, src->ColorMatch(colours[x]));
  TestSurface dst(GetParam().to, 6, 1);
  dst->Draw(0, 0, src.surface.get(), false);
  // Device values differ between the depths, so both ends are turned into colours before they are
  // compared.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(dst->DeviceToColor(dst->GetPixel(x, 0)), colours[x]) << x;
}

TEST(DepthConversion, KeyComparesTheSourcesDeviceValues) {
  TestSurface src(16, 2, 1);
  src->SetPixel(0, 0, 0xF800);  // red
  src->SetPixel(1, 0, 0xF801);  // nearly red, but another device value
  src->SetTransparentColor(0xF800);
  TestSurface dst(32, 2, 1, 0x123456);
  dst->Draw(0, 0, src.surface.get(), true);
  EXPECT_EQ(dst->GetPixel(0, 0), 0x123456u);
  // The 5-bit blue value 1 expands to (1 << 3) | (1 >> 2) = 8, and red 31 expands to 255, which
  // gives 0xFF0008.
  EXPECT_EQ(dst->GetPixel(1, 0), 0xFF0008u);
}

TEST(DepthConversion, SixteenBitsExpandsToFullIntensity) {
  TestSurface src(16, 1, 1, 0x8410);  // each channel at its middle step
  TestSurface dst(32, 1, 1);
  dst->Draw(0, 0, src.surface.get(), false);
  // Red and blue are 16 of 31: (16 << 3) | (16 >> 2) = 0x84. Green is 32 of 63: (32 << 2) | (32 >>
  // 4) = 0x82. Repeating the high bits below is what lets the top step reach 255.
  EXPECT_EQ(dst->GetPixel(0, 0), 0x848284u);
}

// Rows a multiple of 512 bytes long get slack at their ends: the surface draws exactly as
// one whose rows lie back to back, also where fills and copies are cut by its right edge.
TEST_P(BlitDepth, RowsWithSlackDrawAsRowsBackToBack) {
  const int bits = GetParam();
  const int w = 1024;  // 1024 to 4096 bytes a row: a multiple of 512 at every depth
  const int h = 5;
  const size_t row = static_cast<size_t>(w) * static_cast<size_t>(bits / 8);
  TestSurface padded(bits, w, h);
  // Without slack in this surface the comparison below would prove nothing, so the test stops
  // here.
  ASSERT_GT(static_cast<size_t>(padded->Pitch()), row);
  TDirectDraw ddraw(bits);
  TDirectDrawSurface packed(&ddraw);
  std::vector<uint8_t> pixels(row * h, 0);
  // The caller's buffer sets the pitch to exactly one row, with no slack.
  packed.WrapPixels(pixels.data(), w, h, static_cast<int>(row), bits);
  ASSERT_EQ(static_cast<size_t>(packed.Pitch()), row);

  TestSurface src = Numbered(bits, 7, 3);
  src->SetTransparentColor(static_cast<uint32_t>(1 + 2 + 16));  // pixel (2, 1) is the key
  // Both surfaces get the same calls in the same order, which matters because later ones draw over
  // earlier ones.
  for (TDirectDrawSurface* s : {padded.surface.get(), &packed}) {
    s->Fill(0x5);
    s->FillRect(Rect(w - 3, 1, w + 4, 4), 0x9);   // cut by the right edge
    s->FillRect(Rect(w - 1, 0, w, h), 0x2);        // the last column
    s->FillRect(Rect(0, 3, w, h), 0x4);            // whole rows
    s->Draw(w - 4, 2, src.surface.get(), false);   // opaque, cut by the right and bottom edges
    s->Draw(w - 9, 0, src.surface.get(), true);    // keyed, whole
    // The target is 14 by 6, twice the source; only its first 5 columns and 4 rows lie on the
    // surface.
    s->StretchDraw(Rect(w - 5, 1, w + 9, 7), src->ClientRect(), src.surface.get(), true);
  }
  for (int y = 0; y < h; ++y) {
    // Compares the pixel bytes of each row and leaves the slack out, since the packed surface has
    // none.
    EXPECT_EQ(std::memcmp(padded->ScanLine(y), packed.ScanLine(y), row), 0) << "row " << y;
  }
}

}  // namespace
}  // namespace tarvel
