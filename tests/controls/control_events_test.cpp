// The order of the control events the game sees: focus, clicks, show-centring, moves and
// resizes, and how pointer messages find their window and control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controls/vbutton.h"
#include "controls/vpanel.h"
#include "toolkit_fixture.h"

namespace tarvel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the name:code text that EventNames() is compared with, the code in decimal, so a failed
// comparison shows message numbers and not their VM_ names.
std::string Ev(const std::string& name, uint32_t code) { return name + ":" + std::to_string(code); }

// One window with two buttons that do not overlap. Button positions count from the client area's
// origin, so ok covers cx() + 10 to cx() + 110 and other cx() + 150 to cx() + 250, both cy() + 10
// to cy() + 50. Offsets (20, 20) and (160, 20) therefore hit ok and other. Several tests compare
// the whole event log without clearing it first, so SetUp has to leave it empty.
class ControlEventsTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // WIN_A at (100, 100), 300 x 200: client area from (106, 134) (frame 6, strip 25 + 3).
    win = host->AddWindow("WIN_A");
    win->StoreBounds(100, 100, 300, 200);
    ok = host->AddControl<TVButton>(win, "Btn_OK");
    ok->StoreBounds(10, 10, 100, 40);
    other = host->AddControl<TVButton>(win, "Btn_OTHER");
    other->StoreBounds(150, 10, 100, 40);
    host->Link();
  }
  // Client-area origin of WIN_A in display coordinates.
  int cx() const { return win->ClientScreenRect().Left; }
  int cy() const { return win->ClientScreenRect().Top; }

  TVForm* win = nullptr;
  TVButton* ok = nullptr;
  TVButton* other = nullptr;
};

// Focusing other first gives the press a focus to take away; without it there would be no
// VM_KILLFOCUS to check.
TEST_F(ControlEventsTest, OneClickOnAButtonGivesFocusPressClickChangeRelease) {
  other->SetFocus();
  host->ClearEvents();
  Press(cx() + 20, cy() + 20);
  Release(cx() + 20, cy() + 20);
  EXPECT_THAT(host->EventNames(), ElementsAre(Ev("Btn_OTHER", VM_KILLFOCUS), Ev("Btn_OK", VM_SETFOCUS),
                                              Ev("Btn_OK", VM_MOUSEDOWN), Ev("Btn_OK", VM_CLICK),
                                              Ev("Btn_OK", VM_CHANGE), Ev("Btn_OK", VM_MOUSEUP)));
  EXPECT_EQ(host->FocusedControl(), ok);
  // Every event names the window the control lies in.
  for (const TLoggedEvent& e : host->events) EXPECT_EQ(e.Window, win);
}

// The offset mixes display and client coordinates: the press at (131, 151) less ok's Left and Top
// of 10 gives (121, 141). Subtracting it from a later pointer position gives a new Left and Top
// directly.
TEST_F(ControlEventsTest, PressStoresTheDragOffsetFromTheControlsLeftAndTop) {
  Press(cx() + 25, cy() + 17);
  EXPECT_EQ(host->drag_dx_, cx() + 25 - ok->Left());
  EXPECT_EQ(host->drag_dy_, cy() + 17 - ok->Top());
}

TEST_F(ControlEventsTest, PressingTheFocusedControlAgainRefocusesIt) {
  Press(cx() + 20, cy() + 20);
  Release(cx() + 20, cy() + 20);
  host->ClearEvents();
  Press(cx() + 20, cy() + 20);
  EXPECT_THAT(host->EventNames(),
              ElementsAre(Ev("Btn_OK", VM_KILLFOCUS), Ev("Btn_OK", VM_SETFOCUS), Ev("Btn_OK", VM_MOUSEDOWN)));
}

// A click needs press and release on the same control, so neither button reports VM_CLICK or
// VM_CHANGE here.
TEST_F(ControlEventsTest, ReleaseOverAnotherControlGivesOnlyItsMouseUp) {
  Press(cx() + 20, cy() + 20);
  host->ClearEvents();
  Release(cx() + 160, cy() + 20);
  EXPECT_THAT(host->EventNames(), ElementsAre(Ev("Btn_OTHER", VM_MOUSEUP)));
}

// Shift is a set of flags, so the test masks out ssRight and does not compare the whole value.
TEST_F(ControlEventsTest, RightButtonPressFocusesLikeTheLeftOne) {
  Press(cx() + 20, cy() + 20, /*right=*/true);
  EXPECT_EQ(host->FocusedControl(), ok);
  ASSERT_FALSE(host->events.empty());
  EXPECT_TRUE(host->events.back().Msg.Shift & ssRight);
}

TEST_F(ControlEventsTest, ShowingACentredControlMovesItTwiceThenShows) {
  ok->SetShowCentered(true);
  ok->SetVisible(false);
  host->ClearEvents();
  ok->Show();
  EXPECT_THAT(host->EventNames(), ElementsAre(Ev("Btn_OK", VM_MOVE), Ev("Btn_OK", VM_MOVE), Ev("Btn_OK", VM_SHOW)));
  // Centred in the window's client area, (6, 34)-(294, 194) in the window's own coordinates:
  // 100 x 40 gives (100, 94).
  EXPECT_EQ(ok->Left(), 100);
  // Across, (6 + 294) / 2 - 100 / 2 = 100; down, (34 + 194) / 2 - 40 / 2 = 94.
  EXPECT_EQ(ok->Top(), 94);
}

TEST_F(ControlEventsTest, HidingReachesNoHandler) {
  ok->SetVisible(false);
  EXPECT_THAT(host->events, IsEmpty());
}

// The button is disabled while hidden, so the final SetVisible is what would have reported
// VM_SHOW. The empty log also shows that hiding and disabling report nothing.
TEST_F(ControlEventsTest, ShowingADisabledControlChangesVisibleSilently) {
  ok->SetVisible(false);
  ok->SetEnabled(false);
  ok->SetVisible(true);
  EXPECT_TRUE(ok->Visible());
  EXPECT_THAT(host->events, IsEmpty());
}

// Only the width is set, so there is one VM_RESIZE, against the two that SetBounds sends.
TEST_F(ControlEventsTest, NegativeWidthBecomesZeroAndStillResizes) {
  ok->SetWidth(-5);
  EXPECT_EQ(ok->Width(), 0);
  EXPECT_THAT(host->EventNames(), ElementsAre(Ev("Btn_OK", VM_RESIZE)));
}

// All four values differ from the stored 10, 10, 100, 40, so this does not settle whether an
// unchanged value would be reported.
TEST_F(ControlEventsTest, SetBoundsSendsTwoMovesThenTwoResizes) {
  ok->SetBounds(1, 2, 3, 4);
  EXPECT_THAT(host->EventNames(), ElementsAre(Ev("Btn_OK", VM_MOVE), Ev("Btn_OK", VM_MOVE), Ev("Btn_OK", VM_RESIZE),
                                              Ev("Btn_OK", VM_RESIZE)));
  // The placement carries width and height in the last two fields of the TRect, where a screen
  // rectangle has its right and bottom edges.
  EXPECT_EQ(ok->GetPlacement(), (TRect{1, 2, 3, 4}));
}

TEST_F(ControlEventsTest, AnUnlinkedControlChangesWithoutEvents) {
  TVPanel loose(nullptr);
  loose.SetLeft(77);
  loose.SetVisible(false);
  EXPECT_EQ(loose.Left(), 77);
  EXPECT_THAT(host->events, IsEmpty());
}

// WIN_TOP starts at x = 500 and WIN_A ends at 400, so the press meets WIN_A unobstructed although
// it is the lower window.
TEST_F(ControlEventsTest, PressingAWindowBelowRaisesItAndFocusesTheControl) {
  TVForm* top = host->AddWindow("WIN_TOP");
  top->StoreBounds(500, 300, 200, 150);
  host->Link();
  ASSERT_TRUE(top->IsTopWindow());
  Press(cx() + 20, cy() + 20);
  EXPECT_TRUE(win->IsTopWindow());
  EXPECT_EQ(host->FocusedControl(), ok);
}

// The press lands at (111, 284): left of ok, which starts at 116, and still above the client
// area's bottom at 294. A window that is itself the target is reported as a control of the
// desktop.
TEST_F(ControlEventsTest, PressingTheFreeAreaFocusesAndRaisesTheWindow) {
  TVForm* top = host->AddWindow("WIN_TOP");
  top->StoreBounds(500, 300, 200, 150);
  host->Link();
  Press(cx() + 5, cy() + 150);
  EXPECT_EQ(host->FocusedControl(), win);
  EXPECT_TRUE(win->IsTopWindow());
  ASSERT_FALSE(host->events.empty());
  EXPECT_EQ(host->events.back().Window, host->Desktop());
  EXPECT_EQ(host->events.back().Control, win);
}

TEST_F(ControlEventsTest, PressingWhereNoWindowIsFocusesTheDesktop) {
  Press(700, 50);
  EXPECT_EQ(host->FocusedControl(), host->Desktop());
  ASSERT_FALSE(host->events.empty());
  EXPECT_EQ(host->events.back().Window, host->Desktop());
  EXPECT_EQ(host->events.back().Control, host->Desktop());
}

// The press must pass through the disabled window on top to reach ok. BringToFront on that window
// must then leave the order as it was.
TEST_F(ControlEventsTest, DisabledWindowIsSkippedAndNeverRaised) {
  TVForm* top = host->AddWindow("WIN_TOP");
  top->StoreBounds(100, 100, 300, 200);  // exactly over WIN_A
  host->Link();
  top->SetEnabled(false);
  Press(cx() + 20, cy() + 20);
  EXPECT_EQ(host->FocusedControl(), ok);
  top->BringToFront();
  EXPECT_TRUE(win->IsTopWindow());
}

// The count of 1 is WIN_A alone.
TEST_F(ControlEventsTest, TheDesktopIsNeverMovedToTheWindowList) {
  host->Desktop()->BringToFront();
  EXPECT_EQ(host->WindowList()->IndexOf(host->Desktop()), -1);
  EXPECT_EQ(host->WindowList()->Count(), 1);
}

// By its own bounds ok spans cx() - 50 to cx() + 50, so both presses fall on it. Only the client
// edge at 106 separates them: x = 104 is frame, x = 108 is client area.
TEST_F(ControlEventsTest, AControlReachesPastTheClientAreaOnlyInsideIt) {
  // A control hanging out of the client area's left edge.
  ok->StoreBounds(-50, 10, 100, 40);
  Press(cx() - 2, cy() + 20);  // on the control, but over the window's frame
  EXPECT_EQ(host->FocusedControl(), win);
  Press(cx() + 2, cy() + 20);
  EXPECT_EQ(host->FocusedControl(), ok);
}

TEST_F(ControlEventsTest, AHiddenWindowIsSkippedByPointerMessages) {
  win->SetVisible(false);
  Press(cx() + 20, cy() + 20);
  EXPECT_EQ(host->FocusedControl(), host->Desktop());
}

// The message goes straight to the window, so no search by pointer position takes part. Btn_OTHER
// was added last and hears it first.
TEST_F(ControlEventsTest, BroadcastsReachEveryControlLastFirstAndThenTheWindow) {
  host->ClearEvents();
  TVMSG move = MakeVMsg(VM_MOUSEMOVE);
  win->HandleMessage(move);
  EXPECT_THAT(host->EventNames(),
              ElementsAre(Ev("Btn_OTHER", VM_MOUSEMOVE), Ev("Btn_OK", VM_MOUSEMOVE), Ev("WIN_A", VM_MOUSEMOVE)));
}

// A control that, as a handler may, changes the record it received before handling it.
class TMeddler : public TVControl {
 public:
  explicit TMeddler(TComponent* owner) : TVControl(owner) {}
  // The record arrives by value. It is noted before being overwritten, so seen holds what the
  // sender passed on.
  void HandleMessage(TVMSG msg) override {
    seen.push_back({msg.X, msg.Y});
    msg.X = -1;
    msg.Y = -1;
    msg.Shift = ssAlt;
    TVControl::HandleMessage(msg);
  }
  std::vector<std::pair<int, int>> seen;
};

TEST_F(ControlEventsTest, ChangingAReceivedRecordLeavesTheNextReceiversCopyAlone) {
  auto* first = host->AddControl<TMeddler>(win, "Ctl_1");
  auto* second = host->AddControl<TMeddler>(win, "Ctl_2");
  host->Link();
  host->ClearEvents();
  TVMSG move = MakeVMsg(VM_MOUSEMOVE);
  move.X = 120;
  move.Y = 150;
  move.Shift = ssLeft;
  // With one shared record, Ctl_2 would leave (-1, -1) for Ctl_1 to see and ssAlt in the window's
  // event.
  win->HandleMessage(move);
  // The broadcast reaches the last control first; each gets the window's record as it was.
  EXPECT_EQ(second->seen, (std::vector<std::pair<int, int>>{{120, 150}}));
  EXPECT_EQ(first->seen, (std::vector<std::pair<int, int>>{{120, 150}}));
  ASSERT_FALSE(host->events.empty());
  const TLoggedEvent& last = host->events.back();  // the window itself, after its controls
  EXPECT_EQ(last.Control, win);
  EXPECT_EQ(last.Msg.X, 120);
  EXPECT_EQ(last.Msg.Y, 150);
  EXPECT_EQ(last.Msg.Shift, ssLeft);
  EXPECT_EQ(move.X, 120);  // and the sender's own record is untouched
}

// The cursor jumps from one button to the other without stopping in the gap, and the old control's
// leave must still come before the new one's enter.
TEST_F(ControlEventsTest, HoverMessagesSetAndClearMouseIn) {
  MoveCursor(cx() + 20, cy() + 20);
  EXPECT_TRUE(ok->IsUnderCursor());
  EXPECT_TRUE(ok->MouseIn());
  MoveCursor(cx() + 160, cy() + 20);
  EXPECT_TRUE(other->IsUnderCursor());
  EXPECT_FALSE(ok->MouseIn());
  EXPECT_TRUE(other->MouseIn());
  EXPECT_THAT(host->EventNames(),
              ElementsAre(Ev("Btn_OK", VM_MOUSEENTER), Ev("Btn_OK", VM_MOUSELEAVE), Ev("Btn_OTHER", VM_MOUSEENTER)));
}

}  // namespace
}  // namespace tarvel
