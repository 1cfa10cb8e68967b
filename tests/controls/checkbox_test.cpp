// The check box: the geometry of its box and caption, the mark each mode shows, the mark's
// colour, and what a click and a property change report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/check_pictures.h"
#include "controls/vcheckbox.h"
#include "draw/primitives.h"
#include "extended_fixture.h"
#include "platform/core/errors.h"
#include "platform/gfx/dib.h"
#include "platform/media/imagelist.h"

namespace tarvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CheckBoxTest : public ExtendedTest {
 protected:
  void SetUp() override {
    ExtendedTest::SetUp();
    // Client area of the box control: (cx + 16, cy + 16) to (cx + 204, cy + 45), 29 high.
    box = Add<TVCheckBox>("CB_Test", 10, 10, 200, 41);
    host->Link();
  }
  TRect Client() const { return box->ClientScreenRect(); }
  // The box inside its bevel and border, where the background and the mark go.
  TRect Inner() const {
    TRect r = box->BoxOptions()->GetBoxRect();
    InflateRect(r, -3, -3);
    return r;
  }

  TVCheckBox* box = nullptr;
};

struct GeometryCase {
  const char* name;
  TBevelCut bevel;
  TBorderStyle border;
  TCheckBoxPos pos;
  int side;          // outer side of the box
  int boxLeft;       // box left relative to the client area's left (bpLeft) or right (bpRight)
  int captionEdge;   // caption's left (bpLeft) or right (bpRight) relative to the same edge
};

TEST_F(CheckBoxTest, BoxAndCaptionFollowTheBoxOptions) {
  const GeometryCase cases[] = {
      {"defaults", bvLowered, bsSingle, bpLeft, 31, 5, 41},
      {"no bevel, no border", bvNone, bsNone, bpLeft, 25, 5, 35},
      {"bevel only", bvRaised, bsNone, bpLeft, 29, 5, 39},
      // On the right the box stands two margins from the edge and the caption touches it.
      {"right", bvLowered, bsSingle, bpRight, 31, -41, -41},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TVCheckOpt* o = box->BoxOptions();
    o->SetBevel(c.bevel);
    o->SetBorder(c.border);
    o->SetPos(c.pos);
    const TRect client = Client();
    const int edge = c.pos == bpLeft ? client.Left : client.Right;
    const TRect r = o->GetBoxRect();
    EXPECT_EQ(r.Width(), c.side);
    EXPECT_EQ(r.Height(), c.side);
    EXPECT_EQ(r.Left - edge, c.boxLeft);
    // Centred vertically on the client area (29 high), rounding towards zero.
    EXPECT_EQ(r.Top, client.Top + (client.Height() - c.side) / 2);
    const TRect caption = o->GetCaptionRect();
    EXPECT_EQ((c.pos == bpLeft ? caption.Left : caption.Right) - edge, c.captionEdge);
    EXPECT_EQ(c.pos == bpLeft ? caption.Right : caption.Left, c.pos == bpLeft ? client.Right : client.Left);
    EXPECT_EQ(caption.Top, client.Top);
    EXPECT_EQ(caption.Bottom, client.Bottom);
  }
}

TEST_F(CheckBoxTest, UncheckedBoxShowsBevelBorderAndBackgroundButNoMark) {
  box->BoxOptions()->SetCheckMode(cmRect);
  PaintAll();
  const TRect r = box->BoxOptions()->GetBoxRect();
  // Lowered bevel of clActiveBorder: dark top-left, light bottom-right; then the border ring.
  EXPECT_EQ(Pixel(r.Left, r.Top + 5), Shown(DarkenColor(clActiveBorder, 40)));
  EXPECT_EQ(Pixel(r.Right - 1, r.Top + 5), Shown(clActiveBorder));
  EXPECT_EQ(Pixel(r.Left + 2, r.Top + 5), Shown(clBtnFace));
  const TRect in = Inner();
  EXPECT_EQ(Pixel((in.Left + in.Right) / 2, (in.Top + in.Bottom) / 2), Shown(clWindow));
}

TEST_F(CheckBoxTest, EachBuiltInPictureIsOneConnectedMarkThroughItsFillPoint) {
  for (const char* name : {"CB_Checker", "CB_CROSSWIN", "CB_CrossHair"}) {
    SCOPED_TRACE(name);
    TDIB dib;
    LoadCheckPicture(name, dib);
    ASSERT_EQ(dib.Width(), 32);
    ASSERT_EQ(dib.Height(), 32);
    EXPECT_EQ(dib.PixelColor(kCheckMarkX, kCheckMarkY), clBlack);
    int black = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const TColor c = dib.PixelColor(x, y);
        EXPECT_TRUE(c == clBlack || c == clWhite);
        black += c == clBlack ? 1 : 0;
      }
    // A fill from the mark's pixel reaches every black pixel: the mark is one piece.
    EXPECT_EQ(dib.FloodFill(kCheckMarkX, kCheckMarkY, 128), black);
  }
  TDIB dib;
  EXPECT_THROW(LoadCheckPicture("CB_Other", dib), Exception);
}

// Points of the 32 x 32 pictures, well inside or well outside each mark, where the three
// pictures differ: the tick covers only C, the diagonal cross A, C and D, the upright cross B.
struct PicturePoint {
  int x, y;
};
constexpr PicturePoint kA{3, 3}, kB{15, 3}, kC{24, 9}, kD{3, 28};

struct ModeCase {
  TCheckMode mode;
  bool a, b, c, d;
};

TEST_F(CheckBoxTest, EachModeShowsItsPicture) {
  // cmCrossWin shows the upright cross and cmCrossHair the diagonal one.
  const ModeCase cases[] = {
      {cmChecker, false, false, true, false},
      {cmCrossWin, false, true, false, false},
      {cmCrossHair, true, false, true, true},
  };
  box->SetChecked(true);
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    box->BoxOptions()->SetCheckMode(c.mode);
    PaintAll();
    const TRect in = Inner();  // 25 x 25: the 32 x 32 picture is stretched into it
    auto at = [&](PicturePoint p) {
      return Pixel(in.Left + (2 * p.x + 1) * in.Width() / 64, in.Top + (2 * p.y + 1) * in.Height() / 64);
    };
    const TColor mark = Shown(clBlue);
    const TColor paper = Shown(clWindow);
    EXPECT_EQ(at(kA), c.a ? mark : paper);
    EXPECT_EQ(at(kB), c.b ? mark : paper);
    EXPECT_EQ(at(kC), c.c ? mark : paper);
    EXPECT_EQ(at(kD), c.d ? mark : paper);
  }
}

TEST_F(CheckBoxTest, SquareAndCircleMarksAreDrawnInCheckColor) {
  box->SetChecked(true);
  const TRect in = Inner();
  const int midX = in.Left + in.Width() / 2;
  const int midY = in.Top + in.Width() / 2;

  box->BoxOptions()->SetCheckMode(cmRect);
  PaintAll();
  // The square is inset by border and bevel (3) once more inside the box.
  EXPECT_EQ(Pixel(midX, midY), Shown(clBlue));
  EXPECT_EQ(Pixel(in.Left + 3, in.Top + 3), Shown(clBlue));
  EXPECT_EQ(Pixel(in.Left + 2, in.Top + 3), Shown(clWindow));

  box->BoxOptions()->SetCheckMode(cmCircle);
  PaintAll();
  // An outline of radius 25 / 2 - 2 = 10 around the centre.
  EXPECT_EQ(Pixel(midX + 10, midY), Shown(clBlue));
  EXPECT_EQ(Pixel(midX - 10, midY), Shown(clBlue));
  EXPECT_EQ(Pixel(midX, midY), Shown(clWindow));
}

TEST_F(CheckBoxTest, ImageModeStretchesCheckImageIntoTheBox) {
  TPictureCollectionItem* item = images->Items().Add();
  item->SetName("Mark");
  item->Picture().SetSize(8, 8, 24);
  item->Picture().Fill(0x00FF00u);  // green
  item->SetTransparent(false);
  images->Restore();
  box->CheckImage()->SetImagename("Mark");
  box->BoxOptions()->SetCheckMode(cmImage);
  const TRect in = Inner();
  PaintAll();
  EXPECT_EQ(Pixel(in.Left + 1, in.Top + 1), Shown(clWindow));  // unchecked: no mark
  box->SetChecked(true);
  PaintAll();
  EXPECT_EQ(Pixel(in.Left, in.Top), Shown(clLime));
  EXPECT_EQ(Pixel(in.Right - 1, in.Bottom - 1), Shown(clLime));
}

TEST_F(CheckBoxTest, ChangingCheckColorRecoloursTheMarkOnTheNextFrame) {
  box->SetChecked(true);
  box->BoxOptions()->SetCheckMode(cmChecker);
  PaintAll();
  const TRect in = Inner();
  const int x = in.Left + (2 * kC.x + 1) * in.Width() / 64;
  const int y = in.Top + (2 * kC.y + 1) * in.Height() / 64;
  ASSERT_EQ(Pixel(x, y), Shown(clBlue));
  box->BoxOptions()->SetCheckColor(clRed);
  PaintAll();
  EXPECT_EQ(Pixel(x, y), Shown(clRed));
  // No pixel of the old colour is left in the box.
  for (TColor c : Snapshot(in)) EXPECT_NE(c, Shown(clBlue));
}

TEST_F(CheckBoxTest, AClickTogglesAndReportsClickThenChange) {
  const TRect r = box->GetScreenRect();
  ClickInto(r);
  EXPECT_TRUE(box->Checked());
  EXPECT_THAT(CodesOf(box), ElementsAre(VM_SETFOCUS, VM_MOUSEDOWN, VM_CLICK, VM_CHANGE, VM_MOUSEUP));
  host->ClearEvents();
  // A click on a checked box clears it; pressing the focused box refocuses it first.
  ClickInto(r);
  EXPECT_FALSE(box->Checked());
  EXPECT_THAT(CodesOf(box),
              ElementsAre(VM_KILLFOCUS, VM_SETFOCUS, VM_MOUSEDOWN, VM_CLICK, VM_CHANGE, VM_MOUSEUP));
}

TEST_F(CheckBoxTest, SettingPropertiesReportsNothing) {
  box->SetChecked(true);
  box->BoxOptions()->SetCheckMode(cmCircle);
  box->BoxOptions()->SetSize(20);
  box->SetCaption("Music");
  EXPECT_TRUE(box->Checked());
  EXPECT_THAT(host->events, IsEmpty());
}

TEST_F(CheckBoxTest, ACaptionIsDrawnBesideTheBoxNotUnderIt) {
  box->SetCaption("WWWW");
  box->SetAlignment(taLeftJustify);
  box->Font()->Color = clBlack;
  PaintAll();
  const TRect caption = box->BoxOptions()->GetCaptionRect();
  const TRect boxRect = box->BoxOptions()->GetBoxRect();
  bool textInCaption = false;
  for (TColor c : Snapshot(TRect{caption.Left, caption.Top, caption.Left + 60, caption.Bottom}))
    textInCaption |= c == clBlack;
  EXPECT_TRUE(textInCaption);
  for (TColor c : Snapshot(boxRect)) EXPECT_NE(c, clBlack);
}

}  // namespace
}  // namespace tarvel
