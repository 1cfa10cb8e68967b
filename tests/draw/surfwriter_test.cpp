/*
 * Checks how the text writer measures, aligns, clips, stacks and turns text, by looking at the ink
 * it leaves. Installed fonts differ between machines, so expected positions are mostly built from
 * the writer's own TextHeight and TextWidth, or two drawings are compared; tests that need exact
 * sizes search for a fitting font and skip without one. The writer works on the surface set in its
 * Surface field. A surface's canvas can stay held between calls, and its clip region with it, so
 * the order of the draws matters.
 */
#include "draw/surfwriter.h"

#include <gtest/gtest.h>

#include "pixels.h"

namespace tarvel {
namespace {

using test::CountInk;
using test::InkBounds;
using test::InkMap;
using test::Is;
using test::MakeSurface;

class SurfWriterTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    writer.Font.Name = "Arial";
    // A negative height asks for the character height without the internal leading, as usual for
    // Windows fonts.
    writer.Font.Height = -16;
    writer.Font.Color = clWhite;
  }
  std::unique_ptr<TDirectDrawSurface> Surface(int w, int h) { return MakeSurface(GetParam(), w, h, clBlack); }

  TSurfWriter writer;
};

// Sets the writer's font to an installed face, height and weight whose "W" is `height` high and,
// unless `iWidth` is 0, whose "I" is `iWidth` wide. False when none measures so.
bool FindFontMeasuring(TSurfWriter& writer, int height, int iWidth) {
  // Measuring needs writer.Surface to be set first; without one TextHeight is 0. On success the
  // writer keeps the matching font, on failure the last one tried, so the caller should skip its
  // test then.
  for (const char* face : {"Arial", "Liberation Serif", "DejaVu Sans", "Verdana"}) {
    for (TFontStyles style : {TFontStyles{0}, TFontStyles{fsBold}}) {
      for (int h = -8; h >= -24; --h) {
        writer.Font.Name = face;
        writer.Font.Style = style;
        writer.Font.Height = h;
        if (writer.TextHeight() == height && (iWidth == 0 || writer.TextWidth("I") == iWidth)) return true;
      }
    }
  }
  return false;
}

INSTANTIATE_TEST_SUITE_P(Depths, SurfWriterTest, ::testing::Values(32, 16),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

TEST(SurfWriterShared, OneWriterWithItsDefaults) {
  EXPECT_EQ(&SurfWriter(), &SurfWriter());
  TSurfWriter fresh;
  EXPECT_EQ(fresh.Surface, nullptr);
  EXPECT_TRUE(fresh.Transparent);
}

TEST(SurfWriterNoSurface, MeasuresZeroAndDrawsNothing) {
  TSurfWriter writer;
  EXPECT_EQ(writer.TextHeight(), 0);
  EXPECT_EQ(writer.TextWidth("Wide"), 0);
  // Text height and margin are both 0 here, so the line shrinks to the middle: (0 + 30 - 0) / 2 =
  // 15 for top and bottom.
  EXPECT_EQ(writer.TextLineRect(Rect(0, 0, 100, 30)), Rect(0, 15, 100, 15));
  writer.DrawTextIn(Rect(0, 0, 10, 10), "A", DT_LEFT);
  writer.DrawTextColumn(Rect(0, 0, 10, 10), "AB", DT_LEFT);
  writer.DrawTextRotated(Rect(0, 10, 10, 0), "AB", taCenter);
}

TEST_P(SurfWriterTest, MeasuresOnTheGivenOrTheSetSurface) {
  auto s = Surface(8, 8);
  const int h = writer.TextHeight(s.get());
  EXPECT_GT(h, 10);
  EXPECT_LT(h, 30);
  // Comparing two strings avoids fixing a width that depends on the installed font.
  EXPECT_GT(writer.TextWidth(s.get(), "WW"), writer.TextWidth(s.get(), "W"));
  writer.Surface = s.get();
  EXPECT_EQ(writer.TextHeight(), h);
  // Measuring alone leaves the canvas given back.
  EXPECT_FALSE(s->Canvas().Held());
}

TEST_P(SurfWriterTest, LineRectIsCentredWithAnIMargin) {
  auto s = Surface(8, 8);
  writer.Surface = s.get();
  const int h = writer.TextHeight();
  const int i = writer.TextWidth("I");
  ASSERT_GT(i, 0);
  // The second rectangle is lower than the text, so the line sticks out above and below. The third
  // has a negative sum, where truncation and rounding down differ: for h = 18, -59 / 2 must give
  // -29, not -30.
  const struct {
    TRect r;
    int top;  // (Top + Bottom - h) / 2, truncated towards zero
  } cases[] = {{Rect(0, 0, 100, 30), (30 - h) / 2},
               {Rect(10, 5, 60, 6), (11 - h) / 2},
               {Rect(-50, -41, 0, 0), -((41 + h) / 2)}};
  for (const auto& c : cases) {
    EXPECT_EQ(writer.TextLineRect(c.r), Rect(c.r.Left + i, c.top, c.r.Right - i, c.top + h));
  }
}

TEST_P(SurfWriterTest, LineRectOfACaptionFont) {
  // With "W" 16 high and "I" 4 wide, the caption of a 30 pixel high control sits in rows 7 to
  // 22 with a 4 pixel margin.
  auto s = Surface(8, 8);
  writer.Surface = s.get();
  if (!FindFontMeasuring(writer, 16, 4)) GTEST_SKIP() << "no installed face measures W 16 high and I 4 wide";
  EXPECT_EQ(writer.TextLineRect(Rect(0, 0, 100, 30)), Rect(4, 7, 96, 23));
}

TEST_P(SurfWriterTest, AlignmentPlacesTheTextInItsRectangle) {
  const TRect r = Rect(10, 4, 110, 30);
  TRect ink[3];
  const unsigned formats[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  for (int k = 0; k < 3; ++k) {
    // A new surface for each format keeps the ink of the three drawings apart.
    auto s = Surface(120, 34);
    writer.Surface = s.get();
    writer.DrawTextIn(r, "Wave", formats[k]);
    ink[k] = InkBounds(*s, clBlack);
    ASSERT_FALSE(ink[k].IsEmpty());
    EXPECT_TRUE(ink[k].Left >= r.Left && ink[k].Right <= r.Right && ink[k].Top >= r.Top) << k;
  }
  auto s = Surface(8, 8);
  const int room = r.Width() - writer.TextWidth(s.get(), "Wave");
  // The same word is compared with itself, so the blank space beside its glyphs cancels out and
  // the ink moves by the full spare width, or by half of it when centred.
  EXPECT_EQ(ink[2].Left - ink[0].Left, room);
  EXPECT_EQ(ink[1].Left - ink[0].Left, room / 2);
  EXPECT_EQ(ink[1].Top, ink[0].Top);
}

TEST_P(SurfWriterTest, ClipRegionStaysUntilTheCanvasIsReleased) {
  auto s = Surface(120, 30);
  writer.Surface = s.get();
  const TRect clip = Rect(0, 0, 20, 30);
  // The final false keeps the canvas held after the draw, and the clip region with it. The six
  // letters are wider than the 20 pixel clip.
  writer.DrawTextIn(Rect(0, 0, 120, 30), "WWWWWW", DT_LEFT, clip, false);
  EXPECT_TRUE(s->Canvas().Held());
  TRect ink = InkBounds(*s, clBlack);
  EXPECT_EQ(ink.Left, 0);
  EXPECT_LE(ink.Right, 20);
  // Still clipped: the region stays on the held canvas.
  writer.DrawTextIn(Rect(40, 0, 120, 30), "WWWW", DT_LEFT, std::nullopt, true);
  EXPECT_LE(InkBounds(*s, clBlack).Right, 20);
  EXPECT_FALSE(s->Canvas().Held());
  // Released: the next text is not clipped any more.
  writer.DrawTextIn(Rect(40, 0, 120, 30), "WWWW", DT_LEFT);
  // Ink to the right of column 40 can come from this draw alone, since the clip kept the earlier
  // ones within 20.
  EXPECT_GT(InkBounds(*s, clBlack).Right, 40);
}

TEST_P(SurfWriterTest, TransparentKeepsTheBackground) {
  auto s = Surface(60, 30);
  // The surface is black and the text white, so yellow pixels can come from nothing but the brush.
  s->Canvas().Brush().Color = clYellow;
  writer.Surface = s.get();
  writer.DrawTextIn(Rect(0, 0, 60, 30), "Wa", DT_LEFT);
  EXPECT_EQ(CountInk(*s, clYellow), 0);  // no glyph cell was filled with the (yellow) brush

  auto o = Surface(60, 30);
  o->Canvas().Brush().Color = clYellow;
  writer.Transparent = false;
  writer.Surface = o.get();
  writer.DrawTextIn(Rect(0, 0, 60, 30), "Wa", DT_LEFT);
  EXPECT_GT(CountInk(*o, clYellow), 0);  // the canvas's own opaque mode fills the text cell
}

TEST_P(SurfWriterTest, ColumnStacksOneCharacterPerCell) {
  // With a text height of 16 the three letters take the cells at Top, Top + 17 and Top + 34.
  const TRect r = Rect(2, 3, 30, 100);
  auto column = Surface(32, 100);
  writer.Surface = column.get();
  if (!FindFontMeasuring(writer, 16, 0)) GTEST_SKIP() << "no installed face measures W 16 high";
  writer.DrawTextColumn(r, "WIW", DT_CENTER);

  auto singles = Surface(32, 100);
  writer.Surface = singles.get();
  // Each cell is one pixel higher than the text, so the tops are 3, 3 + 17 = 20 and 20 + 17 = 37.
  writer.DrawTextIn(Rect(2, 3, 30, 20), "W", DT_CENTER);
  writer.DrawTextIn(Rect(2, 20, 30, 37), "I", DT_CENTER);
  writer.DrawTextIn(Rect(2, 37, 30, 54), "W", DT_CENTER);
  // Two blank maps would also be equal, so this makes sure that something was drawn.
  EXPECT_GT(CountInk(*column, clWhite), 0);
  EXPECT_EQ(InkMap(*column, clWhite), InkMap(*singles, clWhite));
  // Ink below row 37 shows that the third letter was reached.
  EXPECT_GT(InkBounds(*column, clBlack).Bottom, 37);
}

TEST_P(SurfWriterTest, RotatedTextRunsUpwardsBesideItsX) {
  // The strip's lower edge is Top: the text runs upwards from row 90.
  const TRect r = Rect(10, 90, 70, 0);
  TRect ink[3];
  const TAlignment alignments[3] = {taLeftJustify, taCenter, taRightJustify};
  int h = 0;
  for (int k = 0; k < 3; ++k) {
    auto s = Surface(80, 100);
    writer.Surface = s.get();
    h = writer.TextHeight();
    writer.DrawTextRotated(r, "Wave", alignments[k]);
    ink[k] = InkBounds(*s, clBlack);
    ASSERT_FALSE(ink[k].IsEmpty()) << k;
    // The text starts at Top and runs upwards, so its ink ends there, with one pixel of tolerance.
    EXPECT_LE(ink[k].Bottom, r.Top + 1) << k;
    EXPECT_GT(ink[k].Height(), ink[k].Width()) << k;  // turned: taller than wide
  }
  EXPECT_GE(ink[0].Left, r.Left);
  EXPECT_LE(ink[0].Right, r.Left + h);
  // Turned text is a strip h wide. For h = 18 it starts at x = 10 when left aligned, at (10 + 70 -
  // 18) / 2 = 31 when centred and at 70 - 18 = 52 when right aligned.
  EXPECT_EQ(ink[2].Left - ink[0].Left, r.Right - h - r.Left);
  EXPECT_EQ(ink[1].Left - ink[0].Left, (r.Left + r.Right - h) / 2 - r.Left);
}

TEST_P(SurfWriterTest, RotatedTextWithAnUnknownAlignmentDrawsNothing) {
  auto s = Surface(80, 100);
  writer.Surface = s.get();
  // 7 is none of the three alignments. The call must also give the canvas back, not just skip the
  // drawing.
  writer.DrawTextRotated(Rect(10, 90, 70, 0), "Wave", static_cast<TAlignment>(7));
  EXPECT_TRUE(InkBounds(*s, clBlack).IsEmpty());
  EXPECT_FALSE(s->Canvas().Held());
}

TEST_P(SurfWriterTest, CanvasKeepsTheTurnedFontUntilTheNextOperation) {
  auto s = Surface(80, 100);
  writer.Surface = s.get();
  writer.DrawTextRotated(Rect(10, 90, 70, 0), "Wave", taLeftJustify);
  // Escapement is counted in tenths of a degree, so 90 degrees is 900.
  EXPECT_EQ(s->Canvas().Font().Handle()->lfEscapement, 900);
  writer.DrawTextIn(Rect(0, 0, 80, 20), "W", DT_LEFT);
  // The writer's own font has to replace the turned one here, or level text would come out turned
  // as well.
  EXPECT_EQ(s->Canvas().Font().Handle()->lfEscapement, 0);
}

TEST(CreateRotatedFont, CopiesTheFontTurned) {
  TFont font;
  font.Name = "Liberation Serif";
  font.Height = -21;
  font.Style = fsBold | fsUnderline;
  font.Pitch = TFontPitch::fpVariable;
  HFONT handle = CreateRotatedFont(font, 90);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->lfHeight, -21);
  EXPECT_EQ(handle->lfWidth, 0);
  EXPECT_EQ(handle->lfEscapement, 900);
  // The angle goes into the escapement alone; the orientation stays 0.
  EXPECT_EQ(handle->lfOrientation, 0);
  EXPECT_EQ(handle->lfWeight, FW_BOLD);
  EXPECT_FALSE(handle->lfItalic);
  EXPECT_TRUE(handle->lfUnderline);
  EXPECT_FALSE(handle->lfStrikeOut);
  EXPECT_EQ(handle->lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(handle->lfFaceName, "Liberation Serif");
  EXPECT_EQ(handle->lfPitchAndFamily, VARIABLE_PITCH);

  // The same font object is reused with bold and underline removed, so the normal weight below
  // shows that each handle is built from the current style.
  font.Style = fsItalic | fsStrikeOut;
  const struct {
    TFontPitch pitch;
    int expected;
  } pitches[] = {{TFontPitch::fpFixed, FIXED_PITCH}, {TFontPitch::fpDefault, DEFAULT_PITCH}};
  for (const auto& p : pitches) {
    font.Pitch = p.pitch;
    handle = CreateRotatedFont(font, -45);
    EXPECT_EQ(handle->lfPitchAndFamily, p.expected);
    EXPECT_EQ(handle->lfEscapement, -450);
    EXPECT_EQ(handle->lfWeight, FW_NORMAL);
    EXPECT_TRUE(handle->lfItalic);
    EXPECT_TRUE(handle->lfStrikeOut);
  }
}

}  // namespace
}  // namespace tarvel
