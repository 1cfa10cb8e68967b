// The window controller on the headless display: layouts read from memory, input posted as
// window-system messages and routed through the application's hook, the game's two events.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/controller_fixture.h"
#include "controller/layout_io.h"
#include "controller/stream_image_io.h"
#include "controls/vbutton.h"
#include "controls/vgradient.h"
#include "controls/vdesktop.h"
#include "controls/vedit.h"
#include "controls/vform.h"
#include "controls/vpanel.h"
#include "controls/vsurf_drawer.h"
#include "controls/vtile.h"
#include "draw/autosurf.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/media/imagelist.h"
#include "platform/media/wavelist.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/form.h"

namespace tarvel {
namespace {

// One window of a layout written by the test: the window and its controls as objects, written
// through the component writer.
struct WindowSpec {
  std::string name;
  // Right and Bottom hold a width and a height here, because the four numbers go straight to
  // SetBounds as left, top, width, height: {100, 100, 300, 300} is a window that ends at (400,
  // 400). The rectangles of the buttons are read the same way.
  TRect bounds;
  std::vector<std::pair<std::string, TRect>> buttons;  // name, bounds in client coordinates
  bool enabled = true;
  // Lets the window be dragged by its title strip. It does not make the window itself Movable,
  // which would let a grab in the client area drag it too.
  bool tileMovable = false;
};

void WriteLayout(TStream& out, const std::vector<WindowSpec>& windows, const std::string& layoutName = "TEST",
                 const std::string& imageFolder = "GFX", const std::string& soundFolder = "SFX") {
  TLayoutHeader header;
  // The count is written ahead of the window images, so the loop below has to write exactly one
  // image per entry of windows.
  header.WindowCount = static_cast<int32_t>(windows.size());
  header.LayoutName = layoutName;
  header.ImageLibName = "MENU";
  header.SoundLibName = "MENU";
  header.ImageLibFolder = imageFolder;
  header.SoundLibFolder = soundFolder;
  WriteLayoutHeader(out, header);
  for (const WindowSpec& w : windows) {
    // The form lives for one pass of the loop and has no owner; its image is in the stream before
    // it goes. The same holds for the buttons, which are handed to WriteWindow as a separate list
    // and are not added to the form.
    TVForm form(nullptr);
    form.SetName(w.name);
    form.SetBounds(w.bounds.Left, w.bounds.Top, w.bounds.Right, w.bounds.Bottom);
    form.SetEnabled(w.enabled);
    form.Tile()->SetMovable(w.tileMovable);
    // This vector owns the buttons, while controls holds plain pointers to them in the same order.
    // Growing the vector moves the unique_ptrs but not the buttons, so the plain pointers stay
    // valid until WriteWindow has used them.
    std::vector<std::unique_ptr<TVButton>> buttons;
    std::vector<TVControl*> controls;
    for (const auto& [name, r] : w.buttons) {
      buttons.push_back(std::make_unique<TVButton>(nullptr));
      buttons.back()->SetName(name);
      buttons.back()->SetBounds(r.Left, r.Top, r.Right, r.Bottom);
      controls.push_back(buttons.back().get());
    }
    WriteWindow(out, form, controls);
  }
}

// Adds the game's global event to the recording and puts input in as posted messages, so a test
// goes through the same routing as the running program instead of calling the controller's
// handlers.
class ControllerTest : public ControllerFixture {
 protected:
  // The controller exists only after the base SetUp, so that call comes first. Global events go
  // into the same list as the control events, which lets a test check the order between the two
  // kinds and not just their presence.
  void SetUp() override {
    ControllerFixture::SetUp();
    controller_->GlobalEvent = [this](const TVMSG& msg) {
      if (Recorded(msg.Code)) events_.push_back({"global", msg.Code});
    };
  }

  // Windows are shown in list order and showing brings a window to the front, so of {kMenu,
  // kOther} the second ends on top. A further Load in the same test replaces the layout before it;
  // pointers to the earlier windows must not be used after that.
  void Load(const std::vector<WindowSpec>& windows) {
    TMemoryStream stream;
    WriteLayout(stream, windows);
    ReadAndShow(stream);
  }

  // Input as the window system delivers it, through the application's loop and hook.
  void Press(int x, int y) {
    // The button message is posted without a position, so the cursor has to be placed before it.
    // Press and Release do not set the held state of the button: a test that drags also calls
    // SetKeyDown before MoveTo.
    backend_->SetCursorClientPos(x, y);
    backend_->PostMouse(WM_LBUTTONDOWN);
    Application.ProcessMessages();
  }
  void Release(int x, int y) {
    backend_->SetCursorClientPos(x, y);
    backend_->PostMouse(WM_LBUTTONUP);
    Application.ProcessMessages();
  }
  void MoveTo(int x, int y) {
    backend_->PostMouseMove(x, y);
    Application.ProcessMessages();
  }
  void Key(int vk) {
    backend_->PostKey(WM_KEYDOWN, vk);
    Application.ProcessMessages();
  }
  // Looks the window up afresh at each call, so the result is right after a second Load as well. A
  // name that is not in the layout gives nullptr.
  TVWinControl* Window(const char* name) { return controller_->FindWindow(name); }
};

// The client area starts 6 to the right of and 34 below the window's corner, so on the display
// Btn_A covers (116, 144)-(216, 174) and Btn_B (116, 194)-(216, 224). Several tests use points
// worked out from these numbers; moving the window or a button means changing them too.
const WindowSpec kMenu{"WIN_MENU", {100, 100, 300, 300}, {{"Btn_A", {10, 10, 100, 30}}, {"Btn_B", {10, 60, 100, 30}}}};
// Covers (200, 150)-(500, 450) and so overlaps the menu's lower right part, up to (400, 400). The
// left ends of the menu's buttons, where the tests press, stay clear of it.
const WindowSpec kOther{"WIN_OTHER", {200, 150, 300, 300}, {{"Btn_C", {10, 10, 100, 30}}}};

TEST_F(ControllerTest, OneClickGivesTheEventsInOrder) {
  Load({kMenu});
  TVControl* a = Window("WIN_MENU")->FindControl("Btn_A");
  const TRect ra = a->GetScreenRect();
  // The first click only gives Btn_A the focus. Without it the second click would have no control
  // to take the focus from, and the expected list could not begin with VM_KILLFOCUS.
  Press(ra.Left + 5, ra.Top + 5);
  Release(ra.Left + 5, ra.Top + 5);
  const TRect rb = Window("WIN_MENU")->FindControl("Btn_B")->GetScreenRect();
  events_.clear();
  Press(rb.Left + 5, rb.Top + 5);
  Release(rb.Left + 5, rb.Top + 5);
  // The focus changes hands before the press is reported, and the click and the change come before
  // the release. For both the press and the release the control hears of it first and the global
  // event follows.
  const std::vector<Event> expected = {
      {"Btn_A", VM_KILLFOCUS}, {"Btn_B", VM_SETFOCUS}, {"Btn_B", VM_MOUSEDOWN}, {"global", VM_MOUSEDOWN},
      {"Btn_B", VM_CLICK},     {"Btn_B", VM_CHANGE},   {"Btn_B", VM_MOUSEUP},   {"global", VM_MOUSEUP}};
  EXPECT_EQ(events_, expected);
  EXPECT_EQ(controller_->FocusedControl()->Name(), "Btn_B");
}

TEST_F(ControllerTest, ReleaseOverAnotherControlGivesNoClick) {
  Load({kMenu});
  const TRect ra = Window("WIN_MENU")->FindControl("Btn_A")->GetScreenRect();
  const TRect rb = Window("WIN_MENU")->FindControl("Btn_B")->GetScreenRect();
  // The press is made on Btn_A and its events are dropped, so the list below holds what the
  // release alone gives. Btn_B gets the release because the cursor is over it, but neither button
  // gets VM_CLICK or VM_CHANGE, as the press and the release did not meet on one control.
  Press(ra.Left + 5, ra.Top + 5);
  events_.clear();
  Release(rb.Left + 5, rb.Top + 5);
  const std::vector<Event> expected = {{"Btn_B", VM_MOUSEUP}, {"global", VM_MOUSEUP}};
  EXPECT_EQ(events_, expected);
}

TEST_F(ControllerTest, PressRaisesAWindowThatIsNotOnTop) {
  Load({kMenu, kOther});
  ASSERT_TRUE(Window("WIN_OTHER")->IsTopWindow());
  // The point pressed is (121, 149), left of WIN_OTHER, which starts at 200. The press therefore
  // hits the lower window directly, and raising it is an effect of the press.
  const TRect ra = Window("WIN_MENU")->FindControl("Btn_A")->GetScreenRect();
  Press(ra.Left + 5, ra.Top + 5);
  ASSERT_NE(controller_->FocusedControl(), nullptr);
  EXPECT_EQ(controller_->FocusedControl()->Name(), "Btn_A");
  EXPECT_TRUE(Window("WIN_MENU")->IsTopWindow());
}

TEST_F(ControllerTest, PressWhereNoWindowIsFocusesTheDesktop) {
  Load({kMenu});
  std::vector<std::pair<TVWinControl*, TVControl*>> seen;
  // Replaces the fixture's recorder, because this test needs the window and control pointers and
  // not the names. For the desktop the event passes the same object as window and as control.
  controller_->ControlEvent = [&](TVWinControl* w, TVControl* c, const TVMSG& msg) {
    if (msg.Code == VM_MOUSEDOWN) seen.emplace_back(w, c);
  };
  Press(700, 500);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, controller_->Desktop());
  EXPECT_EQ(seen[0].second, controller_->Desktop());
  EXPECT_EQ(controller_->FocusedControl(), controller_->Desktop());
}

TEST_F(ControllerTest, DisabledWindowPassesThePressToTheOneBelow) {
  WindowSpec top = kOther;
  // With equal bounds the upper window's Btn_C lies exactly over Btn_A, since both are at (10, 10)
  // in their client areas. If the disabled window still took the press, the focus would land on
  // Btn_C and the name below would differ.
  top.bounds = kMenu.bounds;  // exactly over the menu
  top.enabled = false;
  Load({kMenu, top});
  const TRect ra = Window("WIN_MENU")->FindControl("Btn_A")->GetScreenRect();
  Press(ra.Left + 5, ra.Top + 5);
  EXPECT_EQ(controller_->FocusedControl()->Name(), "Btn_A");
}

TEST_F(ControllerTest, KeysReachOnlyTheFocusedControlAndAlwaysTheGlobalEvent) {
  Load({kMenu});
  // Keys are routed only while the cursor is inside the display, so it is put there first, at a
  // point where no window is. Nothing has the focus yet, so the key reaches the global event
  // alone.
  backend_->SetCursorClientPos(10, 10);
  Key(VK_LEFT);
  EXPECT_EQ(events_, (std::vector<Event>{{"global", VM_KEYDOWN}}));
  const TRect ra = Window("WIN_MENU")->FindControl("Btn_A")->GetScreenRect();
  Press(ra.Left + 5, ra.Top + 5);
  events_.clear();
  Key(VK_LEFT);
  EXPECT_EQ(events_, (std::vector<Event>{{"Btn_A", VM_KEYDOWN}, {"global", VM_KEYDOWN}}));
}

TEST_F(ControllerTest, InputWithTheCursorOutsideTheDisplayIsNotRouted) {
  Load({kMenu});
  // Five pixels left of the display is enough to hold back the mouse press and the key alike; not
  // even the global event hears of them.
  backend_->SetCursorClientPos(-5, 10);
  backend_->PostMouse(WM_LBUTTONDOWN);
  backend_->PostKey(WM_KEYDOWN, VK_LEFT);
  Application.ProcessMessages();
  EXPECT_TRUE(events_.empty());
}

TEST_F(ControllerTest, DisplayBroadcastsReachTheGameWhereverTheCursorIs) {
  Load({kMenu});
  std::vector<uint32_t> broadcasts;
  controller_->GlobalEvent = [&](const TVMSG& msg) {
    if (IsBroadcastMessage(msg.Code)) broadcasts.push_back(msg.Code);
  };
  // The point lies outside both the old 800 x 600 and the new 1024 x 768 display, so ordinary
  // input would be dropped here. The size message has to arrive before the init message, once
  // each, and the desktop takes the new size without a call from the test.
  backend_->SetCursorClientPos(2000, 2000);
  form_->SetClientSize(1024, 768);
  draw_->Initialize();
  EXPECT_EQ(broadcasts, (std::vector<uint32_t>{VM_DISPLAYSIZE, VM_DISPLAYINIT}));
  EXPECT_EQ(controller_->Desktop()->Width(), 1024);
  EXPECT_EQ(controller_->Desktop()->Height(), 768);
  EXPECT_TRUE(controller_->DrawingEnabled());
}

TEST_F(ControllerTest, WindowFollowsTheMouseOnlyWhenGrabbedOnItsTitleStrip) {
  WindowSpec w = kMenu;
  w.tileMovable = true;
  Load({w});
  TVForm* form = dynamic_cast<TVForm*>(Window("WIN_MENU"));
  ASSERT_NE(form, nullptr);
  // Grabbed in the client area, below the strip: the window stays.
  const TRect client = form->ClientScreenRect();
  // The point is at x = 256, right of both buttons, which end at 216, so the window itself is
  // grabbed and not a control.
  Press(client.Left + 150, client.Bottom - 5);
  backend_->SetKeyDown(VK_LBUTTON, true);
  MoveTo(client.Left + 170, client.Bottom + 5);
  EXPECT_EQ(form->Left(), 100);
  Release(client.Left + 170, client.Bottom + 5);
  // Grabbed on the strip: it moves with the cursor.
  const TRect strip = form->Tile()->TileScreenRect();
  // The cursor goes from (150, 3) to (170, 13) within the strip's coordinates, a shift of (20,
  // 10), which takes the window from (100, 100) to (120, 110).
  Press(strip.Left + 150, strip.Top + 3);
  backend_->SetKeyDown(VK_LBUTTON, true);
  MoveTo(strip.Left + 170, strip.Top + 13);
  EXPECT_EQ(form->Left(), 120);
  EXPECT_EQ(form->Top(), 110);
}

// The menu with a third button that reaches past the window's right edge: client coordinates
// (250, 10), 100 x 30, so on the display (356, 144)-(456, 174) while the window ends at 400 and
// its client area at 394.
const WindowSpec kMenuWithOverhang{"WIN_MENU",
                                   {100, 100, 300, 300},
                                   {{"Btn_A", {10, 10, 100, 30}}, {"Btn_B", {10, 60, 100, 30}}, {"Btn_C", {250, 10, 100, 30}}}};

// ControlAtCursor is a query with a side effect: when the control found is not the one hovered so
// far, it sends the leave message to the old one and then the enter message to the new one. When
// no window is under the cursor it returns nullptr and leaves the hover as it was.
TEST_F(ControllerTest, ControlAtCursorFindsTheTopmostAndMovesTheHoverWithItsMessages) {
  Load({kMenuWithOverhang});
  // The window at (100, 100), 300 x 300; its client area starts at (106, 134).
  struct Step {
    int x, y;
    const char* found;  // nullptr: none
    std::vector<Event> messages;
    const char* hovered;
  };
  // The steps build on one another, since each starts with the hover the one before left behind; a
  // step put in between changes the messages of the next. The first has no leave message because
  // nothing is hovered yet. The second, (215, 173), is the last pixel of Btn_A, whose right and
  // bottom edges at 216 and 174 are exclusive.
  const Step steps[] = {
      {120, 150, "Btn_A", {{"Btn_A", VM_MOUSEENTER}}, "Btn_A"},
      {215, 173, "Btn_A", {}, "Btn_A"},  // still the same: no messages
      {120, 200, "Btn_B", {{"Btn_A", VM_MOUSELEAVE}, {"Btn_B", VM_MOUSEENTER}}, "Btn_B"},
      {300, 300, "WIN_MENU", {{"Btn_B", VM_MOUSELEAVE}, {"WIN_MENU", VM_MOUSEENTER}}, "WIN_MENU"},
      // Outside the client area but on the control and in the window: the control.
      {397, 150, "Btn_C", {{"WIN_MENU", VM_MOUSELEAVE}, {"Btn_C", VM_MOUSEENTER}}, "Btn_C"},
      // On the control but past the window: no window, so nothing, and the hover stays.
      {420, 150, nullptr, {}, "Btn_C"},
      {700, 500, nullptr, {}, "Btn_C"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.x) + ", " + std::to_string(step.y));
    backend_->SetCursorClientPos(step.x, step.y);
    events_.clear();
    TVControl* found = controller_->ControlAtCursor();
    if (step.found == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->Name(), step.found);
    }
    EXPECT_EQ(events_, step.messages);
    // Checked on the steps that find nothing too: the last two return nullptr while Btn_C is still
    // hovered.
    ASSERT_NE(controller_->HoveredControl(), nullptr);
    EXPECT_EQ(controller_->HoveredControl()->Name(), step.hovered);
  }
  EXPECT_TRUE(Window("WIN_MENU")->FindControl("Btn_C")->MouseIn());
  EXPECT_FALSE(Window("WIN_MENU")->FindControl("Btn_A")->MouseIn());
}

TEST_F(ControllerTest, HiddenOrDisabledControlsAndWindowsAreNotUnderTheCursor) {
  Load({kMenu});
  TVWinControl* menu = Window("WIN_MENU");
  menu->FindControl("Btn_A")->SetVisible(false);
  backend_->SetCursorClientPos(120, 150);
  // With the button hidden, the same point falls through to the window behind it. Disabling the
  // button has the same effect further down.
  EXPECT_EQ(controller_->ControlAtCursor(), menu);
  menu->FindControl("Btn_A")->SetVisible(true);
  menu->FindControl("Btn_A")->SetEnabled(false);
  EXPECT_EQ(controller_->ControlAtCursor(), menu);
  menu->SetEnabled(false);
  // A disabled window is passed over together with its controls. The answer is nullptr and not the
  // desktop, unlike a press, which focuses the desktop where no window takes it.
  EXPECT_EQ(controller_->ControlAtCursor(), nullptr);
}

TEST_F(ControllerTest, TheHoveredControlIsRecordedBeforeTheLeaveAndEnterMessages) {
  Load({kMenu});
  std::vector<std::string> seen;  // receiver: the hovered control its handler sees
  // The handler asks the controller for the hovered control while the message is being delivered,
  // which shows what a real handler would see at that moment.
  controller_->ControlEvent = [&](TVWinControl*, TVControl* ctrl, const TVMSG& msg) {
    if (msg.Code != VM_MOUSEENTER && msg.Code != VM_MOUSELEAVE) return;
    const TVControl* hovered = controller_->HoveredControl();
    seen.push_back(ctrl->Name() + (msg.Code == VM_MOUSEENTER ? " enter: " : " leave: ") +
                   (hovered != nullptr ? hovered->Name() : "none"));
  };
  backend_->SetCursorClientPos(120, 150);
  controller_->ControlAtCursor();
  backend_->SetCursorClientPos(120, 200);
  // Going from Btn_A to Btn_B records Btn_B first and sends the messages afterwards, so the
  // handler for Btn_A's leave already sees Btn_B.
  controller_->ControlAtCursor();
  // A handler that asks (a control that repaints itself by the hover, say) sees the new one.
  EXPECT_EQ(seen, (std::vector<std::string>{"Btn_A enter: Btn_A", "Btn_A leave: Btn_B", "Btn_B enter: Btn_B"}));
}

TEST_F(ControllerTest, RecenterWindowsCentresOnlyVisibleWindowsThatShowCentred) {
  WindowSpec hidden = kOther;
  hidden.name = "WIN_HIDDEN";
  WindowSpec plain = kOther;
  plain.name = "WIN_PLAIN";
  Load({kMenu, hidden, plain});
  // The three windows cover the cases: one visible and centred, one centred but hidden, one
  // visible but not centred. The flag is set after Load has shown them, so they still stand at the
  // positions from the layout when RecenterWindows is called.
  Window("WIN_MENU")->SetShowCentered(true);
  Window("WIN_HIDDEN")->SetShowCentered(true);
  Window("WIN_HIDDEN")->Hide();
  const TPoint plainAt{Window("WIN_PLAIN")->Left(), Window("WIN_PLAIN")->Top()};
  const TPoint hiddenAt{Window("WIN_HIDDEN")->Left(), Window("WIN_HIDDEN")->Top()};
  controller_->RecenterWindows();
  // 300 x 300 on the 800 x 600 desktop.
  EXPECT_EQ(Window("WIN_MENU")->Left(), 250);
  EXPECT_EQ(Window("WIN_MENU")->Top(), 150);
  EXPECT_EQ((TPoint{Window("WIN_PLAIN")->Left(), Window("WIN_PLAIN")->Top()}), plainAt);
  EXPECT_EQ((TPoint{Window("WIN_HIDDEN")->Left(), Window("WIN_HIDDEN")->Top()}), hiddenAt);
  // After the display grew to 1024 x 768.
  form_->SetClientSize(1024, 768);
  draw_->Initialize();
  // The new position depends on the desktop having taken the display's size. Then (1024 - 300) / 2
  // = 362 and (768 - 300) / 2 = 234.
  ASSERT_EQ(controller_->Desktop()->Width(), 1024);
  controller_->RecenterWindows();
  EXPECT_EQ(Window("WIN_MENU")->Left(), 362);
  EXPECT_EQ(Window("WIN_MENU")->Top(), 234);
}

TEST_F(ControllerTest, HideAllHidesEveryWindowButNotTheDesktop) {
  Load({kMenu, kOther});
  controller_->HideAll();
  EXPECT_FALSE(Window("WIN_MENU")->Visible());
  EXPECT_FALSE(Window("WIN_OTHER")->Visible());
  // The desktop is not in the window list and FindWindow does not find it by name, so it is
  // reached through its own accessor.
  EXPECT_TRUE(controller_->Desktop()->Visible());
}

// The colour the display shows at a point.
TColor ShownAt(TDXDraw* draw, int x, int y) {
  const TDirectDrawSurface* s = draw->Surface();
  // The pixel is in the surface's own format; converting it back lets the tests compare it with a
  // colour constant.
  return s->DeviceToColor(s->GetPixel(x, y));
}

TEST_F(ControllerTest, RefreshAllRebuildsEveryWindowAndEveryControlInIt) {
  Load({kMenu});
  TVWinControl* menu = Window("WIN_MENU");
  auto* button = static_cast<TVGraphControl*>(menu->FindControl("Btn_A"));
  // Start and end colour are the same, so the gradient is a flat fill and the point that is read
  // back does not matter as long as it is inside the control.
  for (TVGraphControl* c : {static_cast<TVGraphControl*>(menu), button}) {
    c->Gradient()->SetStartColor(clRed);
    c->Gradient()->SetEndColor(clRed);
    c->SetBackGround(bkGradient);
  }
  controller_->PaintAll();
  // (300, 300) is in the window's client area, (160, 160) in the button's.
  EXPECT_EQ(ShownAt(draw_, 300, 300), clRed);
  EXPECT_EQ(ShownAt(draw_, 160, 160), clRed);
  // New colours show only after a rebuild.
  for (TVGraphControl* c : {static_cast<TVGraphControl*>(menu), button}) {
    c->Gradient()->SetStartColor(clBlue);
    c->Gradient()->SetEndColor(clBlue);
  }
  // This frame still shows red: setting the colours of a gradient that is already the background
  // does not rebuild it. It proves that the blue below comes from RefreshAll and not from painting
  // again.
  controller_->PaintAll();
  EXPECT_EQ(ShownAt(draw_, 300, 300), clRed);
  controller_->RefreshAll();
  controller_->PaintAll();
  EXPECT_EQ(ShownAt(draw_, 300, 300), clBlue);
  EXPECT_EQ(ShownAt(draw_, 160, 160), clBlue);
}

TEST_F(ControllerTest, SurfacesReleasedStopThePaintingAndRestoredRefreshAndResumeIt) {
  Load({kMenu});
  auto* menu = static_cast<TVGraphControl*>(Window("WIN_MENU"));
  menu->SetColor(clRed);
  controller_->PaintAll();
  ASSERT_EQ(ShownAt(draw_, 300, 300), clRed);
  // The notification is given by hand, without the surfaces being lost, so the display can still
  // be read and shown to keep its red pixel while painting is off.
  controller_->DisplayNotify(draw_, dnSurfacesReleased);  // kind 5
  EXPECT_FALSE(controller_->DrawingEnabled());
  menu->SetColor(clLime);
  controller_->PaintAll();
  EXPECT_EQ(ShownAt(draw_, 300, 300), clRed);  // nothing was painted
  // The gradient is made the background while blue and turned yellow afterwards. If restoring only
  // switched the painting on again, the frame would show blue; yellow shows that the controls were
  // rebuilt as well.
  menu->Gradient()->SetStartColor(clBlue);
  menu->Gradient()->SetEndColor(clBlue);
  menu->SetBackGround(bkGradient);
  menu->Gradient()->SetStartColor(clYellow);  // shows only after a rebuild
  menu->Gradient()->SetEndColor(clYellow);
  draw_->Restore();  // kind 6
  EXPECT_TRUE(controller_->DrawingEnabled());
  controller_->PaintAll();
  EXPECT_EQ(ShownAt(draw_, 300, 300), clYellow);
}

TEST_F(ControllerTest, AMovableWindowFollowsTheMouseFromItsClientArea) {
  Load({kMenu});
  TVWinControl* menu = Window("WIN_MENU");
  menu->SetMovable(true);
  // The grab is 200 right of and 200 below the window's corner, and that distance is kept: at
  // (330, 290) the corner is at (130, 90), at (790, 590) it is at (590, 390), which puts the right
  // edge at 890 on a display 800 wide.
  Press(300, 300);  // the client area, no control there
  backend_->SetKeyDown(VK_LBUTTON, true);
  MoveTo(330, 290);
  EXPECT_EQ(menu->Left(), 130);
  EXPECT_EQ(menu->Top(), 90);
  // Without limits: partly off the display.
  MoveTo(790, 590);
  EXPECT_EQ(menu->Left(), 590);
  EXPECT_EQ(menu->Top(), 390);
  // No release message is posted. The state of the button alone ends the drag, so the next move
  // leaves the window where it is.
  backend_->SetKeyDown(VK_LBUTTON, false);
  MoveTo(10, 10);
  EXPECT_EQ(menu->Left(), 590);
}

TEST_F(ControllerTest, AMovableControlFollowsTheMouseInsideItsWindow) {
  Load({kMenu});
  TVControl* a = Window("WIN_MENU")->FindControl("Btn_A");
  a->SetMovable(true);
  Press(120, 150);
  backend_->SetKeyDown(VK_LBUTTON, true);
  MoveTo(145, 160);
  EXPECT_EQ(a->Left(), 35);  // client coordinates: from (10, 10) by (25, 10)
  EXPECT_EQ(a->Top(), 20);
  EXPECT_EQ(Window("WIN_MENU")->Left(), 100);  // its window stays
  // A control that is not Movable stays where it is.
  TVControl* b = Window("WIN_MENU")->FindControl("Btn_B");
  // The release is at the place Btn_A was dragged to. The left button still counts as held from
  // the drag before, so the move after the next press is a real attempt to drag Btn_B.
  Release(145, 160);
  Press(120, 200);
  MoveTo(160, 230);
  EXPECT_EQ(b->Left(), 10);
  EXPECT_EQ(b->Top(), 60);
}

TEST_F(ControllerTest, ARightButtonDragFocusesButMovesNothing) {
  Load({kMenu, kOther});
  TVWinControl* menu = Window("WIN_MENU");
  menu->SetMovable(true);
  ASSERT_FALSE(menu->IsTopWindow());
  // At x = 150 the point is left of WIN_OTHER, which starts at 200, and at y = 380 it is below
  // both of the menu's buttons and above the window's end at 400.
  backend_->SetCursorClientPos(150, 380);  // the menu's client area, beside the other window
  backend_->PostMouse(WM_RBUTTONDOWN);
  Application.ProcessMessages();
  EXPECT_EQ(controller_->FocusedControl(), menu);
  EXPECT_TRUE(menu->IsTopWindow());
  backend_->SetKeyDown(VK_RBUTTON, true);
  // The window is Movable and its button is held, so nothing but the choice of button keeps it
  // from following by (30, 10). Focus and stacking order do not depend on that choice.
  MoveTo(180, 390);
  EXPECT_EQ(menu->Left(), 100);
  EXPECT_EQ(menu->Top(), 100);
}

TEST_F(ControllerTest, TheDesktopNeverMoves) {
  Load({kMenu});
  // Its strip is hidden, so even a movable strip gives no place to grab it by.
  controller_->Desktop()->Tile()->SetMovable(true);
  // The press must land on the desktop itself for the test to mean anything; (700, 500) is clear
  // of the menu, which ends at (400, 400).
  Press(700, 500);
  ASSERT_EQ(controller_->FocusedControl(), controller_->Desktop());
  backend_->SetKeyDown(VK_LBUTTON, true);
  MoveTo(650, 450);
  EXPECT_EQ(controller_->Desktop()->Left(), 0);
  EXPECT_EQ(controller_->Desktop()->Top(), 0);
}

TEST_F(ControllerTest, LayoutNamesAndLookUp) {
  Load({kMenu});
  EXPECT_EQ(controller_->LayoutName(), "TEST");
  EXPECT_EQ(controller_->ImageLibFolder(), "GFX");
  // Window names are compared without regard to case. The desktop is not part of the layout and is
  // not found by its name.
  EXPECT_EQ(controller_->FindWindow("win_menu"), Window("WIN_MENU"));
  EXPECT_EQ(controller_->FindWindow("Desktop"), nullptr);
  // After a clear the layout has a default name, and SetLayoutName then gives the new name to both
  // libraries too. A controller that has never had a layout leaves them empty, as the next test
  // shows.
  controller_->ClearLayout();
  EXPECT_EQ(controller_->LayoutName(), "Noname");
  EXPECT_EQ(controller_->WindowList()->Count(), 0);
  controller_->SetLayoutName("NEXT");
  EXPECT_EQ(controller_->ImageLibName(), "NEXT");
  EXPECT_EQ(controller_->SoundLibName(), "NEXT");
}

TEST_F(ControllerTest, NewControllerKeepsLibraryNamesOnSetLayoutName) {
  // A second controller on the same form, held on the stack so that it is gone before TearDown
  // frees the form.
  TController fresh(form_);
  EXPECT_EQ(fresh.LayoutName(), "NoName");
  fresh.SetLayoutName("X");
  EXPECT_EQ(fresh.ImageLibName(), "");
  EXPECT_EQ(fresh.SoundLibName(), "");
}

TEST_F(ControllerTest, EmptyLayoutAndDuplicateWindowNames) {
  // A layout of no windows is valid: it is read without an error and painting stays on.
  Load({});
  EXPECT_EQ(controller_->WindowList()->Count(), 0);
  EXPECT_TRUE(controller_->DrawingEnabled());

  WindowSpec twin = kOther;
  // Differs from WIN_MENU in case only, which still counts as the same name. The message quotes
  // the second window's name as it was written.
  twin.name = "win_menu";
  TMemoryStream stream;
  WriteLayout(stream, {kMenu, twin});
  stream.SetPosition(0);
  try {
    controller_->ReadLayout(stream);
    // FAIL records the failure and returns; it throws nothing, so the handler below does not catch
    // it.
    FAIL() << "a second window of the same name was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "A component named win_menu already exists");
  }
}

TEST_F(ControllerTest, FailedLayoutLeavesItsWindowsUnlinkedAndTheControllerUsable) {
  TMemoryStream stream;
  WriteLayout(stream, {kMenu, kOther});
  // Cut the file inside the second window's image.
  TMemoryStream cut;
  // Twenty bytes short, the second window's image ends too early and the reader throws, with at
  // least one window already in the list.
  cut.WriteBuffer(stream.Memory(), stream.Size() - 20);
  cut.SetPosition(0);
  EXPECT_THROW(controller_->ReadLayout(cut), Exception);
  ASSERT_GE(controller_->WindowList()->Count(), 1);
  TVWinControl* half = controller_->WindowList()->Items(0);
  // Windows are linked only after the whole layout has been read, so a window left by a failed
  // read has no link.
  EXPECT_EQ(half->Window(), nullptr);
  // Not hit: a press there focuses the desktop.
  const TRect r = half->GetBoundsRect();
  // For a linked window this point would be inside: for the menu it is (120, 140), just within the
  // client area that starts at (106, 134).
  Press(r.Left + 20, r.Top + 40);
  EXPECT_EQ(controller_->FocusedControl(), controller_->Desktop());
  controller_->PaintAll();

  // Reading a whole layout after a failed one works without a clear in between. The WIN_MENU that
  // may be left over does not clash with the new one.
  Load({kMenu});
  EXPECT_NE(Window("WIN_MENU")->Window(), nullptr);
}

TEST_F(ControllerTest, MissingLayoutFileShowsAMessageAndChangesNothing) {
  Load({kMenu});
  // A missing layout file is reported in a message box and does not throw, unlike a missing
  // library. The path is shown with its backslashes turned into slashes, and the layout loaded
  // before stays in place.
  controller_->LoadLayout("no\\such\\LAYOUT.VWP");
  ASSERT_EQ(backend_->MessageBoxes().size(), 1u);
  EXPECT_EQ(backend_->MessageBoxes()[0], "Message: Can not find file \"no/such/LAYOUT.VWP\"");
  EXPECT_NE(Window("WIN_MENU"), nullptr);
}

TEST_F(ControllerTest, LibrariesAreReadFromTheFoldersTheLayoutNames) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time apart.
  const fs::path dir = fs::temp_directory_path() / ("t3_ctl_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "gfx");
  TMemoryStream stream;
  WriteLayout(stream, {kMenu});
  stream.SaveToFile((dir / "LAYOUT.VWP").string());
  // The image library is missing: the error names GFX/MENU.vtl beside the layout.
  try {
    controller_->LoadLayout((dir / "LAYOUT.VWP").string());
    FAIL() << "a missing image library was not reported";
  } catch (const EStreamError& e) {
    // The path has the folder as the layout spells it, GFX, though the folder made above is gfx.
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + (dir / "GFX" / "MENU.vtl").string());
  }
  // The layout itself was read and linked before the libraries.
  EXPECT_NE(Window("WIN_MENU"), nullptr);
  fs::remove_all(dir);
}

// A folder of its own for the library files of one test, removed afterwards.
class LibraryFolder {
 public:
  // The path depends on the process id alone, so two of these objects alive at once would share
  // one folder, and the first to go would delete the other's files. Anything left at that path is
  // removed before the folder is made.
  LibraryFolder() : dir_(std::filesystem::temp_directory_path() / ("t3_lib_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~LibraryFolder() { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& relative = "") const {
    return relative.empty() ? dir_.string() : (dir_ / relative).string();
  }
  // An image library holding one 4 x 3 picture named Pic, and a sound library of one wave.
  void WriteLibraries(const std::string& imageFile, const std::string& soundFile) const {
    if (!imageFile.empty()) {
      std::filesystem::create_directories(std::filesystem::path(Path(imageFile)).parent_path());
      TDXImageList images(nullptr);
      TPictureCollectionItem* item = images.Items().Add();
      item->SetName("Pic");
      item->Picture().SetSize(4, 3, 24);
      images.SaveToFile(Path(imageFile));
    }
    if (!soundFile.empty()) {
      std::filesystem::create_directories(std::filesystem::path(Path(soundFile)).parent_path());
      TDXWaveList sounds(nullptr);
      TWaveCollectionItem* wave = sounds.Items().Add();
      wave->SetName("Ding");
      wave->SetWave(TWaveFormat{}, std::vector<uint8_t>(64, 0x80));
      sounds.SaveToFile(Path(soundFile));
    }
  }
  // The layout file sits at the top of the folder, and the library folders it names are looked for
  // from there.
  void WriteLayoutFile(const std::string& imageFolder, const std::string& soundFolder) const {
    TMemoryStream stream;
    WriteLayout(stream, {kMenu}, "TEST", imageFolder, soundFolder);
    stream.SaveToFile(Path("LAYOUT.VWP"));
  }

 private:
  std::filesystem::path dir_;
};

// Gives the text of the exception, or an empty string when nothing was thrown. A missing layout
// file shows a message box instead of throwing and so gives an empty string as well; the result
// means "loaded" only when the file is known to exist.
std::string LoadError(TController& controller, const std::string& file) {
  try {
    controller.LoadLayout(file);
  } catch (const Exception& e) {
    return e.what();
  }
  return "";
}

TEST_F(ControllerTest, AMissingLibraryIsCannotOpenFileWithThePathItWasLookedFor) {
  LibraryFolder folder;
  folder.WriteLayoutFile("GFX", "SFX");
  const std::string layout = folder.Path("LAYOUT.VWP");
  EXPECT_EQ(LoadError(*controller_, layout), "Cannot open file " + folder.Path() + "/GFX/MENU.vtl");
  // With the pictures there, the sounds are missing next.
  folder.WriteLibraries("GFX/MENU.vtl", "");
  // The image library is loaded before the sound library, so the sounds are missed only once the
  // pictures are found. The second load starts from the layout that the first, failed one left
  // behind.
  EXPECT_EQ(LoadError(*controller_, layout), "Cannot open file " + folder.Path() + "/SFX/MENU.vsl");
}

TEST_F(ControllerTest, LoadedLibrariesAreRestoredOntoTheDisplay) {
  LibraryFolder folder;
  folder.WriteLayoutFile("GFX", "SFX");
  folder.WriteLibraries("GFX/MENU.vtl", "SFX/MENU.vsl");
  ASSERT_EQ(LoadError(*controller_, folder.Path("LAYOUT.VWP")), "");
  // The picture was saved as Pic, so the look-up ignores case. A pattern surface of the picture's
  // 4 x 3 shows that the image was put onto the display and not just read from the file.
  const TPictureCollectionItem* picture = controller_->ImageList()->Find("pic");
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->PatternSurface(), nullptr) << "restored onto the display's surfaces";
  EXPECT_EQ(picture->PatternSurface()->Width(), 4);
  EXPECT_EQ(picture->PatternSurface()->Height(), 3);
  ASSERT_EQ(controller_->WaveList()->Items().Count(), 1);
  EXPECT_EQ(controller_->WaveList()->Items().Items(0)->Name(), "Ding");
  EXPECT_NE(Window("WIN_MENU"), nullptr);
  EXPECT_TRUE(controller_->DrawingEnabled());
}

TEST_F(ControllerTest, AnEmptyLibraryFolderFindsTheLibraryBesideTheLayout) {
  // The two backslashes in a row that an empty folder gives are read as one.
  LibraryFolder folder;
  folder.WriteLayoutFile("", "");
  // The same names that lie in GFX and SFX in the other tests are written here directly beside
  // LAYOUT.VWP.
  folder.WriteLibraries("MENU.vtl", "MENU.vsl");
  ASSERT_EQ(LoadError(*controller_, folder.Path("LAYOUT.VWP")), "");
  EXPECT_NE(controller_->ImageList()->Find("Pic"), nullptr);
  EXPECT_EQ(controller_->WaveList()->Items().Count(), 1);
}

// --- Painting what changed ---------------------------------------------------------------

// The back surface's pixels, to compare a frame that painted what changed with a full repaint.
std::vector<uint32_t> Pixels(const TDirectDrawSurface& s) {
  std::vector<uint32_t> out;
  // Row by row from the top, so two results can be compared as a whole when the surfaces have the
  // same size: 480000 values at 800 x 600.
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) out.push_back(s.GetPixel(x, y));
  }
  return out;
}

// Every test starts with both windows painted and nothing left to repaint, so what PaintAll
// returns afterwards comes from the test's own changes.
class ControllerPaintTest : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    Load({kMenu, kOther});
    Window("WIN_MENU")->SetColor(clNavy);
    Window("WIN_OTHER")->SetColor(clMaroon);
    // Takes in the damage from loading and from the two colours. Without this frame the first
    // PaintAll of a test would return true whatever the test did.
    ASSERT_TRUE(controller_->PaintAll());
  }
  TDirectDrawSurface& Back() { return *draw_->Surface(); }
  TVControl* Control(const char* window, const char* name) { return Window(window)->FindControl(name); }
  // A marker where nothing is to change: a frame that repaints only what changed keeps it.
  void Mark(int x, int y) { Back().SetPixel(x, y, 0x123456); }
  bool Marked(int x, int y) { return Back().GetPixel(x, y) == 0x123456u; }
  TPoint Centre(const char* button) {
    const TRect r = Control("WIN_MENU", button)->GetScreenRect();
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // A surface drawer of 20 x 20 at (x, y) in the window, linked to it and the controller.
  TVSurfDrawer* AddDrawer(const char* window, int x, int y) {
    // The controller is the owner, so a test does not delete the drawer. It is made after the
    // layout was read, so adding it to the window's list and linking it to the window and the
    // controller has to be done by hand here.
    auto* drawer = new TVSurfDrawer(controller_);
    drawer->SetBounds(x, y, 20, 20);
    Window(window)->Controls()->Add(drawer);
    drawer->SetWindow(Window(window));
    drawer->SetController(controller_);
    return drawer;
  }
};

TEST_F(ControllerPaintTest, AFrameWithNothingChangedPaintsNothing) {
  Mark(5, 5);
  Mark(150, 150);
  // PaintAll returns whether it painted anything. The marks are on the desktop at (5, 5) and on
  // Btn_A at (150, 150), so both a window and the background are watched.
  EXPECT_FALSE(controller_->PaintAll());
  EXPECT_TRUE(Marked(5, 5));
  EXPECT_TRUE(Marked(150, 150));
  // A full repaint paints every window again, and the desktop.
  controller_->SetFullRepaint(true);
  EXPECT_TRUE(controller_->PaintAll());
  EXPECT_FALSE(Marked(5, 5));
  EXPECT_FALSE(Marked(150, 150));
}

TEST_F(ControllerPaintTest, RepaintingWhatChangedGivesTheFullRepaintsPixels) {
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes add up, as each is applied to what the ones before left, and some need their
  // place: the window must be hidden before it is shown, and showing it puts it on top, which
  // gives bringing the menu to the front something to change.
  const std::vector<Change> changes = {
      {"a caption", [&] { static_cast<TVPanel*>(Control("WIN_MENU", "Btn_A"))->SetCaption("Other"); }},
      {"a colour", [&] { static_cast<TVGraphControl*>(Control("WIN_MENU", "Btn_B"))->SetColor(clLime); }},
      {"a move", [&] { Window("WIN_OTHER")->MoveTo(40, 20); }},
      {"a resize", [&] { Control("WIN_OTHER", "Btn_C")->SetWidth(30); }},
      {"a hidden window", [&] { Window("WIN_OTHER")->Hide(); }},
      {"a shown window", [&] { Window("WIN_OTHER")->Show(); }},
      {"the stacking order", [&] { Window("WIN_MENU")->BringToFront(); }},
      {"a disabled control", [&] { Control("WIN_MENU", "Btn_A")->SetEnabled(false); }},
      // Hover follows the hit test that controls ask for; with none asking, a move changes
      // nothing, and the frame must still match.
      {"a move of the mouse", [&] { MoveTo(Centre("Btn_B").X, Centre("Btn_B").Y); }},
      {"a press", [&] { Press(Centre("Btn_B").X, Centre("Btn_B").Y); }},
      {"a release", [&] { Release(Centre("Btn_B").X, Centre("Btn_B").Y); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The far corner is away from both windows, before and after each change. If the mark is gone,
    // the frame painted more than what changed.
    Mark(799, 599);
    change.apply();
    controller_->PaintAll();
    EXPECT_TRUE(Marked(799, 599)) << "a part that did not change was painted";
    const std::vector<uint32_t> changed = Pixels(Back());
    Back().SetPixel(799, 599, 0);
    // The same state is now painted in full, to give the picture that the partial frame has to
    // match.
    controller_->DamageAll();
    ASSERT_TRUE(controller_->PaintAll());
    // The full repaint painted over the mark, while the saved frame still has it. Putting it back
    // makes the two equal at that pixel.
    Back().SetPixel(799, 599, 0x123456);
    // Compared with EXPECT_TRUE so that a difference does not print two lists of 480000 pixels.
    EXPECT_TRUE(changed == Pixels(Back())) << "painting what changed differs from a full repaint";
  }
  // And a change after them is still seen.
  static_cast<TVGraphControl*>(Control("WIN_MENU", "Btn_B"))->SetColor(clYellow);
  EXPECT_TRUE(controller_->PaintAll());
}

// A panel that counts how often it is painted.
class CountingPanel : public TVPanel {
 public:
  using TVPanel::TVPanel;
  void Paint() override {
    ++paints;
    TVPanel::Paint();
  }
  int paints = 0;
};

TEST_F(ControllerPaintTest, AControlOutsideWhatIsRepaintedIsLeftOut) {
  auto* panel = new CountingPanel(controller_);
  // On the display this is (116, 244)-(176, 274). Btn_B ends at y = 224 and WIN_OTHER starts at x
  // = 200, so a change of either button colour repaints nothing that touches the panel.
  panel->SetBounds(10, 110, 60, 30);  // below Btn_B, clear of WIN_OTHER
  Window("WIN_MENU")->Controls()->Add(panel);
  panel->SetWindow(Window("WIN_MENU"));
  panel->SetController(controller_);
  controller_->DamageAll();
  controller_->PaintAll();
  ASSERT_GT(panel->paints, 0);
  auto* other = static_cast<TVGraphControl*>(Control("WIN_MENU", "Btn_B"));
  int before = panel->paints;
  other->SetColor(clLime);
  ASSERT_TRUE(controller_->PaintAll());
  EXPECT_EQ(panel->paints, before) << "painted though only Btn_B changed";
  panel->SetColor(clYellow);
  controller_->PaintAll();
  // Exactly one more: a panel that changed is painted once in the frame.
  EXPECT_EQ(panel->paints, before + 1);
  // Rings wider than the panel reach past its bounds: it is painted whatever changes.
  panel->SetBevelWidth(40);
  // This frame takes in the change of the bevel itself, so the count saved next grows only through
  // the change of Btn_B.
  controller_->PaintAll();
  before = panel->paints;
  other->SetColor(clAqua);
  controller_->PaintAll();
  EXPECT_EQ(panel->paints, before + 1);
}

TEST_F(ControllerPaintTest, ADisplayChangeOrANewLayoutRepaintsEverything) {
  Mark(5, 5);
  // Initialising at the same size is enough to have everything repainted; the mark on the bare
  // desktop, which no window covers, shows it.
  draw_->Initialize();
  EXPECT_TRUE(controller_->PaintAll());
  EXPECT_FALSE(Marked(5, 5));
  Mark(5, 5);
  Load({kMenu});
  EXPECT_TRUE(controller_->PaintAll());
  EXPECT_FALSE(Marked(5, 5));
}

// A window wholly under an opaque window is not painted, yet its drawer that draws every frame
// still draws in every frame; what it draws costs no copy to the screen.
TEST_F(ControllerPaintTest, AWindowUnderAnOpaqueWindowIsLeftOutOfThePaintButNotOfTheFrame) {
  TVSurfDrawer* drawer = AddDrawer("WIN_OTHER", 0, 0);
  auto* panel = new CountingPanel(controller_);
  panel->SetBounds(30, 0, 20, 20);
  Window("WIN_OTHER")->Controls()->Add(panel);
  panel->SetWindow(Window("WIN_OTHER"));
  panel->SetController(controller_);
  int draws = 0;
  drawer->OnDraw = [&](TVSurfDrawer* d) {
    ++draws;
    // A new pixel every frame: the drawer is damaged in every frame.
    if (d->Content() != nullptr && d->Content()->Surface() != nullptr) d->Content()->Surface()->SetPixel(0, 0, draws);
  };
  drawer->SetAlwaysRedraw(true);
  controller_->SetFullRepaint(true);
  controller_->PaintAll();
  EXPECT_GT(draws, 0);
  EXPECT_GT(panel->paints, 0);
  TVWinControl* menu = Window("WIN_MENU");
  menu->SetBounds(0, 0, 800, 600);
  menu->BringToFront();
  controller_->PaintAll();
  int paints = panel->paints;
  int before = draws;
  controller_->PaintAll();
  controller_->PaintAll();
  EXPECT_EQ(panel->paints, paints) << "a covered window was painted";
  EXPECT_EQ(draws, before + 2) << "a covered drawer missed frames";
  // Painted only where something changed, the covered drawer's new pixels damage nothing.
  controller_->SetFullRepaint(false);
  controller_->PaintAll();
  before = draws;
  EXPECT_FALSE(controller_->PaintAll());
  EXPECT_EQ(draws, before + 1);
  // What its handler changes in a window that shows, the one over it, shows at once, also
  // right over the covered drawer.
  auto* label = new TVPanel(controller_);
  const TRect under = drawer->GetScreenRect();
  const TRect client = menu->ClientScreenRect();
  label->SetBounds(under.Left - client.Left, under.Top - client.Top, 20, 20);
  menu->Controls()->Add(label);
  label->SetWindow(menu);
  label->SetController(controller_);
  controller_->PaintAll();
  drawer->OnDraw = [&](TVSurfDrawer*) {
    ++draws;
    label->SetColor(clLime);
  };
  EXPECT_TRUE(controller_->PaintAll());
  const TRect shown = label->GetScreenRect();
  EXPECT_EQ(Back().GetPixel(shown.Left + 10, shown.Top + 10), Back().ColorMatch(clLime));
  before = draws;
  // Uncovered again, it is painted.
  menu->SetBounds(100, 100, 100, 100);
  controller_->PaintAll();
  EXPECT_GT(panel->paints, paints);
  EXPECT_EQ(draws, before + 1);
}

TEST_F(ControllerPaintTest, WhatTheGameDrawsIntoADrawersContentShowsAtTheNextFrame) {
  TVSurfDrawer* drawer = AddDrawer("WIN_MENU", 10, 10);
  Window("WIN_MENU")->BringToFront();
  controller_->DamageAll();
  controller_->PaintAll();
  EXPECT_FALSE(controller_->PaintAll());
  TDirectDrawSurface* content = drawer->Content()->Surface();
  ASSERT_NE(content, nullptr);
  // Drawn straight into the content's surface, with no call that tells the drawer or the
  // controller. The next frame has to find out by itself, and the one after it must be quiet
  // again.
  content->FillRect(Rect(0, 0, 5, 5), content->ColorMatch(clLime));
  EXPECT_TRUE(controller_->PaintAll());
  const TRect screen = drawer->GetScreenRect();
  EXPECT_EQ(Back().GetPixel(screen.Left + 2, screen.Top + 2), Back().ColorMatch(clLime));
  EXPECT_FALSE(controller_->PaintAll());
}

// A drawer whose handler runs every frame but draws only now and then: a frame after a
// handler that wrote nothing paints nothing; one that wrote the same pixels again neither;
// a changed pixel or content replaced by another surface shows at once.
TEST_F(ControllerPaintTest, ADrawerRedrawnEveryFrameIsDamagedOnlyWhenItsPixelsChange) {
  TVSurfDrawer* drawer = AddDrawer("WIN_MENU", 10, 10);
  std::function<void(TDirectDrawSurface&)> draw;
  // The handler stays the same through the test and runs whatever draw holds, so setting draw to
  // nullptr gives a handler that is called but writes nothing. The content and its surface are
  // checked first because either may be missing.
  drawer->OnDraw = [&](TVSurfDrawer* d) {
    if (draw && d->Content() != nullptr && d->Content()->Surface() != nullptr) draw(*d->Content()->Surface());
  };
  drawer->SetAlwaysRedraw(true);
  Window("WIN_MENU")->BringToFront();
  controller_->DamageAll();
  controller_->PaintAll();
  // Two frames are painted before the first check, to let the new drawer settle.
  controller_->PaintAll();
  EXPECT_FALSE(controller_->PaintAll()) << "nothing was drawn";
  draw = [](TDirectDrawSurface& s) { s.FillRect(Rect(0, 0, 5, 5), s.ColorMatch(clLime)); };
  EXPECT_TRUE(controller_->PaintAll());
  const TRect screen = drawer->GetScreenRect();
  EXPECT_EQ(Back().GetPixel(screen.Left + 2, screen.Top + 2), Back().ColorMatch(clLime));
  // The handler did write in this frame, but the same lime square over itself. It is the pixels
  // that are compared, not the fact that something was drawn.
  EXPECT_FALSE(controller_->PaintAll()) << "the same pixels drawn again";
  draw = nullptr;
  EXPECT_FALSE(controller_->PaintAll());
  draw = [](TDirectDrawSurface& s) { s.SetPixel(3, 3, s.ColorMatch(clRed)); };
  // One pixel inside the lime square is enough to count as a change.
  EXPECT_TRUE(controller_->PaintAll());
  EXPECT_EQ(Back().GetPixel(screen.Left + 3, screen.Top + 3), Back().ColorMatch(clRed));
  draw = nullptr;
  EXPECT_FALSE(controller_->PaintAll());
  // Another surface of the same size in place of the content, blue where the old one was lime.
  auto* other = new TAutoSurf(drawer->GetDXDraw(), nullptr);
  other->Surface()->SetSize(drawer->Width(), drawer->Height());
  other->Surface()->Fill(other->Surface()->ColorMatch(clBlue));
  // The handler draws nothing now, so the change can only be the surface itself. The pixel read at
  // (2, 2) was lime before, and the red one at (3, 3) is not used.
  drawer->SetContent(other);
  EXPECT_TRUE(controller_->PaintAll());
  EXPECT_EQ(Back().GetPixel(screen.Left + 2, screen.Top + 2), Back().ColorMatch(clBlue));
  EXPECT_FALSE(controller_->PaintAll());
}

TEST_F(ControllerPaintTest, AFocusedEditBoxIsDueWhenItsCaretBlinks) {
  auto* edit = new TVEdit(controller_);
  edit->SetBounds(10, 100, 80, 20);
  Window("WIN_MENU")->Controls()->Add(edit);
  edit->SetWindow(Window("WIN_MENU"));
  edit->SetController(controller_);
  edit->SetFocused(true);
  controller_->PaintAll();
  EXPECT_FALSE(controller_->PaintAll());
  // The time until a repaint is next due, here the blink of the caret. It must be above zero, or
  // taking 1 from it after the cast would wrap round.
  const int due = controller_->NextDueIn();
  ASSERT_GT(due, 0);
  // One step short of the time nothing is painted, and the last step brings the frame, so the
  // limit is exact.
  backend_->AdvanceClock(static_cast<uint32_t>(due) - 1);
  EXPECT_FALSE(controller_->PaintAll());
  backend_->AdvanceClock(1);
  EXPECT_TRUE(controller_->PaintAll());
  // Losing the focus is itself a change and takes one frame. After that no blink is due any more,
  // and NextDueIn says so with a negative value.
  edit->SetFocused(false);
  controller_->PaintAll();
  EXPECT_FALSE(controller_->PaintAll());
  EXPECT_LT(controller_->NextDueIn(), 0);
}

}  // namespace
}  // namespace tarvel
