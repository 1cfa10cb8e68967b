// The spin and the spin edit: bounds and their absence, a change reported for every
// assignment, the keys that reach the number, Return, ReadOnly, CanEdit, and the layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/vspin.h"
#include "controls/vspin_edit.h"
#include "extended_fixture.h"

namespace tarvel {
namespace {

using ::testing::ElementsAre;

class SpinEditTest : public ExtendedTest {
 protected:
  // The spin edit covers x 10 to 130 and y 100 to 130. The layout tests derive their rectangles
  // from these numbers.
  void SetUp() override {
    ExtendedTest::SetUp();
    se = Add<TVSpinEdit>("SE_Players", 10, 100, 120, 30);
    host->Link();
  }
  // Clicks by the inner button's place on the screen instead of calling a handler, so the click
  // has to find its way through the spin edit and the spin.
  void ClickUp() { ClickInto(se->Spin()->UpButton()->GetScreenRect()); }
  void ClickDown() { ClickInto(se->Spin()->DownButton()->GetScreenRect()); }
  // Gives the spin edit the focus (keys go to it) and forgets the events so far.
  void Focus() {
    se->SetFocus();
    host->ClearEvents();
  }

  TVSpinEdit* se = nullptr;
};

TEST_F(SpinEditTest, PartsSitSideBySide) {
  // The edit box takes the width left of the spin, the spin SpinWidth at the right.
  EXPECT_EQ(se->Edit()->GetBoundsRect(), (TRect{10, 100, 110, 130}));
  // The default spin width is 20, so the spin starts at 130 - 20 = 110. Its two buttons share the
  // height of 30 equally, 15 each.
  EXPECT_EQ(se->Spin()->GetBoundsRect(), (TRect{110, 100, 130, 130}));
  EXPECT_EQ(se->Spin()->UpButton()->GetBoundsRect(), (TRect{110, 100, 130, 115}));
  EXPECT_EQ(se->Spin()->DownButton()->GetBoundsRect(), (TRect{110, 115, 130, 130}));
}

struct StepCase {
  const char* name;
  // Both limits at 0 mean that there are no bounds, not that 0 is the sole value allowed.
  int32_t minValue, maxValue, start;
  bool up;
  int32_t expected;
};

// A step at a bound leaves the value there. At 2147483647 there is no bound to stop it, yet the
// value must stay and not wrap round to a negative number.
TEST_F(SpinEditTest, ButtonsStepWithinTheBoundsAndReportEveryStep) {
  const StepCase cases[] = {
      {"unbounded up", 0, 0, 0, true, 1},
      {"unbounded below zero", 0, 0, 0, false, -1},
      {"unbounded far out", 0, 0, 1000000, true, 1000001},
      {"inside the bounds", 1, 5, 3, true, 4},
      {"at the top", 1, 5, 5, true, 5},
      {"at the bottom", 1, 5, 1, false, 1},
      {"the top of the integers", 0, 0, 2147483647, true, 2147483647},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bounds go first because SetValue clamps to those in force. With the 1 to 5 of the case
    // before, 2147483647 would be stored as 5.
    se->SetMinValue(c.minValue);
    se->SetMaxValue(c.maxValue);
    se->SetValue(c.start);
    // SetValue reports a change as well, so the log is emptied to leave just the click's report.
    host->ClearEvents();
    if (c.up) {
      ClickUp();
    } else {
      ClickDown();
    }
    EXPECT_EQ(se->Value(), c.expected);
    EXPECT_EQ(se->Edit()->Text(), std::to_string(c.expected));
    // Even a step that changes nothing is reported, once.
    EXPECT_EQ(Changes(se), 1);
  }
}

// The repeated 3 is reported again, so an equal value is no reason to stay silent. 9 is cut to 5
// and -4 raised to 1, and both count as changes.
TEST_F(SpinEditTest, EveryAssignmentIsClampedAndReported) {
  se->SetMinValue(1);
  se->SetMaxValue(5);
  host->ClearEvents();
  const int32_t assigned[] = {3, 3, 9, -4};
  const int32_t shown[] = {3, 3, 5, 1};
  for (size_t i = 0; i < 4; ++i) {
    se->SetValue(assigned[i]);
    EXPECT_EQ(se->Value(), shown[i]);
  }
  EXPECT_EQ(Changes(se), 4);
}

// Value is read from the edit box's text, so text set behind the spin edit's back shows at once.
// Here "many" cannot be read as a number and gives the lower bound, 2.
TEST_F(SpinEditTest, TextThatIsNoNumberReadsAsMinValue) {
  se->SetMinValue(2);
  se->SetMaxValue(8);
  se->Edit()->SetText("many");
  EXPECT_EQ(se->Value(), 2);
}

// With an increment of 5 the value goes 10, 15, 10, 5, and the three key presses give three
// reports. Focus comes after SetValue so that the assignment's own report is not counted.
TEST_F(SpinEditTest, ArrowKeysStepByIncrement) {
  se->SetIncrement(5);
  se->SetValue(10);
  Focus();
  Key(VK_UP);
  EXPECT_EQ(se->Value(), 15);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(se->Value(), 5);
  EXPECT_EQ(Changes(se), 3);
}

struct CommitCase {
  const char* name;
  int32_t minValue, maxValue;
  // Virtual key codes, not characters. For digits and capital letters the two have the same
  // numbers, which is why '7' and 'A' can be written here.
  std::vector<uint16_t> typed;
  int32_t expected;
};

// The typed keys change only the text. Return then reads it, clamps it, reports once and takes the
// focus from the edit box, so 7 within 1 to 5 is committed as 5.
TEST_F(SpinEditTest, ReturnCommitsTheTypedNumberClampedAndHidesTheCaret) {
  const CommitCase cases[] = {
      {"digit", 0, 0, {'7'}, 7},
      {"digit above the bounds", 1, 5, {'7'}, 5},
      {"numeric pad digits", 0, 0, {VK_NUMPAD0 + 4, VK_NUMPAD0 + 2}, 42},
      {"a lone minus is 0, then clamped", 1, 5, {VK_SUBTRACT}, 1},
      {"letters never arrive", 0, 0, {'A', '3', 'B'}, 3},
  };
  // The numeric pad case needs Num Lock on for its keys to count as digits.
  backend->SetKeyToggled(VK_NUMLOCK, true);
  // Without CanEdit a click does not give the edit box the caret, and the Focused check in the
  // loop would fail.
  se->SetCanEdit(true);
  for (const CommitCase& c : cases) {
    SCOPED_TRACE(c.name);
    se->SetMinValue(c.minValue);
    se->SetMaxValue(c.maxValue);
    // Starts from empty text; otherwise the digits would join the number committed by the case
    // before.
    se->Edit()->SetText("");
    ClickInto(se->Edit()->GetScreenRect());
    ASSERT_TRUE(se->Edit()->Focused());
    Keys(c.typed);
    // Cleared after the typing, so that the single report counted below is the one Return makes.
    host->ClearEvents();
    Key(VK_RETURN);
    EXPECT_EQ(se->Value(), c.expected);
    EXPECT_FALSE(se->Edit()->Focused());
    EXPECT_EQ(Changes(se), 1);
  }
}

// The edit box has neither new text nor a change report after the letters, so they are dropped
// before it and not undone by it.
TEST_F(SpinEditTest, LetterKeysNeverReachTheEditBox) {
  se->SetValue(12);
  Focus();
  Keys({'A', 'Z', VK_SPACE, VK_OEM_COMMA});
  EXPECT_EQ(se->Edit()->Text(), "12");
  EXPECT_EQ(Changes(se->Edit()), 0);
  // End puts the caret behind "12", so the 3 is appended there.
  Keys({VK_END, '3'});
  EXPECT_EQ(se->Edit()->Text(), "123");
  // Typing changes the text (the edit box reports it) but not yet the value's report.
  EXPECT_EQ(Changes(se->Edit()), 1);
  EXPECT_EQ(Changes(se), 0);
}

// The value is set before ReadOnly is switched on, and the flag is passed on to the edit box. A
// blocked step is silent, unlike a step stopped by a bound, which is still reported.
TEST_F(SpinEditTest, ReadOnlyBlocksButtonsArrowsAndTyping) {
  se->SetValue(4);
  se->SetReadOnly(true);
  EXPECT_TRUE(se->Edit()->ReadOnly());
  host->ClearEvents();
  ClickUp();
  ClickDown();
  Keys({VK_UP, VK_DOWN, VK_END, '9', VK_BACK});
  EXPECT_EQ(se->Value(), 4);
  EXPECT_EQ(se->Edit()->Text(), "4");
  EXPECT_EQ(Changes(se), 0);
  EXPECT_EQ(Changes(se->Edit()), 0);
}

// With CanEdit off, the click focuses the spin edit and its edit box shows no caret, yet the 8
// still reaches the text and makes "18".
TEST_F(SpinEditTest, CanEditDecidesTheCaretButNotWhereDigitsGo) {
  se->SetValue(1);
  ClickInto(se->Edit()->GetScreenRect());
  EXPECT_EQ(host->FocusedControl(), se);
  EXPECT_FALSE(se->Edit()->Focused());
  Keys({VK_END, '8'});
  EXPECT_EQ(se->Edit()->Text(), "18");

  se->SetCanEdit(true);
  ClickInto(se->Edit()->GetScreenRect());
  EXPECT_TRUE(se->Edit()->Focused());
  // A click on the spin takes the caret away again.
  ClickUp();
  EXPECT_FALSE(se->Edit()->Focused());
  // The step starts from the typed text: 18 was never committed with Return, and still counts as
  // the value to add 1 to.
  EXPECT_EQ(se->Value(), 19);
}

TEST_F(SpinEditTest, LosingTheFocusHidesTheCaret) {
  se->SetCanEdit(true);
  ClickInto(se->Edit()->GetScreenRect());
  ASSERT_TRUE(se->Edit()->Focused());
  // Moving the focus to the window must reach the inner edit box too, although the spin edit is
  // the control that loses it.
  win->SetFocus();
  EXPECT_FALSE(se->Edit()->Focused());
}

// The edit box gives way first. At width 15 it shrinks to 0, while the spin keeps its 20 pixels
// and so reaches 5 pixels past the spin edit's right side.
TEST_F(SpinEditTest, AfterAWidthChangeTheSpinKeepsItsWidthFlushRight) {
  const int widths[] = {200, 60, 15};
  for (int w : widths) {
    SCOPED_TRACE(w);
    se->SetWidth(w);
    EXPECT_EQ(se->Spin()->Width(), 20);
    EXPECT_EQ(se->Edit()->Width(), std::max(w - 20, 0));
    EXPECT_EQ(se->Spin()->Left(), se->Edit()->Left() + se->Edit()->Width());
  }
  se->SetWidth(120);
  // The right side stays at 130, so a spin of 40 starts at 90 and leaves 80 for the edit box.
  se->SetSpinWidth(40);
  EXPECT_EQ(se->Spin()->GetBoundsRect(), (TRect{90, 100, 130, 130}));
  EXPECT_EQ(se->Edit()->Width(), 80);
  // A move carries the parts along, down to the buttons inside the spin: 30 + 80 = 110 is the
  // spin's new left side.
  se->MoveTo(30, 200);
  EXPECT_EQ(se->Edit()->GetBoundsRect(), (TRect{30, 200, 110, 230}));
  EXPECT_EQ(se->Spin()->UpButton()->GetBoundsRect(), (TRect{110, 200, 150, 215}));
}

TEST_F(SpinEditTest, MouseMovesTrackHoverThroughTheHitTest) {
  TVButton* up = se->Spin()->UpButton();
  // Mouse moves are broadcast; the spin edit asks the hit test whether it is under the
  // cursor, which also gives it VM_MOUSEENTER.
  MoveInto(up->GetScreenRect());
  se->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_TRUE(se->MouseIn());
  EXPECT_TRUE(se->Spin()->MouseIn());
  EXPECT_EQ(se->HotChild(), se->Spin());
  se->HandleMessage(MakeVMsg(VM_MOUSEMOVE));  // the spin, now entered, finds its button
  EXPECT_TRUE(up->MouseIn());
  MoveInto(se->Edit()->GetScreenRect());
  se->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_TRUE(se->Edit()->MouseIn());
  // Entering the edit box takes the hover from the spin, so just one of the two has it.
  EXPECT_FALSE(se->Spin()->MouseIn());
  EXPECT_EQ(se->HotChild(), se->Edit());
  // Away from it, the hit test leaves it and moves change nothing more.
  MoveCursor(5, 5);
  se->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_TRUE(se->Edit()->MouseIn());
  EXPECT_EQ(se->HotChild(), se->Edit());
}

TEST_F(SpinEditTest, PaintsTheNumberAndTheButtons) {
  se->SetValue(5);
  se->Edit()->Font()->Color = clNavy;
  se->Spin()->UpButton()->SetColor(clGreen);
  PaintAll();
  int navy = 0;
  // Counts pixels over the whole edit box, since where the digit's strokes fall depends on the
  // font. One navy pixel is enough to show that the text was drawn.
  for (TColor c : Snapshot(se->Edit()->ClientScreenRect())) navy += c == Shown(clNavy) ? 1 : 0;
  EXPECT_GT(navy, 0);
  const TRect up = se->Spin()->UpButton()->ClientScreenRect();
  EXPECT_EQ(Pixel((up.Left + up.Right) / 2, (up.Top + up.Bottom) / 2), Shown(clGreen));
}

// Tests the spin on its own, outside a spin edit. The tests add their own spin, as there is no
// common one.
class SpinTest : public ExtendedTest {};

// Half the height is rounded down and given to both buttons. A height of 61 gives 30 and 30 with
// one row left over at the bottom, and a height of 1 gives two empty buttons.
TEST_F(SpinTest, OddHeightsGiveTwoEqualHalves) {
  TVSpin* spin = Add<TVSpin>("Spin", 20, 30, 30, 60);
  host->Link();
  struct HeightCase {
    int height, half;
  };
  for (HeightCase c : {HeightCase{60, 30}, HeightCase{61, 30}, HeightCase{31, 15}, HeightCase{1, 0}}) {
    SCOPED_TRACE(c.height);
    spin->SetHeight(c.height);
    EXPECT_EQ(spin->UpButton()->GetBoundsRect(), (TRect{20, 30, 50, 30 + c.half}));
    EXPECT_EQ(spin->DownButton()->GetBoundsRect(), (TRect{20, 30 + c.half, 50, 30 + 2 * c.half}));
  }
}

TEST_F(SpinTest, AClickNamesTheButtonUnderTheCursor) {
  TVSpin* spin = Add<TVSpin>("Spin", 20, 30, 30, 60);
  host->Link();
  std::vector<std::string> calls;
  // The callback receives the button and not the spin. A "?" in the list would mean that the wrong
  // object was passed.
  spin->OnUp = [&](TObject* b) { calls.push_back(b == spin->UpButton() ? "up" : "?"); };
  spin->OnDown = [&](TObject* b) { calls.push_back(b == spin->DownButton() ? "down" : "?"); };
  ClickInto(spin->UpButton()->GetScreenRect());
  ClickInto(spin->DownButton()->GetScreenRect());
  EXPECT_THAT(calls, ElementsAre("up", "down"));
  // The spin's buttons are made to its description.
  EXPECT_EQ(spin->UpButton()->Action(), baNoMoveClick);
  EXPECT_EQ(spin->UpButton()->BorderWidth(), 1);
  EXPECT_EQ(spin->DownButton()->BevelWidth(), 1);
  EXPECT_EQ(spin->DownButton()->Color(), clWindow);
  EXPECT_EQ(spin->UpButton()->BevelOuterColor(), clActiveBorder);
  EXPECT_TRUE(spin->UpButton()->Caption().empty());
}

TEST_F(SpinTest, HoverFollowsTheCursorFromButtonToButton) {
  TVSpin* spin = Add<TVSpin>("Spin", 20, 30, 30, 60);
  host->Link();
  // The enter message is sent by hand, before the moves that look for the button under the cursor.
  spin->HandleMessage(MakeVMsg(VM_MOUSEENTER));
  MoveInto(spin->UpButton()->GetScreenRect());
  spin->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_TRUE(spin->UpButton()->MouseIn());
  EXPECT_FALSE(spin->DownButton()->MouseIn());
  MoveInto(spin->DownButton()->GetScreenRect());
  spin->HandleMessage(MakeVMsg(VM_MOUSEMOVE));
  EXPECT_FALSE(spin->UpButton()->MouseIn());
  EXPECT_TRUE(spin->DownButton()->MouseIn());
  EXPECT_EQ(spin->HotChild(), spin->DownButton());
  // Leaving the spin clears the hover of the button that had it last.
  spin->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
  EXPECT_FALSE(spin->DownButton()->MouseIn());
}

}  // namespace
}  // namespace tarvel
