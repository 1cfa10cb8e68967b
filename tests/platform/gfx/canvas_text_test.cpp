// Text on a surface's canvas: measures, alignment in a rectangle, clipping, background
// modes, styles, turned text, face lookup and one-colour rendering.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/path.h"
#include "platform/fonts/font_library.h"
#include "platform/gfx/canvas.h"
#include "surface_test_util.h"

namespace tarvel {
namespace {

using test::CountValue;
using test::DistinctValues;
using test::InkBounds;
using test::TestSurface;

// White as stored in a 32-bit surface, with the top byte zero. InkBounds takes it as the
// background, so whatever differs from it counts as ink.
constexpr uint32_t kWhite32 = 0x00FFFFFF;

class CanvasText : public testing::Test {
 protected:
  // A white 32-bit surface whose canvas writes black 16-pixel Arial without background.
  TestSurface Make(int width, int height, int bits = 32) {
    // ColorMatch gives the pixel value for the surface's own depth, so the same setup serves 16
    // and 32 bits. The font and background mode belong to this surface's canvas, so each test can
    // change them without touching another surface.
    TestSurface s(bits, width, height);
    s->Fill(s->ColorMatch(clWhite));
    TCanvas& c = s->Canvas();
    c.Font().Name = "Arial";
    c.Font().Height = -16;
    c.Font().Color = clBlack;
    c.SetBkMode(TRANSPARENT);
    return s;
  }

  // True when both surfaces hold the same pixels.
  static bool SamePixels(TDirectDrawSurface& a, TDirectDrawSurface& b) {
    // The loops run over the size of a, so b has to be at least as large; the tests pass two
    // surfaces of equal size.
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
      }
    }
    return true;
  }
};

TEST_F(CanvasText, HeightsFollowTheFontHeight) {
  TestSurface s = Make(10, 10);
  TCanvas& c = s->Canvas();
  // A negative font height asks for the height of the characters, and the cell comes out somewhat
  // taller. The result is held to a range because the extra depends on the face that is installed.
  const int characterHeight = c.TextHeight("W");
  EXPECT_GE(characterHeight, 16);  // the cell adds the internal leading
  EXPECT_LE(characterHeight, 20);
  c.Font().Height = 20;  // positive: the cell height itself
  EXPECT_EQ(c.TextHeight("W"), 20);
  EXPECT_EQ(c.TextExtent("").cx, 0);
  EXPECT_GT(c.TextWidth("WWW"), c.TextWidth("iii"));
  // Widths simply add up, with no kerning between the letters. Placing text by the sum of its
  // parts relies on this.
  EXPECT_EQ(c.TextWidth("ab") , c.TextWidth("a") + c.TextWidth("b"));
}

TEST_F(CanvasText, AccentsAndDescendersStayInsideTheCell) {
  for (const char* face : {"Arial", "MS Sans Serif", "Times New Roman"}) {
    for (int height : {-11, -13, -16, -24}) {
      TestSurface s = Make(300, 80);
      TCanvas& c = s->Canvas();
      c.Font().Name = face;
      c.Font().Height = height;
      // The accented capitals reach highest, and "gjpy|" reaches lowest, so together they test
      // both edges of the cell.
      const std::string text = "\xD8\x8A\xC8\xC1\xCE gjpy|";  // capitals with carons and accents
      // The text starts 20 pixels down, so ink that rose above the cell would still be on the
      // surface and be found, not lost at the top edge.
      c.TextOut(0, 20, text);
      const TRect ink = InkBounds(*s, kWhite32);
      EXPECT_GE(ink.Top, 20) << face << " " << height;
      EXPECT_LE(ink.Bottom, 20 + c.TextHeight(text)) << face << " " << height;
    }
  }
}

TEST(FontSize, TwelvePointsIsSixteenPixels) {
  TFont f;
  // At 96 dots per inch, 12 points are 12 * 96 / 72 = 16 pixels, stored as a negative height. The
  // other way, 11 pixels are 11 * 72 / 96 = 8.25 points, which Size gives as 8.
  f.SetSize(12);
  EXPECT_EQ(f.Height, -16);
  f.Height = -11;
  EXPECT_EQ(f.Size(), 8);
  f.Height = -16;
  EXPECT_EQ(f.Size(), 12);
}

TEST_F(CanvasText, GlyphsHaveNoSmoothedEdges) {
  for (int bits : {16, 32}) {
    for (int height : {-9, -11, -16, -23}) {
      TestSurface s = Make(240, 40, bits);
      s->Canvas().Font().Height = height;
      s->Canvas().Font().Style = fsItalic;
      s->Canvas().DrawText("Quillon & the fire, 1250", s->ClientRect(), DT_LEFT);
      // The set must match exactly: smoothing would add values between the two colours, and text
      // that was not drawn would leave white alone.
      const std::set<uint32_t> expected{s->ColorMatch(clWhite), s->ColorMatch(clBlack)};
      EXPECT_EQ(DistinctValues(*s), expected) << bits << " bits, height " << height;
    }
  }
}

TEST_F(CanvasText, DrawTextPlacesTheLineByItsAlignment) {
  const TRect box = Rect(10, 4, 190, 36);
  const std::string text = "Tarvel";
  struct Case {
    unsigned format;
    const char* name;
  };
  for (const Case& c : {Case{DT_LEFT, "left"}, Case{DT_CENTER, "center"}, Case{DT_RIGHT, "right"}}) {
    TestSurface drawn = Make(200, 40);
    drawn->Canvas().DrawText(text, box, c.format);
    TestSurface expected = Make(200, 40);
    const int w = expected->Canvas().TextWidth(text);
    // The expected left edge is worked out by hand from the measured width. For a text 47 pixels
    // wide in the 180-pixel box, centring gives 10 + 133 / 2 = 76 with the half pixel dropped, and
    // right alignment gives 190 - 47 = 143.
    const int x = c.format == DT_LEFT ? box.Left : c.format == DT_CENTER ? box.Left + (box.Width() - w) / 2 : box.Right - w;
    expected->Canvas().TextOut(x, box.Top, text);
    EXPECT_TRUE(SamePixels(*drawn, *expected)) << c.name;
    const TRect ink = InkBounds(*drawn, kWhite32);
    // Two blank surfaces would also be equal, so the comparison above counts only if there is ink.
    EXPECT_FALSE(ink.IsEmpty()) << c.name;
    EXPECT_GE(ink.Left, box.Left) << c.name;
    EXPECT_LE(ink.Right, box.Right) << c.name;
  }
}

TEST_F(CanvasText, DrawTextCutsAtTheRectangleUnlessNoClip) {
  const TRect narrow = Rect(10, 5, 40, 30);
  TestSurface cut = Make(200, 40);
  cut->Canvas().DrawText("A caption much wider than its box", narrow, DT_LEFT);
  // The box is 30 pixels wide, far too narrow for the caption, so ink beyond column 40 would mean
  // the rectangle did not clip.
  const TRect ink = InkBounds(*cut, kWhite32);
  EXPECT_GE(ink.Left, narrow.Left);
  EXPECT_LE(ink.Right, narrow.Right);
  EXPECT_GE(ink.Top, narrow.Top);
  EXPECT_LE(ink.Bottom, narrow.Bottom);

  TestSurface whole = Make(200, 40);
  whole->Canvas().DrawText("A caption much wider than its box", narrow, DT_LEFT | DT_NOCLIP);
  EXPECT_GT(InkBounds(*whole, kWhite32).Right, 100);
}

TEST_F(CanvasText, ClipRegionLimitsTextUntilRelease) {
  TestSurface s = Make(200, 40);
  TCanvas& c = s->Canvas();
  // Setting a clip also leaves the canvas held, and that lasts until Release.
  c.SetClipRect(Rect(0, 0, 30, 40));
  c.TextOut(5, 5, "Windows and panels");
  EXPECT_LE(InkBounds(*s, kWhite32).Right, 30);
  EXPECT_TRUE(c.Held());
  // Release does more than end the hold: it drops the clip rectangle and puts the background mode
  // back to OPAQUE.
  c.Release();
  EXPECT_FALSE(c.Held());
  EXPECT_FALSE(c.ClipRect().has_value());
  EXPECT_EQ(c.BkMode(), OPAQUE);
  // Needed again after Release, or the second text would be written with a filled background and
  // its cell could count as ink.
  c.SetBkMode(TRANSPARENT);
  c.TextOut(5, 5, "Windows and panels");
  EXPECT_GT(InkBounds(*s, kWhite32).Right, 60);
}

TEST_F(CanvasText, OpaqueBackgroundFillsTheTextCell) {
  TestSurface s = Make(100, 40);
  TCanvas& c = s->Canvas();
  c.SetBkMode(OPAQUE);
  // The brush, not the font, supplies the colour behind opaque text.
  c.Brush().Color = clYellow;
  c.TextOut(10, 5, "Hi");
  const TRect cell = Bounds(10, 5, c.TextWidth("Hi"), c.TextHeight("Hi"));
  const int yellow = CountValue(*s, cell, s->ColorMatch(clYellow));
  const int black = CountValue(*s, cell, s->ColorMatch(clBlack));
  EXPECT_GT(yellow, 0);
  EXPECT_GT(black, 0);
  // Black and yellow together must make up the whole cell, so no white pixel is left in it and no
  // third colour appears.
  EXPECT_EQ(yellow + black, cell.Width() * cell.Height());
  EXPECT_EQ(CountValue(*s, s->ClientRect(), s->ColorMatch(clYellow)), yellow);  // nothing outside the cell
}

TEST_F(CanvasText, TransparentModeLeavesTheBackground) {
  TestSurface s = Make(100, 40);
  // The brush is set to a colour that would show, so a count of zero proves the mode kept it from
  // being used.
  s->Canvas().Brush().Color = clYellow;
  s->Canvas().TextOut(10, 5, "Hi");
  EXPECT_EQ(CountValue(*s, s->ClientRect(), s->ColorMatch(clYellow)), 0);
  EXPECT_GT(CountValue(*s, s->ClientRect(), s->ColorMatch(clBlack)), 0);
}

TEST_F(CanvasText, TurnedFontReadsUpwardsFromTheOrigin) {
  const std::string text = "Tarvel";
  TestSurface upright = Make(120, 30);
  // The upright text at the origin is the reference: its pixels are later looked up one by one in
  // the turned copy.
  upright->Canvas().TextOut(0, 0, text);
  const int w = upright->Canvas().TextWidth(text);
  const int h = upright->Canvas().TextHeight(text);

  TestSurface turned = Make(40, 140);
  TCanvas& c = turned->Canvas();
  // Starts from a copy of the current font's description, so the turned font differs from the
  // upright one in its angle alone.
  TLogFont lf = *c.Font().Handle();
  // The angle is in tenths of a degree, counter-clockwise, so 900 makes the line run straight up.
  lf.lfEscapement = 900;
  c.Font().SetHandle(CreateFontIndirect(lf));
  const int x = 10;
  // Text now grows upwards from y, so the origin lies near the bottom of the tall surface to leave
  // room for the full width.
  const int y = 130;
  c.TextOut(x, y, text);
  // Upright pixel (u, v) of the cell lands at (x + v, y - 1 - u).
  for (int v = 0; v < h; ++v) {
    for (int u = 0; u < w; ++u) {
      // The cell's first pixel (0, 0) lands at (10, 129), and moving right in the upright text
      // moves up here. White pixels are compared too, so stray ink within the cell is caught as
      // well.
      ASSERT_EQ(turned->GetPixel(x + v, y - 1 - u), upright->GetPixel(u, v)) << u << "," << v;
    }
  }
  const TRect ink = InkBounds(*turned, kWhite32);
  EXPECT_GE(ink.Left, x);
  EXPECT_LE(ink.Right, x + h);
  EXPECT_GE(ink.Top, y - w);
  EXPECT_LE(ink.Bottom, y);
}

TEST_F(CanvasText, ChangingAnAttributeDropsAGivenHandle) {
  TestSurface s = Make(10, 10);
  TFont& f = s->Canvas().Font();
  TLogFont lf = *f.Handle();
  lf.lfEscapement = 900;
  // The angle can be given only through a handle here, so it shows whether the font still uses the
  // given handle or has built one from its attributes.
  f.SetHandle(CreateFontIndirect(lf));
  EXPECT_EQ(f.Handle()->lfEscapement, 900);
  f.Color = clRed;  // colour is not part of the handle
  EXPECT_EQ(f.Handle()->lfEscapement, 900);
  // Height is part of the handle, so the given one is dropped and the next Handle call describes
  // the attributes alone: the new height and no angle. Code that turns text must therefore set its
  // handle after the other attributes.
  f.Height = -20;
  EXPECT_EQ(f.Handle()->lfEscapement, 0);
  EXPECT_EQ(f.Handle()->lfHeight, -20);
}

TEST_F(CanvasText, UnderlineAndStrikeOutRunTheWidthOfTheText) {
  for (TFontStyles style : {TFontStyles{fsUnderline}, TFontStyles{fsStrikeOut}}) {
    TestSurface plain = Make(120, 30);
    // The gaps between the letters matter: without a line, no row of this text can be black over
    // its full width.
    plain->Canvas().TextOut(5, 5, "o o o");
    TestSurface styled = Make(120, 30);
    styled->Canvas().Font().Style = style;
    styled->Canvas().TextOut(5, 5, "o o o");
    const int w = styled->Canvas().TextWidth("o o o");
    // Some row of the cell is black from one end of the text to the other, through the gaps.
    bool fullRow = false;
    for (int y = 5; y < 5 + styled->Canvas().TextHeight("o"); ++y) {
      // The value 0 is black on a 32-bit surface. A row counts if all w pixels are black in the
      // styled text but not in the plain one, which proves that the style drew the line and not
      // the letters.
      if (CountValue(*styled, Rect(5, y, 5 + w, y + 1), 0) == w && CountValue(*plain, Rect(5, y, 5 + w, y + 1), 0) < w) {
        fullRow = true;
      }
    }
    EXPECT_TRUE(fullRow) << int(style);
  }
}

TEST(RemovePrefix, AmpersandMarksTheNextCharacter) {
  // The last column is the marked character's index in the shown text, or -1 for none. In "&&&Go"
  // the first two give a plain "&" and the third marks the "G" at index 1. In "A&b&c" both signs
  // are removed but the first mark stands. A sign at the very end disappears and marks nothing.
  const struct {
    const char* text;
    const char* shown;
    int marked;
  } cases[] = {
      {"&Next", "Next", 0}, {"Ba&ck", "Back", 2}, {"R&&D", "R&D", -1}, {"&&&Go", "&Go", 1},
      {"End&", "End", -1},  {"", "", -1},         {"A&b&c", "Abc", 1},
  };
  for (const auto& c : cases) {
    // Preset to a value no case expects, so a call that left it unwritten would fail even where
    // the answer is -1.
    int marked = 99;
    EXPECT_EQ(RemovePrefix(c.text, &marked), c.shown) << c.text;
    EXPECT_EQ(marked, c.marked) << c.text;
  }
}

TEST_F(CanvasText, MarkedLetterIsUnderlinedAndTheAmpersandNotShown) {
  const TRect r = Rect(0, 0, 120, 30);
  TestSurface plain = Make(120, 30);
  plain->Canvas().DrawText("Next", r, DT_CENTER);
  TestSurface marked = Make(120, 30);
  marked->Canvas().DrawText("&Next", r, DT_CENTER);
  TestSurface literal = Make(120, 30);
  // With DT_NOPREFIX the sign is an ordinary character, so this text is also wider than the
  // others.
  literal->Canvas().DrawText("&Next", r, DT_CENTER | DT_NOPREFIX);
  TestSurface doubled = Make(120, 30);
  doubled->Canvas().DrawText("R&&D", r, DT_CENTER);
  TestSurface single = Make(120, 30);
  single->Canvas().DrawText("R&D", r, DT_CENTER | DT_NOPREFIX);
  // The underline adds ink below the "N" only: the rest of the text is where it was.
  const int left = (120 - plain->Canvas().TextWidth("Next")) / 2;
  const int n = plain->Canvas().TextWidth("N");
  // The strip under the "N" spans the full height, so the test does not depend on the row in which
  // the underline falls.
  EXPECT_GT(CountValue(*marked, Rect(left, 0, left + n, 30), 0), CountValue(*plain, Rect(left, 0, left + n, 30), 0));
  // Equal counts to the right show that the centring used the width without the ampersand and that
  // the line ends with its letter.
  EXPECT_EQ(CountValue(*marked, Rect(left + n, 0, 120, 30), 0), CountValue(*plain, Rect(left + n, 0, 120, 30), 0));
  EXPECT_EQ(CountValue(*marked, Rect(0, 0, left, 30), 0), 0);
  EXPECT_FALSE(SamePixels(*literal, *plain));  // the '&' is drawn as it is
  EXPECT_TRUE(SamePixels(*doubled, *single));
}

TEST_F(CanvasText, BoldDrawsHeavierStrokes) {
  TestSurface regular = Make(200, 30);
  regular->Canvas().TextOut(0, 0, "Heavy strokes");
  TestSurface bold = Make(200, 30);
  bold->Canvas().Font().Style = fsBold;
  bold->Canvas().TextOut(0, 0, "Heavy strokes");
  // Asks for over a quarter more ink, so a stray pixel or two cannot pass for bold.
  EXPECT_GT(CountValue(*bold, bold->ClientRect(), 0), CountValue(*regular, regular->ClientRect(), 0) * 5 / 4);
}

TEST_F(CanvasText, LineBreaksStartNewLines) {
  TestSurface s = Make(100, 60);
  const int h = s->Canvas().TextHeight("W");
  // DrawText returns the height of the text it laid out. Carriage return and line feed together
  // make one break, so the result is two lines and not three.
  EXPECT_EQ(s->Canvas().DrawText("One\r\nTwo", s->ClientRect(), DT_LEFT), 2 * h);
  const TRect ink = InkBounds(*s, kWhite32);
  EXPECT_GT(ink.Bottom, h);
  // With DT_SINGLELINE the same text stays on one line and the break no longer adds height.
  EXPECT_EQ(s->Canvas().DrawText("One\r\nTwo", s->ClientRect(), DT_LEFT | DT_SINGLELINE), h);
}

TEST_F(CanvasText, WordBreakWrapsAtSpacesToFitTheWidth) {
  TestSurface s = Make(300, 100);
  TCanvas& c = s->Canvas();
  const int h = c.TextHeight("W");
  // Just wide enough for "alpha beta", with one pixel to spare, so "gamma" has to move to a second
  // line.
  const TRect box = Rect(0, 0, c.TextWidth("alpha beta") + 1, 100);
  EXPECT_EQ(c.DrawText("alpha beta gamma", box, DT_LEFT | DT_WORDBREAK | DT_CALCRECT), 2 * h);
  EXPECT_EQ(c.DrawText("alpha beta gamma", box, DT_LEFT), h);
  // There is no space to break at, so the word stays whole and runs over the width instead of
  // being split into several lines.
  EXPECT_EQ(c.DrawText("unbreakablewordwiderthanthebox", Rect(0, 0, 20, 100), DT_LEFT | DT_WORDBREAK), h);
}

TEST_F(CanvasText, Windows1250BytesFindTheirLetters) {
  TestSurface plain = Make(40, 30);
  plain->Canvas().TextOut(5, 2, "S");
  TestSurface caron = Make(40, 30);
  caron->Canvas().TextOut(5, 2, "\x8A");  // S with caron
  const TRect s = InkBounds(*plain, kWhite32);
  const TRect c = InkBounds(*caron, kWhite32);
  ASSERT_FALSE(c.IsEmpty());
  // Both letters stand on the same line, so the accent must show as extra height at the top alone.
  // A wrong or missing glyph would be likely to fail here or in the width check.
  EXPECT_EQ(c.Bottom, s.Bottom);
  EXPECT_LT(c.Top, s.Top);  // the caron stands above the letter
  EXPECT_EQ(plain->Canvas().TextWidth("S"), caron->Canvas().TextWidth("\x8A"));
}

TEST_F(CanvasText, UnknownFaceFallsBackToAnotherFace) {
  TestSurface s = Make(100, 30);
  // An unknown name is not an error: the text is still drawn, in whatever face the lookup settles
  // on.
  s->Canvas().Font().Name = "No Such Face Anywhere";
  s->Canvas().TextOut(2, 2, "Still drawn");
  EXPECT_FALSE(InkBounds(*s, kWhite32).IsEmpty());
}

TEST(FontLookup, WindowsNamesResolveToInstalledFaces) {
  TFontLibrary& fonts = TFontLibrary::Instance();
  // Arial is expected to be served by Liberation Sans, which therefore must be installed, with
  // separate files for bold and italic.
  EXPECT_NE(fonts.ResolvedFile("Arial", false, false).find("LiberationSans-Regular"), std::string::npos);
  EXPECT_NE(fonts.ResolvedFile("Arial", true, false).find("LiberationSans-Bold"), std::string::npos);
  EXPECT_NE(fonts.ResolvedFile("Arial", false, true).find("LiberationSans-Italic"), std::string::npos);
  // The empty name counts as unknown too, and each of these must still lead to some file.
  for (const char* name : {"MS Sans Serif", "Tahoma", "", "No Such Face Anywhere"}) {
    EXPECT_FALSE(fonts.ResolvedFile(name, false, false).empty()) << name;
  }
}

// A copy of an installed face renamed to a family nobody has (to has the length of
// "DejaVu Sans Mono"), written to path; false when the face is not installed.
bool WriteRenamedFont(const std::string& to, const std::string& path) {
  const std::string from = "DejaVu Sans Mono";
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened also ends up here, as no bytes. The lengths must agree because
  // the tables in a font are found by their offsets, and a longer or shorter name would shift all
  // that follows.
  if (bytes.empty() || to.size() != from.size()) return false;
  auto replaceAll = [&](const std::string& a, const std::string& b) {
    // The search goes on behind the inserted text, so a replacement that contained the searched
    // name would not be replaced again.
    for (size_t p = bytes.find(a); p != std::string::npos; p = bytes.find(a, p + b.size())) bytes.replace(p, a.size(), b);
  };
  // Puts a zero byte before each character, which is big-endian UTF-16 for plain ASCII names.
  auto utf16 = [](const std::string& s) {
    std::string out;
    for (char ch : s) {
      out += '\0';
      out += ch;
    }
    return out;
  };
  replaceAll(from, to);
  // Font files can hold their names both as single bytes and as UTF-16, so both forms are replaced
  // and neither lookup finds the old family.
  replaceAll(utf16(from), utf16(to));
  // The temporary stream is closed at the end of the statement, so the file is complete when the
  // function returns.
  std::ofstream(path, std::ios::binary) << bytes;
  return true;
}

TEST(AddFontResource, AddedFileIsFoundByItsFamilyName) {
  const std::string path = testing::TempDir() + "tarvel_test_mono.ttf";
  if (!WriteRenamedFont("Tarvel Test Mono", path)) GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  TFontLibrary& fonts = TFontLibrary::Instance();
  // Before the file is added, the name leads elsewhere. This shows that the later match comes from
  // adding it.
  EXPECT_NE(fonts.ResolvedFile("Tarvel Test Mono", false, false), path);
  EXPECT_EQ(AddFontResourceA(path), 1);
  EXPECT_EQ(fonts.ResolvedFile("Tarvel Test Mono", false, false), path);
  std::filesystem::remove(path);
}

TEST(AddFontResource, SystemNamesAreFoundBesideTheProgram) {
  const std::string root = testing::TempDir() + "tarvel_font_root";
  std::filesystem::create_directories(root + "/data");
  // The file is stored in lower case and asked for below in upper case with a backslash, so it is
  // found only if the name is resolved against the program folder.
  const std::string path = root + "/data/amherst.ttf";
  if (!WriteRenamedFont("Tarvel Data Face", path)) GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  const std::string oldFolder = ProgramFolder();
  SetProgramFolder(root);
  EXPECT_EQ(AddFontResourceA("DATA\\AMHERST.TTF"), 1);
  // Put back before the lookup, which shows that the library keeps the full path and no longer
  // needs the program folder to find the face.
  SetProgramFolder(oldFolder);
  EXPECT_EQ(TFontLibrary::Instance().ResolvedFile("Tarvel Data Face", false, false), path);
  std::filesystem::remove_all(root);
}

TEST(AddFontResource, NonFontsAddNothing) {
  // The name ends like a font's but the content is plain text, so the answer has to come from
  // reading the file. A missing file gives the same 0 and no exception.
  const std::string path = testing::TempDir() + "tarvel_not_a_font.ttf";
  std::ofstream(path) << "this is no font";
  EXPECT_EQ(AddFontResourceA(path), 0);
  EXPECT_EQ(AddFontResourceA(testing::TempDir() + "missing_font.ttf"), 0);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace tarvel
