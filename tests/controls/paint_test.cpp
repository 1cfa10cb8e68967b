// What the controls put on the display surface, as pixels at computed coordinates, in both
// colour depths the display runs at.
#include <gtest/gtest.h>

#include <functional>

#include "controls/text_meter.h"
#include "controls/vbutton.h"
#include "controls/vcheckbox.h"
#include "controls/vpanel.h"
#include "controls/vsurf_drawer.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "draw/surfwriter.h"
#include "toolkit_fixture.h"

namespace tarvel {
namespace {

// Paints controls and compares single pixels or whole snapshots with positions worked out from
// bounds and frame widths. Tests place controls in a frameless window that covers the display, set
// properties, call PaintAll and read the surface back. Expected colours pass through Shown, so one
// set of numbers serves both colour depths. Hovering is set up with a mouse-enter message and
// pressing with the backend's key state, which the next paint picks up. Tests that paint twice
// look at caches: a later frame must show the same picture, or follow a change made in between.
constexpr TColor kLight = 0x00A0B0C0;
constexpr TColor kBorder = 0x00204060;
constexpr TColor kFace = 0x00E0D0C0;

// The test parameter is the colour depth in bits, passed to StartDisplay; the instantiations at
// the end give 32 and 16.
class PaintTest : public ToolkitTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    StartDisplay(GetParam());
    // A frameless window without a strip over the whole display: client = display coordinates.
    win = host->AddWindow("WIN_PLAIN");
    win->StoreBounds(0, 0, 800, 600);
    win->SetBorder(bsNone);
    win->SetBevelOuter(bvNone);
    // Border, bevel and strip all have to go. With the defaults, the client area would start 6
    // columns in and 6 + 25 + 3 = 34 rows down, and every coordinate below would be off.
    win->Tile()->SetVisible(false);
    win->SetColor(clWhite);
  }
  template <class T>
  T* Add(const std::string& name, int left, int top, int width, int height) {
    T* control = host->AddControl<T>(win, name);
    control->StoreBounds(left, top, width, height);
    // Linking comes after the control is placed. Tests that go straight to host for a window or
    // control call Link themselves before painting.
    host->Link();
    return control;
  }
  // A control at (10, 10), 100 x 50, with the default frame in distinct colours.
  template <class T>
  T* Framed(const std::string& name) {
    // The default frame takes 3 for the bevel and 3 for the border on each side, so the client
    // area is (16, 16)-(104, 54), with the right and bottom edges exclusive.
    T* c = Add<T>(name, 10, 10, 100, 50);
    c->SetBevelOuterColor(kLight);
    c->SetBorderColor(kBorder);
    c->SetColor(kFace);
    return c;
  }
  TVForm* win = nullptr;
};

TEST_P(PaintTest, DefaultFrameIsARaisedBevelThenABorderAroundTheClientArea) {
  Framed<TVGraphControl>("Ctl");
  PaintAll();
  const TColor light = Shown(kLight), dark = Shown(DarkenColor(kLight, 40));
  // Outer bevel: rings 0-2, light top and left, dark right and bottom (owning both corners).
  EXPECT_EQ(Pixel(10, 10), light);
  EXPECT_EQ(Pixel(12, 30), light);
  EXPECT_EQ(Pixel(60, 12), light);
  // Column 109 is the last one, since 10 + 100 is already outside. This corner belongs to the top
  // and the right edge alike, and the dark right side wins.
  EXPECT_EQ(Pixel(109, 10), dark);
  EXPECT_EQ(Pixel(10, 59), dark);
  EXPECT_EQ(Pixel(107, 30), dark);
  // Border: rings 3-5 on every side.
  EXPECT_EQ(Pixel(13, 13), Shown(kBorder));
  EXPECT_EQ(Pixel(15, 30), Shown(kBorder));
  EXPECT_EQ(Pixel(104, 53), Shown(kBorder));
  // Client area inset 6.
  EXPECT_EQ(Pixel(16, 16), Shown(kFace));
  EXPECT_EQ(Pixel(103, 53), Shown(kFace));
  EXPECT_EQ(Pixel(110, 30), Shown(clWhite));  // the window's background beside it
}

TEST_P(PaintTest, LoweredBevelIsFortyStepsDarkerTopAndLeft) {
  auto* c = Add<TVGraphControl>("Ctl", 10, 10, 100, 50);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvLowered);
  c->SetBevelOuterColor(clBtnFace);
  PaintAll();
  EXPECT_EQ(Pixel(10, 30), Shown(DarkenColor(clBtnFace, 40)));
  EXPECT_EQ(Pixel(50, 10), Shown(DarkenColor(clBtnFace, 40)));
  // clBtnFace is a system colour, so it is resolved to plain channels before it is compared. A
  // lowered bevel leaves the right and bottom in the bevel's own colour.
  EXPECT_EQ(Pixel(109, 30), Shown(ColorToRGB(clBtnFace)));
  EXPECT_EQ(Pixel(50, 59), Shown(ColorToRGB(clBtnFace)));
}

TEST_P(PaintTest, NoFrameMeansNoRingAndTheClientAreaIsTheBounds) {
  auto* c = Add<TVGraphControl>("Ctl", 10, 10, 100, 50);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->SetColor(kFace);
  PaintAll();
  EXPECT_EQ(Pixel(10, 10), Shown(kFace));
  EXPECT_EQ(Pixel(109, 59), Shown(kFace));
  EXPECT_EQ(Pixel(110, 60), Shown(clWhite));
}

TEST_P(PaintTest, VerticalGradientSteps) {
  auto* c = Add<TVGraphControl>("Grad", 10, 10, 20, 4);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->Gradient()->SetStartColor(0x000000);
  c->Gradient()->SetEndColor(0x0000FF);
  c->SetBackGround(bkGradient);
  PaintAll();
  // Each step is 255 * row / 4 rounded down: 0, 63, 127, 191. The division is by the number of
  // rows, not rows less one, so the end colour itself is never reached.
  const int reds[] = {0, 63, 127, 191};
  for (int row = 0; row < 4; ++row) EXPECT_EQ(Pixel(15, 10 + row), Shown(RGB(reds[row], 0, 0))) << "row " << row;
  EXPECT_EQ(Pixel(15, 14), Shown(clWhite));
}

TEST_P(PaintTest, HorizontalGradientRunsByColumns) {
  auto* c = Add<TVGraphControl>("Grad", 10, 10, 4, 3);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->Gradient()->SetGradType(grHorizontal);
  c->Gradient()->SetStartColor(0x000000);
  // A TColor has red in its low byte, so 0xFF0000 is blue here. The steps are those of the
  // vertical gradient, counted over four columns.
  c->Gradient()->SetEndColor(0xFF0000);
  c->SetBackGround(bkGradient);
  PaintAll();
  const int blues[] = {0, 63, 127, 191};
  for (int col = 0; col < 4; ++col) EXPECT_EQ(Pixel(10 + col, 11), Shown(RGB(0, 0, blues[col]))) << "column " << col;
}

TEST_P(PaintTest, OneRowGradientIsTheStartColourAndAnEmptyOneDrawsNothing) {
  auto* one = Add<TVGraphControl>("One", 10, 10, 20, 1);
  // With height 0 there is no row to divide the colour range by. The frame must still paint
  // without an exception and leave the window's white at that place.
  auto* none = Add<TVGraphControl>("None", 10, 20, 20, 0);
  for (TVGraphControl* c : {one, none}) {
    c->SetBorder(bsNone);
    c->SetBevelOuter(bvNone);
    c->Gradient()->SetStartColor(0x00336699);
    c->SetBackGround(bkGradient);
  }
  EXPECT_NO_THROW(PaintAll());
  EXPECT_EQ(Pixel(15, 10), Shown(0x00336699));
  EXPECT_EQ(Pixel(15, 20), Shown(clWhite));
}

TEST_P(PaintTest, AnUnknownImageDrawsNoBackground) {
  auto* c = Add<TVGraphControl>("Img", 10, 10, 100, 50);
  // No picture has this name. The paint goes on without one, and the window's white shows at the
  // control's centre.
  c->BkgImage()->SetImagename("NO_SUCH_PICTURE");
  c->SetBackGround(bkImage);
  EXPECT_NO_THROW(PaintAll());
  EXPECT_EQ(Pixel(50, 30), Shown(clWhite));
}

TEST_P(PaintTest, ImageBackgroundIsStretchedOrCutAtTheClientArea) {
  // A 200 x 100 picture: left half green, right half blue.
  TPictureCollectionItem* item = images->Items().Add();
  item->SetName("Picture");
  item->Picture().SetSize(200, 100, 24);
  // Picture pixels have red in the high byte, the reverse of TColor: 0x0000FF is blue here but red
  // as a TColor.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) item->Picture().SetPixel(x, y, x < 100 ? 0x00FF00u : 0x0000FFu);
  item->SetTransparent(false);
  images->Restore();
  // Stretching is on by default, so the 200 columns shrink to 40: green in columns 10..29, blue in
  // 30..49.
  auto* c = Add<TVGraphControl>("Img", 10, 10, 40, 20);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->BkgImage()->SetImagename("PICTURE");  // found ignoring case
  c->SetBackGround(bkImage);
  PaintAll();
  EXPECT_EQ(Pixel(10, 10), Shown(clLime));  // stretched: both halves fit into 40 x 20
  EXPECT_EQ(Pixel(49, 29), Shown(clBlue));
  // Unstretched, the control's last pixel is column 39, row 19 of the picture, well inside the
  // green half that ends at column 99.
  c->BkgImage()->SetStretch(false);
  PaintAll();
  EXPECT_EQ(Pixel(49, 29), Shown(clLime));   // at its own size: only the green corner shows
  EXPECT_EQ(Pixel(50, 30), Shown(clWhite));  // and nothing past the client area
}

TEST_P(PaintTest, StretchedImageShowsTheSamePixelsAsAStretchEveryFrame) {
  // A 37 x 23 picture of stripes with a transparent colour, shrunk and grown into controls.
  TPictureCollectionItem* item = images->Items().Add();
  item->SetName("Stripes");
  item->Picture().SetSize(37, 23, 24);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) item->Picture().SetPixel(x, y, (x + 2 * y) % 5 == 0 ? 0x000000u : 0x10u * (x % 7) + 0x1000u * (y % 9));
  images->Restore();
  for (bool transparent : {false, true}) {
    // The first size shrinks the 37 x 23 picture and the second enlarges it. Neither factor is
    // whole, so the rounding of source positions has to agree as well.
    for (TRect bounds : {Bounds(10, 10, 25, 17), Bounds(10, 10, 90, 61)}) {
      auto* c = Add<TVGraphControl>("Img", bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
      c->SetBorder(bsNone);
      c->SetBevelOuter(bvNone);
      c->SetColor(clWhite);
      c->BkgImage()->SetImagename("Stripes");
      c->BkgImage()->SetTransparent(transparent);
      c->SetBackGround(bkImage);
      PaintAll();
      PaintAll();  // the second frame copies the stretched picture
      // Taken before the reference is drawn, because that goes onto the same rectangle of the
      // surface.
      const std::vector<TColor> cached = Snapshot(c->GetScreenRect());
      // The same picture stretched straight onto the surface, over the same background.
      item->SetTransparent(transparent);
      TDirectDrawSurface* surface = display->Surface();
      const TRect r = c->GetScreenRect();
      // Clears the control's own pixels first. Where the reference is transparent they would
      // otherwise show through, and the comparison would pass on old content.
      surface->FillRect(r, surface->ColorMatch(clWhite));
      item->StretchDraw(surface, r, 0);
      EXPECT_EQ(cached, Snapshot(r)) << "transparent " << transparent << ", " << r.Width() << " x " << r.Height();
      // The next control starts at the same corner, so this one must not paint there any more.
      c->SetVisible(false);
    }
  }
}

// The kept stretch follows the picture's pixels, also when they are written in place.
TEST_P(PaintTest, StretchedImageFollowsThePicturesPixels) {
  TPictureCollectionItem* item = images->Items().Add();
  item->SetName("Plain");
  item->Picture().SetSize(20, 10, 24);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) item->Picture().SetPixel(x, y, 0xFF0000u);
  images->Restore();
  auto* c = Add<TVGraphControl>("Img", 10, 10, 40, 20);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->BkgImage()->SetImagename("Plain");
  c->SetBackGround(bkImage);
  PaintAll();
  // Two frames, so that the stretched copy exists and has been used before the picture changes.
  PaintAll();
  EXPECT_EQ(Pixel(15, 20), Shown(clRed));
  TDirectDrawSurface* pattern = item->PatternSurface();
  ASSERT_NE(pattern, nullptr);
  // Writes straight into the picture's surface, with no call to the control or to Restore. The
  // next frame has to notice the change by itself.
  pattern->FillRect(pattern->ClientRect(), pattern->ColorMatch(clLime));
  PaintAll();
  EXPECT_EQ(Pixel(15, 20), Shown(clLime));
}

TEST_P(PaintTest, StretchedImageFollowsTransparencyChangedAtRunTime) {
  // A 20 x 10 picture: left half red, right half green, stretched into 40 x 20 over white.
  TPictureCollectionItem* item = images->Items().Add();
  item->SetName("Halves");
  item->Picture().SetSize(20, 10, 24);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) item->Picture().SetPixel(x, y, x < 10 ? 0xFF0000u : 0x00FF00u);
  images->Restore();
  auto* c = Add<TVGraphControl>("Img", 10, 10, 40, 20);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->SetColor(clWhite);
  c->BkgImage()->SetImagename("Halves");
  c->BkgImage()->SetTransColor(clRed);
  c->SetBackGround(bkImage);
  const TColor red = Shown(clRed), green = Shown(clLime), white = Shown(clWhite);
  struct Step {
    bool transparent;
    TColor transColor;
    TColor left, right;  // expected at (15, 20) and (45, 20)
  };
  // The steps change transparency alone, then the key alone, then transparency alone, then both. A
  // cache that watched just one of the two settings would show an old picture in some step.
  const Step steps[] = {
      {false, clRed, red, green},   {true, clRed, white, green},  {true, clLime, red, white},
      {false, clLime, red, green},  {true, clRed, white, green},
  };
  for (const Step& step : steps) {
    c->BkgImage()->SetTransparent(step.transparent);
    c->BkgImage()->SetTransColor(step.transColor);
    PaintAll();
    PaintAll();  // the second frame copies from the stretched cache
    // Column 15 lies in the left half (10..29) and column 45 in the right half (30..49), so each
    // pixel tells whether its half was keyed out.
    EXPECT_EQ(Pixel(15, 20), step.left) << "transparent " << step.transparent << ", key " << step.transColor;
    EXPECT_EQ(Pixel(45, 20), step.right) << "transparent " << step.transparent << ", key " << step.transColor;
  }
}

TEST_P(PaintTest, CaptionTakesTheHoverColourOnlyWithChangeFontColour) {
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);
  panel->SetColor(clBlack);
  panel->SetCaption("WWWW");
  auto countColour = [&](TColor colour) {
    int n = 0;
    // The ranges are the panel's client area: 10 + 6 = 16 up to 210 - 6 = 204 across and 50 - 6 =
    // 44 down. The frame is left out of the count.
    for (int y = 16; y < 44; ++y)
      for (int x = 16; x < 204; ++x) n += Pixel(x, y) == Shown(colour);
    return n;
  };
  panel->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  PaintAll();
  EXPECT_EQ(countColour(clWhite), 0);  // ChangeFontColor is off
  // Leaving first makes the second enter a fresh one, now with the colour change switched on.
  panel->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
  panel->SetChangeFontColor(true);
  panel->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  PaintAll();
  // The exact number of pixels depends on the font, so the count need only be clearly above zero.
  EXPECT_GT(countColour(clWhite), 20);
  EXPECT_EQ(countColour(clYellow), 0);
  panel->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
  PaintAll();
  EXPECT_EQ(countColour(clWhite), 0);
  EXPECT_GT(countColour(clYellow), 20);
}

TEST_P(PaintTest, ColourChangesShowAtTheNextFrame) {
  auto* c = Framed<TVGraphControl>("Ctl");
  PaintAll();
  c->SetColor(0x00008000);
  // Nothing but the next PaintAll comes between the change and the check, so the background colour
  // must not be held in a cache.
  PaintAll();
  EXPECT_EQ(Pixel(50, 30), Shown(0x00008000));
}

// A control that claims a paint extent sets no pixel outside it, whatever it is made of; one
// whose frame does not fit its bounds claims none, since its rings reach past them.
TEST_P(PaintTest, APaintExtentHoldsEveryPixelThePaintSets) {
  // A marker colour that none of the cases paints with, so a pixel that still has it was not
  // touched.
  constexpr TColor kUntouched = 0x00123456;
  const struct {
    const char* what;
    // A function rather than a ready control: each one is made when its turn comes, so later cases
    // are not yet in the window.
    std::function<TVControl*()> make;
    bool bounded;
  } cases[] = {
      {"a framed panel", [&] { return Framed<TVPanel>("C1"); }, true},
      {"a panel with a caption wider than itself",
       [&] {
         auto* p = Framed<TVPanel>("C2");
         p->SetCaption("A caption far wider than the panel it is written on");
         return p;
       },
       true},
      {"a button", [&] { return Framed<TVButton>("C3"); }, true},
      {"a checked box taller than its check box",
       [&] {
         auto* c = Framed<TVCheckBox>("C4");
         // The box is 90 high in a control of 50, so it would reach far past the bounds unless it
         // is cut to them.
         c->BoxOptions()->SetSize(90);
         c->BoxOptions()->SetBevelWidth(12);
         c->SetChecked(true);
         return c;
       },
       true},
      {"a frame exactly as wide as half the height",
       [&] {
         auto* p = Framed<TVPanel>("C5");
         p->SetBevelWidth(2);
         p->SetBorderWidth(23);  // 2 + 23 = half of 50
         return p;
       },
       true},
      {"rings wider than the panel",
       [&] {
         auto* p = Framed<TVPanel>("C6");
         // The bevel alone takes 40 from each side, and half the height is 25, so the rings can't
         // fit and no extent may be claimed.
         p->SetBevelWidth(40);
         return p;
       },
       false},
      {"a negative border", [&] {
         auto* p = Framed<TVPanel>("C7");
         // Bevel and border add up to 3 - 6 = -3, which would put the inside beyond the bounds, so
         // no extent may be claimed here either.
         p->SetBorderWidth(-6);
         return p;
       },
       false},
  };
  TDirectDrawSurface* s = display->Surface();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TVControl* control = c.make();
    s->Fill(s->ColorMatch(kUntouched));
    // Paints this control alone. PaintAll would also paint the window's background and cover the
    // marker colour the check relies on.
    control->Paint();
    TRect extent;
    ASSERT_EQ(control->PaintExtent(extent), c.bounded);
    if (c.bounded) {
      EXPECT_EQ(extent, control->GetScreenRect());
      // The marker is read back as a device value, which spares a colour conversion for each
      // pixel. (0, 0) lies outside the cases' controls, which start at (10, 10).
      const uint32_t untouched = s->GetPixel(0, 0);
      int outside = 0;
      for (int y = 0; y < s->Height(); ++y) {
        for (int x = 0; x < s->Width(); ++x) {
          if (!PtInRect(extent, TPoint{x, y}) && s->GetPixel(x, y) != untouched) ++outside;
        }
      }
      EXPECT_EQ(outside, 0) << "pixels set outside the extent";
      // Without this, a control that painted nothing at all would pass the check above.
      EXPECT_NE(s->GetPixel(extent.Left, extent.Top), untouched) << "nothing was painted";
    }
    control->SetVisible(false);  // the next case's control is painted alone
  }
}

TEST_P(PaintTest, ControlsAreClippedToTheirWindowsClientArea) {
  TVForm* small = host->AddWindow("WIN_SMALL");
  small->StoreBounds(300, 300, 100, 100);  // default frame and strip: client (306, 334)-(394, 394)
  small->SetColor(clWhite);
  auto* c = host->AddControl<TVGraphControl>(small, "Wide");
  // On the display the control runs from column 286 to 486, past both sides of the client columns
  // 306..393.
  c->StoreBounds(-20, 10, 200, 20);
  c->SetBorder(bsNone);
  c->SetBevelOuter(bvNone);
  c->SetColor(kFace);
  host->Link();
  PaintAll();
  EXPECT_EQ(Pixel(306, 350), Shown(kFace));
  EXPECT_EQ(Pixel(393, 350), Shown(kFace));
  EXPECT_NE(Pixel(394, 350), Shown(kFace));  // the window's frame
  EXPECT_NE(Pixel(305, 350), Shown(kFace));
}

// This window has no inner bevel, so the separator takes the border's colour.
TEST_P(PaintTest, TitleStripAndSeparatorSitBetweenFrameAndClientArea) {
  TVForm* w = host->AddWindow("WIN_TITLE");
  w->StoreBounds(100, 50, 200, 150);
  w->SetBorderColor(kBorder);
  w->SetColor(kFace);
  host->Link();
  PaintAll();
  EXPECT_EQ(Pixel(150, 55), Shown(kBorder));      // the border ring's innermost row
  EXPECT_EQ(Pixel(150, 56), Shown(clNavy));       // strip: 6 below the window's top
  EXPECT_EQ(Pixel(150, 80), Shown(clNavy));
  for (int y = 81; y < 84; ++y) EXPECT_EQ(Pixel(150, y), Shown(kBorder)) << "separator row " << y;
  EXPECT_EQ(Pixel(150, 84), Shown(kFace));        // client: 6 + 25 + 3 below the top
}

// Covers the two ends of the separator's choice of colour: the inner bevel when there is one, and
// the strip's own colour when there is no frame. The border colour between them is checked in the
// test above.
TEST_P(PaintTest, SeparatorTakesTheInnerBevelColourFirstAndTheStripColourLast) {
  TVForm* w = host->AddWindow("WIN_TITLE");
  w->StoreBounds(100, 50, 200, 150);
  w->SetBevelInner(bvRaised);
  w->SetBevelInnerColor(0x00445566);
  host->Link();
  PaintAll();
  // Frame 9 (bevel, border, bevel): strip rows 59..83, separator rows 84..86.
  EXPECT_EQ(Pixel(150, 85), Shown(0x00445566));

  w->SetBevelInner(bvNone);
  w->SetBorder(bsNone);
  w->SetBevelOuter(bvNone);
  w->Tile()->SetColor(0x00102030);
  PaintAll();
  // No frame at all: strip rows 50..74, separator in the strip's colour rows 75..77.
  EXPECT_EQ(Pixel(150, 76), Shown(0x00102030));
}

TEST_P(PaintTest, CaptionShowsThroughItsColourKeyOverTheBackground) {
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);
  panel->SetColor(clWhite);
  panel->Font()->Color = clBlack;  // pure black text shows: the key is device value 1
  panel->SetCaption("WWWW");
  PaintAll();
  int black = 0, white = 0;
  for (int y = 16; y < 44; ++y)
    for (int x = 16; x < 204; ++x) (Pixel(x, y) == Shown(clBlack) ? black : white)++;
  EXPECT_GT(black, 20);
  EXPECT_GT(white, black);
}

TEST_P(PaintTest, APanelCaptionWithALineBreakShowsOnlyItsFirstLine) {
  // The extra height leaves 48 rows of client area, so a second line would have room to show if it
  // were drawn.
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 60);
  panel->SetColor(clWhite);
  panel->Font()->Color = clBlack;
  const TRect r = panel->GetScreenRect();
  panel->SetCaption("WMW");
  PaintAll();
  const std::vector<TColor> oneLine = Snapshot(r);
  // All three line-end styles must cut the caption at the same place. Comparing whole snapshots
  // also catches a first line that moved to make room for a second.
  for (const char* caption : {"WMW\r\nIII", "WMW\nIII", "WMW\rIII"}) {
    panel->SetCaption(caption);
    PaintAll();
    EXPECT_EQ(Snapshot(r), oneLine) << caption;
  }
  panel->SetCaption("\nWMW");  // an empty first line: nothing shows
  PaintAll();
  int black = 0;
  for (TColor c : Snapshot(panel->ClientScreenRect())) black += c == Shown(clBlack);
  EXPECT_EQ(black, 0);
}

TEST_P(PaintTest, APanelCaptionWiderThanTheClientAreaIsCutAtItsMargins) {
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);  // client area (16, 16)-(204, 44)
  panel->SetColor(clWhite);
  panel->Font()->Color = clBlack;
  // The margin is as wide as an "I" in the panel's font, so it is measured here rather than fixed.
  const int margin = TTextMeter(*panel->Font()).Width("I");
  ASSERT_GT(margin, 0);
  for (TAlignment alignment : {taLeftJustify, taCenter, taRightJustify}) {
    SCOPED_TRACE(static_cast<int>(alignment));
    panel->SetAlignment(alignment);
    panel->SetCaption(std::string(40, 'W'));
    PaintAll();
    // Start values outside the display: if no black pixel is found, the two closing checks fail
    // instead of passing.
    int lo = 1000, hi = -1;
    for (int y = 16; y < 44; ++y)
      for (int x = 16; x < 204; ++x)
        if (Pixel(x, y) == Shown(clBlack)) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    // Text right up to both margins, none past them.
    EXPECT_GE(lo, 16 + margin);
    EXPECT_LE(hi, 204 - margin - 1);
    EXPECT_LT(lo, 16 + margin + 6);
    EXPECT_GT(hi, 204 - margin - 1 - 6);
  }
}

TEST_P(PaintTest, ADisabledPanelShowsItsCaptionButIgnoresHover) {
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);
  panel->SetColor(clBlack);
  panel->SetChangeFontColor(true);
  panel->SetCaption("WWWW");
  panel->SetEnabled(false);
  // The panel is already disabled when the message arrives, so it must not even record that the
  // mouse is in.
  panel->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  PaintAll();
  int yellow = 0, white = 0;
  for (TColor c : Snapshot(panel->ClientScreenRect())) {
    yellow += c == Shown(clYellow);
    white += c == Shown(clWhite);
  }
  EXPECT_FALSE(panel->MouseIn());
  EXPECT_GT(yellow, 20);
  EXPECT_EQ(white, 0);
}

TEST_P(PaintTest, TextInTheDeviceColourOneIsInvisible) {
  // Device value 1 is the caption cache's colour key: text that comes out as 1 is left out.
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);
  panel->SetColor(clWhite);
  // Which colour comes out as device value 1 depends on the depth, so it is asked of the surface.
  // The ASSERT confirms that it converts back to 1; otherwise the test would prove nothing.
  const TColor keyColour = display->Surface()->DeviceToColor(1);
  ASSERT_EQ(display->Surface()->ColorMatch(keyColour), 1u);
  panel->Font()->Color = keyColour;
  panel->SetCaption("WWWW");
  PaintAll();
  for (TColor c : Snapshot(panel->ClientScreenRect())) ASSERT_EQ(c, Shown(clWhite));
}

// The strip's caption leaves out pure black, unlike a panel's, where black text shows.
TEST_P(PaintTest, TitleCaptionInPureBlackDoesNotShow) {
  TVForm* w = host->AddWindow("WIN_TITLE");
  w->StoreBounds(100, 50, 300, 150);
  w->Tile()->SetCaption("WWWW");
  host->Link();
  auto countIn = [&](TColor colour) {
    int n = 0;
    for (int y = 56; y < 81; ++y)
      for (int x = 106; x < 394; ++x) n += Pixel(x, y) == Shown(colour);
    return n;
  };
  w->Font()->Color = clYellow;
  w->SetFont(w->Font());  // redraws the caption
  PaintAll();
  // Proves that the caption falls inside the counted area, so the zero further down is due to the
  // colour and not the place.
  EXPECT_GT(countIn(clYellow), 20);
  w->Font()->Color = clBlack;
  w->SetFont(w->Font());
  PaintAll();
  EXPECT_EQ(countIn(clBlack), 0);
}

class StripCaptionTest : public PaintTest {
 protected:
  // The caption mixes wide and narrow letters. Alignment and text are set before Link and the
  // first paint.
  TVForm* Strip(TTileAlign align) {
    TVForm* w = host->AddWindow("WIN_STRIP");
    w->StoreBounds(100, 50, 300, 200);
    w->Tile()->SetAlign(align);
    w->Tile()->SetCaption("WIW");
    host->Link();
    return w;
  }
  // Caption pixels are counted in yellow, the default caption colour. The right and bottom edges
  // are exclusive.
  int YellowIn(const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Pixel(x, y) == Shown(clYellow);
    return n;
  }
};

TEST_P(StripCaptionTest, RotateHasNoEffectOnATopStrip) {
  TVForm* w = Strip(taTop);
  PaintAll();
  const TRect t = w->Tile()->TileScreenRect();
  EXPECT_GT(YellowIn(t), 20);
  auto before = Snapshot(t);
  w->Tile()->SetRotate(true);
  PaintAll();
  // The snapshots must match exactly: on a horizontal strip the setting may not shift the text by
  // even a pixel.
  EXPECT_EQ(Snapshot(t), before);
}

TEST_P(StripCaptionTest, SideStripsStackOrTurnTheirCaption) {
  TVForm* w = Strip(taLeft);
  PaintAll();
  const TRect t = w->Tile()->TileScreenRect();
  const int stacked = YellowIn(t);
  EXPECT_GT(stacked, 20);
  // Keeps the stacked look for comparison. Counting yellow pixels shows that there is text but
  // can't tell stacked letters from turned ones.
  auto column = Snapshot(t);
  w->Tile()->SetRotate(true);
  PaintAll();
  EXPECT_GT(YellowIn(t), 20);
  EXPECT_NE(Snapshot(t), column);
}

TEST_P(PaintTest, CachesComeBackAfterADisplayModeChange) {
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);
  panel->SetColor(clWhite);
  panel->Font()->Color = clBlack;
  panel->SetCaption("WWWW");
  auto* grad = Add<TVGraphControl>("Grad", 10, 100, 20, 4);
  grad->SetBorder(bsNone);
  grad->SetBevelOuter(bvNone);
  grad->Gradient()->SetStartColor(0x0000FF);
  // Start and end are the same red, so whichever row is read has one known colour.
  grad->Gradient()->SetEndColor(0x0000FF);
  grad->SetBackGround(bkGradient);
  PaintAll();
  const TRect client{16, 16, 204, 44};
  auto before = Snapshot(client);
  display->Initialize();  // finalises and makes everything anew
  PaintAll();
  // The caption cache was made before the mode change, and no property was set since, so the paint
  // itself has to rebuild it.
  EXPECT_EQ(Snapshot(client), before);
  EXPECT_EQ(Pixel(15, 102), Shown(clRed));
}

TEST_P(PaintTest, TheDesktopLeavesTheSurfaceUnclipped) {
  Framed<TVGraphControl>("Ctl");
  PaintAll();
  // Painting clips controls to their window. A clipper left on the surface would cut whatever is
  // drawn there next.
  EXPECT_FALSE(display->Surface()->HasClipper());
}

TEST_P(PaintTest, ANarrowStripDrawsNoCaption) {
  TVForm* w = host->AddWindow("WIN_NARROW");
  w->StoreBounds(100, 50, 300, 150);
  w->Tile()->SetAlign(taLeft);
  w->Tile()->SetWidth(5);
  w->Tile()->SetCaption("WWWW");
  host->Link();
  PaintAll();
  // The strip covers columns 106..110 and, between the window's frames, rows 56..193. Each of its
  // pixels must be plain strip colour.
  for (int y = 56; y < 194; ++y)
    for (int x = 106; x < 111; ++x) ASSERT_EQ(Pixel(x, y), Shown(clNavy)) << x << "," << y;
}

TEST_P(PaintTest, AFrameCopiesTheCaptionCacheWithoutDrawingText) {
  auto* panel = Add<TVPanel>("Pan", 10, 10, 200, 40);
  panel->SetCaption("Cached");
  PaintAll();
  // The writer is only prepared when text is drawn; a frame after the first leaves it alone.
  TDirectDrawSurface marker;
  // A sentinel: drawing text would point the writer at another surface, so an unchanged pointer
  // means that the frame copied the cache.
  SurfWriter().Surface = &marker;
  PaintAll();
  EXPECT_EQ(SurfWriter().Surface, &marker);
  // The writer is shared and marker is local to this test, so the pointer must not outlive it.
  SurfWriter().Surface = nullptr;
}

TEST_P(PaintTest, HoverAndPressedLooksFillTheClientArea) {
  auto* b = Framed<TVButton>("Btn");
  b->SetCaption("");
  PaintAll();
  EXPECT_EQ(Pixel(50, 30), Shown(kFace));  // normal
  b->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  PaintAll();
  EXPECT_EQ(Pixel(50, 30), Shown(clRed));  // hovering
  // The pressed look depends on the key state at paint time, so no message is sent and the next
  // frame shows it.
  backend->SetKeyDown(VK_LBUTTON, true);
  PaintAll();
  EXPECT_EQ(Pixel(50, 30), Shown(clFuchsia));  // pressed
  // Pressed swaps the raised outer bevel for this paint only.
  EXPECT_EQ(Pixel(10, 10), Shown(DarkenColor(kLight, 40)));
  EXPECT_EQ(Pixel(109, 59), Shown(kLight));
  EXPECT_EQ(b->BevelOuter(), bvRaised);
  backend->SetKeyDown(VK_LBUTTON, false);
  PaintAll();
  EXPECT_EQ(Pixel(10, 10), Shown(kLight));
}

TEST_P(PaintTest, TheRightButtonNeverShowsThePressedLook) {
  auto* b = Framed<TVButton>("Btn");
  b->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  backend->SetKeyDown(VK_RBUTTON, true);
  PaintAll();
  // The button still hovers, so the hover colour stays.
  EXPECT_EQ(Pixel(50, 30), Shown(clRed));
}

TEST_P(PaintTest, ADisabledButtonShowsNeitherLookNorSwap) {
  auto* b = Framed<TVButton>("Btn");
  // The mouse enters while the button is still enabled, so it is hovering when it gets disabled;
  // the paint has to ignore both the hover and the pressed key.
  b->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  b->SetEnabled(false);
  backend->SetKeyDown(VK_LBUTTON, true);
  PaintAll();
  EXPECT_EQ(Pixel(50, 30), Shown(kFace));
  EXPECT_EQ(Pixel(10, 10), Shown(kLight));
}

// One row of the table: the button's settings, whether the left button is held, and the colour
// this must give.
struct LookCase {
  TButtonAct action;
  TBkgType mouseBkg;
  bool pressed;
  TColor expected;  // at the client area's centre
};

// Adds nothing to PaintTest but a suite name of its own, which therefore needs its own
// instantiation below.
class ButtonLookTest : public PaintTest {};

TEST_P(ButtonLookTest, ActionTableDecidesTheOverlay) {
  // Pressing replaces the hover look and never falls back to it: baMoveNoClick shows clRed while
  // hovering, but plain kFace once pressed. With bkNone there is no overlay, whatever the action
  // allows.
  const LookCase cases[] = {
      {baAll, bkColor, false, clRed},          {baAll, bkColor, true, clFuchsia},
      {baMoveNoClick, bkColor, false, clRed},  {baMoveNoClick, bkColor, true, kFace},
      {baNoMoveClick, bkColor, false, kFace},  {baNoMoveClick, bkColor, true, clFuchsia},
      {baNone, bkColor, false, kFace},         {baNone, bkColor, true, kFace},
      {baAll, bkNone, false, kFace},
  };
  auto* b = Framed<TVButton>("Btn");
  b->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  for (const LookCase& c : cases) {
    b->SetAction(c.action);
    b->SetMouseBkg(c.mouseBkg);
    // Set in every row, so a press from the row before doesn't carry over. The hover from the
    // single enter message lasts through the table.
    backend->SetKeyDown(VK_LBUTTON, c.pressed);
    PaintAll();
    EXPECT_EQ(Pixel(50, 30), Shown(c.expected)) << "action " << int(c.action) << " pressed " << c.pressed;
  }
}

// The action decides the overlay colours and not the bevel, so even baNone swaps the raised bevel
// while pressed.
TEST_P(ButtonLookTest, ASpaceBevelStaysWhilePressedAndBaNoneStillSwaps) {
  auto* b = Framed<TVButton>("Btn");
  b->SetAction(baNone);
  b->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  backend->SetKeyDown(VK_LBUTTON, true);
  PaintAll();
  EXPECT_EQ(Pixel(10, 10), Shown(DarkenColor(kLight, 40)));  // swapped
  b->SetBevelOuter(bvSpace);
  PaintAll();
  EXPECT_EQ(Pixel(10, 10), Shown(kLight));  // bvSpace is drawn like raised and never swapped
  EXPECT_EQ(b->BevelOuter(), bvSpace);
}

// The frame's line runs outside the control's bounds, so code that repaints or clips by the bounds
// alone has to allow for one more column and row.
TEST_P(PaintTest, SurfaceDrawerFrameReachesOnePixelPastRightAndBottom) {
  auto* d = Add<TVSurfDrawer>("SD", 20, 20, 50, 30);
  PaintAll();
  const TColor gray = Shown(clGray);
  EXPECT_EQ(Pixel(20, 20), gray);
  EXPECT_EQ(Pixel(21, 30), gray);          // the pen is 2 wide
  EXPECT_EQ(Pixel(70, 35), gray);          // one column past the right edge (x = 69)
  EXPECT_EQ(Pixel(45, 50), gray);          // one row past the bottom edge (y = 49)
  EXPECT_EQ(Pixel(71, 35), Shown(clWhite));
  EXPECT_EQ(Pixel(45, 51), Shown(clWhite));
  EXPECT_EQ(Pixel(45, 35), Shown(clBlack));  // no OnDraw: the content is black
  (void)d;
}

// The content is black because nothing draws into it, so all of it matches the key and the window
// shows through. The frame is drawn apart from the content and stays.
TEST_P(PaintTest, TransparentDrawerWithBlackKeyShowsOnlyItsFrame) {
  auto* d = Add<TVSurfDrawer>("SD", 20, 20, 50, 30);
  d->SetTransparent(true);
  PaintAll();
  EXPECT_EQ(Pixel(45, 35), Shown(clWhite));
  EXPECT_EQ(Pixel(20, 20), Shown(clGray));
}

TEST_P(PaintTest, DrawerCallsOnDrawOnceOnCreationAndOnceOnEachResize) {
  auto* d = Add<TVSurfDrawer>("SD", 20, 20, 50, 30);
  int calls = 0;
  // Set after the control is added and still called for the first content, which is therefore made
  // at the first paint and not in Add.
  d->OnDraw = [&](TVSurfDrawer* drawer) {
    ++calls;
    TDirectDrawSurface* s = drawer->Content()->Surface();
    EXPECT_EQ(s->Width(), drawer->Width());
    EXPECT_EQ(s->Height(), drawer->Height());
    DrawFilledRect(s, s->ClientRect(), clLime, true);
  };
  PaintAll();
  PaintAll();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Pixel(45, 35), Shown(clLime));
  d->SetWidth(60);
  // The resize rebuilds the content at once, before another frame is painted.
  EXPECT_EQ(calls, 2);
  // From here on a frame redraws the content even though the size stays the same, which makes the
  // third call.
  d->SetAlwaysRedraw(true);
  PaintAll();
  EXPECT_EQ(calls, 3);
}

TEST_P(PaintTest, ADrawerResizedWhileHiddenRebuildsItsContentWhenShown) {
  auto* d = Add<TVSurfDrawer>("SD", 20, 20, 50, 30);
  int calls = 0;
  d->OnDraw = [&](TVSurfDrawer*) { ++calls; };
  PaintAll();
  d->SetVisible(false);
  d->SetHeight(10);
  PaintAll();
  // While hidden, neither the resize nor the frame calls OnDraw, so the count stays at the one
  // call from the first paint.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Pixel(20, 20), Shown(clWhite));
  // Shown again, it rebuilds at the size it has now.
  d->SetVisible(true);
  PaintAll();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(d->Content()->Surface()->Height(), 10);
}

// Each fixture class is its own suite and has to be instantiated separately; tests of PaintTest
// are not repeated for the classes derived from it.
INSTANTIATE_TEST_SUITE_P(Depths, PaintTest, ::testing::Values(32, 16));
INSTANTIATE_TEST_SUITE_P(Depths, ButtonLookTest, ::testing::Values(32, 16));
INSTANTIATE_TEST_SUITE_P(Depths, StripCaptionTest, ::testing::Values(32, 16));

}  // namespace
}  // namespace tarvel
