// The scroll bar: the layout of its four parts in both directions, the slider's steps, the
// limits of Position, Min and Max, the exchange of width and height with Kind, and clicks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/vscrollbar.h"
#include "extended_fixture.h"

namespace tarvel {
namespace {

class ScrollBarTest : public ExtendedTest {
 protected:
  // Leaves a bar 30 wide and 200 high at (20, 20), with Position 0 and Max 20. The expected
  // numbers in the tests rest on this: end buttons 30 pixels long, and a track from 50 to 190,
  // that is 140 pixels.
  void SetUp() override {
    ExtendedTest::SetUp();
    sb = Add<TVScrollBar>("SB", 20, 20, 120, 40);
    host->Link();
    sb->SetBounds(20, 20, 30, 200);  // vertical: laid out by the resize
    host->ClearEvents();
  }
  // Takes the part's rectangle at the moment of the click, so it stays right after a layout has
  // moved the part.
  void ClickOn(TVControl* part) { ClickInto(part->GetScreenRect()); }

  TVScrollBar* sb = nullptr;
};

// This bar has had no resize, so its parts still stand where construction put them: buttons 25
// high at 10 and 80, with the track filling 35 to 80 between them.
TEST_F(ScrollBarTest, NewPartsKeepTheirOwnPlaces) {
  TVScrollBar fresh(nullptr);
  EXPECT_EQ(fresh.UpButton()->GetBoundsRect(), (TRect{10, 10, 40, 35}));
  EXPECT_EQ(fresh.DownButton()->GetBoundsRect(), (TRect{10, 80, 40, 105}));
  EXPECT_EQ(fresh.Bar()->GetBoundsRect(), (TRect{10, 35, 40, 80}));
  EXPECT_EQ(fresh.Slider()->GetBoundsRect(), (TRect{12, 40, 38, 65}));
  EXPECT_EQ(fresh.SubControls().Count(), 4);
  // The slider is the last of the four parts. It overlaps the track, and the hover and painting
  // tests below expect it to win there.
  EXPECT_EQ(fresh.SubControls()[3], fresh.Slider());
  EXPECT_EQ(fresh.Kind(), sbVertical);
  EXPECT_EQ(fresh.Max(), 20);
}

// The buttons are squares as long as the bar is wide: 20 + 30 = 50 ends the upper one and 220 - 30
// = 190 starts the lower one. The slider is inset 2 pixels on both sides, 22 to 48, and begins
// where the track begins.
TEST_F(ScrollBarTest, VerticalLayout) {
  EXPECT_EQ(sb->UpButton()->GetBoundsRect(), (TRect{20, 20, 50, 50}));
  EXPECT_EQ(sb->Bar()->GetBoundsRect(), (TRect{20, 50, 50, 190}));
  EXPECT_EQ(sb->DownButton()->GetBoundsRect(), (TRect{20, 190, 50, 220}));
  EXPECT_EQ(sb->Slider()->GetBoundsRect(), (TRect{22, 50, 48, 63}));
}

TEST_F(ScrollBarTest, ChangingKindSwapsWidthAndHeightAndLaysOutLeftToRight) {
  // The 30 x 200 bar becomes 200 x 30 with its left top corner kept. The parts then have the
  // vertical layout's numbers with x and y exchanged.
  sb->SetKind(sbHorizontal);
  EXPECT_EQ(sb->Width(), 200);
  EXPECT_EQ(sb->Height(), 30);
  EXPECT_EQ(sb->UpButton()->GetBoundsRect(), (TRect{20, 20, 50, 50}));
  EXPECT_EQ(sb->Bar()->GetBoundsRect(), (TRect{50, 20, 190, 50}));
  EXPECT_EQ(sb->DownButton()->GetBoundsRect(), (TRect{190, 20, 220, 50}));
  EXPECT_EQ(sb->Slider()->GetBoundsRect(), (TRect{50, 22, 63, 48}));
  // The same kind again changes nothing.
  sb->SetKind(sbHorizontal);
  // A second exchange would have brought the width back to 30.
  EXPECT_EQ(sb->Width(), 200);
}

// This bar was never added to the host. Kind is set, but the exchange of width and height that a
// hosted bar makes does not take place.
TEST_F(ScrollBarTest, WithoutAControllerKindKeepsTheSize) {
  TVScrollBar loose(nullptr);
  loose.StoreBounds(0, 0, 30, 200);
  loose.SetKind(sbHorizontal);
  EXPECT_EQ(loose.Width(), 30);
  EXPECT_EQ(loose.Height(), 200);
}

struct StepCase {
  int32_t max, position, sliderTop;
};

// One step is the track length divided by Max in whole pixels, and the slider's top is 50 + step *
// Position. With Max 20 the step is 140 / 20 = 7, so Position 10 gives 120. With Max 30 it is 4,
// so the last position gives 170 and not 190. With Max 200 it is 0 and the slider stays at 50.
// Position 25 lands at 225, beyond the track.
TEST_F(ScrollBarTest, SliderMovesInWholeStepsOfTheTrack) {
  const StepCase cases[] = {
      {20, 0, 50}, {20, 1, 57}, {20, 10, 120}, {20, 20, 190},
      // 140 / 30 leaves a remainder: steps of 4, the end of the track is not reached.
      {30, 30, 170},
      // A track shorter than Max: no steps at all.
      {200, 150, 50},
      // Position is not clamped when set directly.
      {20, 25, 225}, {20, -2, 36},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.position);
    sb->SetMax(c.max);
    sb->SetPosition(c.position);
    EXPECT_EQ(sb->Position(), c.position);
    EXPECT_EQ(sb->Slider()->Top(), c.sliderTop);
  }
}

struct LimitCase {
  const char* name;
  int32_t min, max;  // set in this order
  int32_t expectedMin, expectedMax;
};

// Min is set before Max, and the later call adapts to the earlier one. For 5 and 3, Max is raised
// to 5; for 30 and 20, Min is already cut to the current Max of 20. Max never drops below 1 here,
// even with Min at 0.
TEST_F(ScrollBarTest, MaxIsAtLeastMinAndOneAndMinAtMostMax) {
  const LimitCase cases[] = {
      {"defaults", 0, 20, 0, 20},
      {"max 0", 0, 0, 0, 1},
      {"max negative", 0, -5, 0, 1},
      {"max below min", 5, 3, 5, 5},
      {"min above max", 30, 20, 20, 20},
      {"negative min", -4, 20, -4, 20},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one bar. Without this reset the Max of 1 left by "max negative" would cut
    // the next case's Min of 5 down to 1.
    sb->SetMin(0);
    sb->SetMax(20);
    sb->SetMin(c.min);
    sb->SetMax(c.max);
    EXPECT_EQ(sb->Min(), c.expectedMin);
    EXPECT_EQ(sb->Max(), c.expectedMax);
  }
}

struct ClickCase {
  int32_t position, smallChange;
  bool down;
  int32_t expected;
};

// Unlike SetPosition, the buttons respect the limits: 19 + 3 stops at 20 and 2 - 3 stops at 0, so
// a last step may be shorter than SmallChange.
TEST_F(ScrollBarTest, ButtonsStepPositionWithinMinAndMax) {
  const ClickCase cases[] = {
      {20, 1, true, 20}, {0, 1, false, 0}, {5, 1, false, 4}, {5, 1, true, 6}, {5, 3, true, 8}, {19, 3, true, 20},
      {2, 3, false, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.position);
    sb->SetPosition(c.position);
    sb->SetSmallChange(c.smallChange);
    ClickOn(c.down ? static_cast<TVControl*>(sb->DownButton()) : sb->UpButton());
    EXPECT_EQ(sb->Position(), c.expected);
    // The slider must follow the click; 7 is the step for the default Max of 20 on the 140 pixel
    // track.
    EXPECT_EQ(sb->Slider()->Top(), 50 + 7 * c.expected);
  }
}

// Position 10 puts the slider in the middle of the track, where it could move either way if a
// track click or a drag had an effect.
TEST_F(ScrollBarTest, TrackAndSliderClicksChangeNothingAndNothingReportsAChange) {
  sb->SetPosition(10);
  host->ClearEvents();
  ClickOn(sb->Bar());
  // On the slider (the track's part below it is covered): press there and drag away.
  const TRect slider = sb->Slider()->GetScreenRect();
  Press(slider.Left + 5, slider.Top + 5);
  MoveCursor(slider.Left + 5, slider.Top + 60);
  Release(slider.Left + 5, slider.Top + 60);
  EXPECT_EQ(sb->Position(), 10);
  EXPECT_EQ(sb->Slider()->GetScreenRect(), slider);
  // A real step comes last so that the check for VM_CHANGE also covers a Position that did change,
  // from 10 to 11.
  ClickOn(sb->DownButton());
  EXPECT_EQ(sb->Position(), 11);
  for (const TLoggedEvent& e : host->events) EXPECT_NE(e.Msg.Code, VM_CHANGE);
}

TEST_F(ScrollBarTest, HoverGoesToThePartUnderTheCursorTheSliderOverTheBar) {
  // The bar is entered first, by hand; the moves that follow then hand the hover on to its parts.
  sb->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  ASSERT_TRUE(sb->MouseIn());
  MoveInto(sb->Slider()->GetScreenRect());
  sb->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_TRUE(sb->Slider()->MouseIn());
  EXPECT_FALSE(sb->Bar()->MouseIn());
  EXPECT_EQ(sb->HotChild(), sb->Slider());
  MoveInto(sb->UpButton()->GetScreenRect());
  sb->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_TRUE(sb->UpButton()->MouseIn());
  EXPECT_FALSE(sb->Slider()->MouseIn());
  // Leaving the bar also takes the hover from the part that had it.
  sb->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
  EXPECT_FALSE(sb->UpButton()->MouseIn());
}

// Three different colours tell the parts apart. The slider's centre lies within the track as well,
// so finding red there proves that the slider is painted after it.
TEST_F(ScrollBarTest, PaintsTrackButtonsAndSliderOnTop) {
  sb->Bar()->SetColor(clGreen);
  sb->Slider()->SetColor(clRed);
  sb->UpButton()->SetColor(clNavy);
  PaintAll();
  const TRect slider = sb->Slider()->ClientScreenRect();
  const TRect bar = sb->Bar()->ClientScreenRect();
  const TRect up = sb->UpButton()->ClientScreenRect();
  EXPECT_EQ(Pixel((slider.Left + slider.Right) / 2, (slider.Top + slider.Bottom) / 2), Shown(clRed));
  // Sampled near the lower end, because at Position 0 the slider covers the upper end of the
  // track.
  EXPECT_EQ(Pixel((bar.Left + bar.Right) / 2, bar.Bottom - 2), Shown(clGreen));
  EXPECT_EQ(Pixel((up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2), Shown(clNavy));
}

}  // namespace
}  // namespace tarvel
