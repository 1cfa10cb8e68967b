// The keyboard and the wheel through the real controller on the headless display: text input
// of other layouts, one character a keystroke, Tab focus and its mark, Enter and Space,
// Escape, Alt with a caption's marked letter, paste, and the wheel on each control.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controller/component_writer.h"
#include "controller/controller.h"
#include "controller/controller_fixture.h"
#include "controller/layout_io.h"
#include "controller/stream_image_io.h"
#include "controls/focus_mark.h"
#include "controls/vbutton.h"
#include "controls/vcheckbox.h"
#include "controls/vcustom_textbox.h"
#include "controls/vdesktop.h"
#include "controls/vedit.h"
#include "controls/vform.h"
#include "controls/vpanel.h"
#include "controls/vscrollbar.h"
#include "controls/vspin_edit.h"
#include "controls/vtextbox.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/stream.h"
#include "platform/core/strings.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/form.h"

namespace tarvel {
namespace {

// A window of the test's layout: its name, bounds and controls, each made and set up by
// the test and written through the component writer.
struct Win {
  // Also the name that Find and FindWindow look the window up by.
  std::string name;
  TRect bounds;
  // Factories, not controls, so one Win can be loaded again and again: each Load calls them for
  // fresh controls and frees those after writing.
  std::vector<std::function<TVControl*()>> controls;
};

// Returns a factory that captures its arguments by value, because it runs later, inside Load, when
// the caller's arguments are gone.
template <typename C>
std::function<TVControl*()> Make(const std::string& name, TRect r, std::function<void(C&)> setup = nullptr) {
  return [=]() -> TVControl* {
    auto* c = new C(nullptr);
    c->SetName(name);
    // Right and Bottom carry the width and height here, not edges: {10, 200, 100, 30} is a control
    // 100 wide and 30 high at (10, 200).
    c->SetBounds(r.Left, r.Top, r.Right, r.Bottom);
    // Runs last, so it can change what was set above. The nullptr default makes an empty function,
    // which would throw if called.
    if (setup) setup(*c);
    return c;
  };
}

// Tests follow one pattern: Load a layout, post input to the headless backend, let Run handle it,
// then compare events_ or a control's state.
class KeyboardTest : public ControllerFixture {
 protected:
  void SetUp() override {
    ControllerFixture::SetUp();
    // Keys count while the cursor is over the display.
    backend_->SetCursorClientPos(790, 590);
  }
  // Leaves out showing and hiding, so that the exact event lists in the tests hold only what the
  // input caused, even where a test hides a control.
  bool Recorded(uint32_t code) const override {
    return ControllerFixture::Recorded(code) && code != VM_SHOW && code != VM_HIDE;
  }

  // Writes the windows into a memory stream and has the fixture read them back, so the controls
  // under test are those the reader made, to be fetched with Find. The last window in the list
  // ends up on top. The Escape test loads repeatedly and counts on events_ starting empty each
  // time.
  void Load(const std::vector<Win>& windows) {
    TMemoryStream out;
    TLayoutHeader header;
    // The header comes first in the stream, so the count has to match the windows the loop below
    // writes.
    header.WindowCount = static_cast<int32_t>(windows.size());
    header.LayoutName = "TEST";
    WriteLayoutHeader(out, header);
    for (const Win& w : windows) {
      TVForm form(nullptr);
      form.SetName(w.name);
      form.SetBounds(w.bounds.Left, w.bounds.Top, w.bounds.Right, w.bounds.Bottom);
      std::vector<TVControl*> controls;
      for (const auto& make : w.controls) controls.push_back(make());
      WriteWindow(out, form, controls);
      // The controls have no owner, so they are freed by hand, and only once WriteWindow is done
      // with them.
      for (TVControl* control : controls) Free(control);
    }
    ReadAndShow(out);
  }

  // The window must exist. A control of another class than C gives null, which callers use
  // unchecked, so name and type must match the layout; a base class will do, as with
  // TVCustomTextBox for a TVTextBox.
  template <typename C = TVControl>
  C* Find(const char* window, const char* control) {
    return dynamic_cast<C*>(controller_->FindWindow(window)->FindControl(control));
  }
  // Posted input waits in the queue until this handles it, so checks belong after it.
  void Run() { Application.ProcessMessages(); }
  void Key(int vk) {
    backend_->PostKey(WM_KEYDOWN, vk);
    backend_->PostKey(WM_KEYUP, vk);
    Run();
  }
  // Key with a modifier held while it is handled.
  void KeyWith(int modifier, int vk) {
    // The modifier is a key state, not a posted message, so it adds no key events. Key empties the
    // queue before returning, which means the release below comes only after the key was handled.
    backend_->SetKeyDown(modifier, true);
    Key(vk);
    backend_->SetKeyDown(modifier, false);
  }
  // A keystroke as the real window delivers it: the key marked as typing through the text
  // input, the text, the key's release.
  void Keystroke(int vk, const std::string& utf8) {
    backend_->PostKey(WM_KEYDOWN, vk, true);
    backend_->PostText(utf8);
    backend_->PostKey(WM_KEYUP, vk);
    Run();
  }
  // Presses in the middle of the control: edges at 60 and 160 give 110. The move goes first
  // because the button messages carry no position of their own.
  void Click(TVControl* control) {
    const TRect r = control->GetScreenRect();
    backend_->PostMouseMove((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    backend_->PostMouse(WM_LBUTTONDOWN);
    backend_->PostMouse(WM_LBUTTONUP);
    Run();
  }
  // Positive notches turn the wheel up, which raises a spin edit's value but lowers a scroll bar's
  // position. The offset counts from the control's top left corner.
  void WheelOver(TVControl* control, int notches, TPoint offset = {4, 4}) {
    const TRect r = control->GetScreenRect();
    backend_->PostMouseMove(r.Left + offset.X, r.Top + offset.Y);
    backend_->PostWheel(notches);
    Run();
  }
  // The edit holds Windows-1250 bytes while the literals in the tests are UTF-8, so the text is
  // converted before comparing.
  std::string Utf8Text(const char* window, const char* control) {
    return Win1250ToUtf8(Find<TVEdit>(window, control)->Text());
  }
  // Counts everything since events_ was last cleared, so tests clear it just before the input they
  // measure.
  int Count(uint32_t code) const {
    int n = 0;
    for (const Event& e : events_) n += e.code == code;
    return n;
  }
  // Repaints and copies every pixel row by row, so that a later repaint of the surface can't alter
  // a frame kept for comparison.
  std::vector<uint32_t> Frame() {
    controller_->PaintAll();
    const TDirectDrawSurface* s = draw_->Surface();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x) pixels.push_back(s->GetPixel(x, y));
    return pixels;
  }

};

// The text is emptied before setup runs, so setup may still fill it.
auto Edit(const std::string& name, std::function<void(TVEdit&)> setup = nullptr) {
  return Make<TVEdit>(name, {10, 10, 300, 30}, [setup](TVEdit& e) {
    e.SetText("");
    if (setup) setup(e);
  });
}

// The order of the list is the Tab order the tests expect. The panel takes no focus, and Btn_PREV
// comes last and is the button Escape clicks.
const Win kForm{"WIN_FORM",
                {50, 50, 400, 400},
                {Make<TVPanel>("Lab_Title", {10, 200, 100, 30}), Make<TVButton>("Btn_A", {10, 50, 100, 30}),
                 Make<TVCheckBox>("CB_B", {120, 50, 100, 30}), Edit("Ed_C"),
                 Make<TVSpinEdit>("SE_D", {10, 100, 120, 30}), Make<TVButton>("Btn_PREV", {150, 100, 100, 30})}};

TEST_F(KeyboardTest, TextInputTypesEveryLetterWindows1250HasAndDropsTheRest) {
  Load({{"WIN", {50, 50, 400, 200}, {Edit("Ed")}}});
  TVEdit* edit = Find<TVEdit>("WIN", "Ed");
  edit->SetFocus();
  // The typed text and what the edit should show. In the last case both spaces survive around the
  // dropped characters, hence the two after the euro sign.
  const std::pair<const char*, const char*> cases[] = {
      {"Příliš žluťoučký kůň", "Příliš žluťoučký kůň"},  // Czech
      {"Größe Öl", "Größe Öl"},                          // German
      {"Noël ça été", "Noël ça été"},                    // French letters the code page has
      {"à la œuvre", " la uvre"},                        // ... and those it lacks
      {"€ 日本 😀", "€  "},                              // no code: nothing typed
  };
  for (const auto& [typed, shown] : cases) {
    edit->SetText("");
    backend_->PostText(typed);
    Run();
    EXPECT_EQ(Utf8Text("WIN", "Ed"), shown) << typed;
  }
}

TEST_F(KeyboardTest, AKeystrokeTypesItsCharacterOnce) {
  Load({{"WIN", {50, 50, 400, 200}, {Edit("Ed")}}});
  TVEdit* edit = Find<TVEdit>("WIN", "Ed");
  edit->SetFocus();
  events_.clear();
  Keystroke('A', "á");          // a key of another layout: the text decides the character
  Key('B');                     // keys alone (no text input) type as they always did
  backend_->PostKey(WM_KEYDOWN, VK_OEM_PLUS, true);  // a dead key: no text, no character
  backend_->PostKey(WM_KEYUP, VK_OEM_PLUS);
  Keystroke('E', "é");
  Run();
  EXPECT_EQ(Utf8Text("WIN", "Ed"), "ábé");
  // One change each for á, b and é; the dead key adds none. The caret counts from 1, so after
  // three characters it stands at 4.
  EXPECT_EQ(Count(VM_CHANGE), 3);
  EXPECT_EQ(edit->Caret(), 4);
  // Editing keys keep their work next to text input.
  Key(VK_LEFT);
  // Left moved the caret from 4 to 3, so Backspace removes the b before it.
  Key(VK_BACK);
  EXPECT_EQ(Utf8Text("WIN", "Ed"), "áé");
}

TEST_F(KeyboardTest, MaxLengthAndReadOnlyHoldForText) {
  Load({{"WIN", {50, 50, 400, 200}, {Edit("Ed", [](TVEdit& e) { e.SetMaxLength(3); })}}});
  TVEdit* edit = Find<TVEdit>("WIN", "Ed");
  edit->SetFocus();
  backend_->PostText("čtyři");
  Run();
  // The limit counts characters, not UTF-8 bytes: these three take four bytes in UTF-8.
  EXPECT_EQ(Utf8Text("WIN", "Ed"), "čty");
  events_.clear();
  backend_->PostText("x");
  Run();
  EXPECT_EQ(Count(VM_CHANGE), 0);
  edit->SetReadOnly(true);
  edit->SetText("ab");
  backend_->PostText("č");
  Keystroke('C', "c");
  Run();
  EXPECT_EQ(Utf8Text("WIN", "Ed"), "ab");
  // Not cleared since before the "x", so this also shows that SetText from code reports no change.
  EXPECT_EQ(Count(VM_CHANGE), 0);
}

TEST_F(KeyboardTest, SpinEditTakesOnlyDigitsFromText) {
  Load({{"WIN", {50, 50, 400, 200}, {Make<TVSpinEdit>("SE", {10, 10, 120, 30})}}});
  auto* spin = Find<TVSpinEdit>("WIN", "SE");
  // Empties the field first, so that the typed digits are all it holds: 4 and 2 from the text,
  // then 7.
  spin->Edit()->SetText("");
  spin->SetFocus();
  backend_->PostText("4a-+.ř2");
  Keystroke('7', "7");
  Run();
  EXPECT_EQ(spin->Edit()->Text(), "427");
  // Enter turns the edited text into the control's value.
  Key(VK_RETURN);
  EXPECT_EQ(spin->Value(), 427);
}

TEST_F(KeyboardTest, TabVisitsTheControlsThatTakeInputInLayoutOrderAndWraps) {
  Load({kForm});
  auto name = [this] { return controller_->FocusedControl() ? controller_->FocusedControl()->Name() : "-"; };
  std::vector<std::string> order;
  // Five controls take input, so the sixth Tab shows the wrap to the first.
  for (int i = 0; i < 6; ++i) {
    Key(VK_TAB);
    order.push_back(name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Btn_A", "CB_B", "Ed_C", "SE_D", "Btn_PREV", "Btn_A"}));
  order.clear();
  for (int i = 0; i < 3; ++i) {
    KeyWith(VK_SHIFT, VK_TAB);
    order.push_back(name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Btn_PREV", "SE_D", "Ed_C"}));
  // Hidden and disabled controls are passed over.
  Find("WIN_FORM", "SE_D")->SetVisible(false);
  Find("WIN_FORM", "Btn_PREV")->SetEnabled(false);
  // From Ed_C, with SE_D hidden and Btn_PREV disabled, the next stop is past the end of the list,
  // back at Btn_A.
  Key(VK_TAB);
  EXPECT_EQ(name(), "Btn_A");
}

TEST_F(KeyboardTest, TabMovesTheFocusAsAClickWouldWithoutMouseMessages) {
  Load({kForm});
  Key(VK_TAB);
  events_.clear();
  Key(VK_TAB);
  // The focus moves while the key is down, so the press belongs to the old control and the release
  // to the new one.
  const std::vector<Event> expected = {{"Btn_A", VM_KEYDOWN}, {"Btn_A", VM_KILLFOCUS}, {"CB_B", VM_SETFOCUS},
                                       {"CB_B", VM_KEYUP}};
  EXPECT_EQ(events_, expected);
  // With the focus outside the top window, Shift+Tab takes its last control.
  controller_->Desktop()->SetFocus();
  KeyWith(VK_SHIFT, VK_TAB);
  EXPECT_EQ(controller_->FocusedControl()->Name(), "Btn_PREV");
}

TEST_F(KeyboardTest, EnterAndSpaceClickTheButtonAndCheckBoxTheKeyboardFocused) {
  Load({kForm});
  auto* box = Find<TVCheckBox>("WIN_FORM", "CB_B");
  for (int key : {VK_RETURN, VK_SPACE}) {
    controller_->Desktop()->SetFocus();
    Key(VK_TAB);
    ASSERT_EQ(controller_->FocusedControl()->Name(), "Btn_A");
    events_.clear();
    Key(key);
    // The click moves the focus as a press would, though the button has it already.
    EXPECT_EQ(events_, (std::vector<Event>{{"Btn_A", VM_KEYDOWN},
                                           {"Btn_A", VM_KILLFOCUS},
                                           {"Btn_A", VM_SETFOCUS},
                                           {"Btn_A", VM_CLICK},
                                           {"Btn_A", VM_CHANGE},
                                           {"Btn_A", VM_KEYUP}}));
    Key(VK_TAB);
    ASSERT_EQ(controller_->FocusedControl(), box);
    const bool before = box->Checked();
    events_.clear();
    Key(key);
    EXPECT_EQ(box->Checked(), !before);
    EXPECT_EQ(events_, (std::vector<Event>{{"CB_B", VM_KEYDOWN},
                                           {"CB_B", VM_KILLFOCUS},
                                           {"CB_B", VM_SETFOCUS},
                                           {"CB_B", VM_CLICK},
                                           {"CB_B", VM_CHANGE},
                                           {"CB_B", VM_KEYUP}}));
  }
  // A button whose window was hidden keeps the focus but is clicked by nobody.
  controller_->Desktop()->SetFocus();
  Key(VK_TAB);
  controller_->FindWindow("WIN_FORM")->Hide();
  events_.clear();
  Key(VK_RETURN);
  EXPECT_EQ(Count(VM_CLICK), 0);
}

// A button the mouse focused (or code did) leaves Enter and Space to the game: in the game
// every key has its work, and a press on the unit window's Next must not make them step.
TEST_F(KeyboardTest, EnterAndSpaceClickNothingTheMouseFocused) {
  Load({kForm});
  std::vector<uint16_t> gameKeys;
  controller_->GlobalEvent = [&gameKeys](const TVMSG& msg) {
    if (msg.Code == VM_KEYDOWN) gameKeys.push_back(msg.Key);
  };
  TVControl* button = Find("WIN_FORM", "Btn_A");
  auto* box = Find<TVCheckBox>("WIN_FORM", "CB_B");
  const std::function<void()> focusers[] = {[&] { Click(button); }, [&] { Click(box); },
                                            [&] { button->SetFocus(); }};
  for (const auto& focus : focusers) {
    focus();
    const bool checked = box->Checked();
    events_.clear();
    gameKeys.clear();
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_EQ(Count(VM_CLICK), 0);
    EXPECT_EQ(box->Checked(), checked);
    EXPECT_EQ(gameKeys, (std::vector<uint16_t>{VK_RETURN, VK_SPACE}));
  }
  // Tab and back by keyboard: now they click; the next press ends that again.
  Key(VK_TAB);
  KeyWith(VK_SHIFT, VK_TAB);
  ASSERT_EQ(controller_->FocusedControl(), button);
  events_.clear();
  Key(VK_SPACE);
  EXPECT_EQ(Count(VM_CLICK), 1);
  Click(button);
  events_.clear();
  Key(VK_SPACE);
  EXPECT_EQ(Count(VM_CLICK), 0);
}

TEST_F(KeyboardTest, EscapeClicksTheTopWindowsVisibleEnabledBackButton) {
  const Win below{"WIN_BELOW", {10, 10, 300, 300}, {Make<TVButton>("Btn_PREV", {10, 10, 100, 30})}};
  const Win plain{"WIN_PLAIN", {420, 10, 300, 300}, {Make<TVButton>("Btn_X", {10, 10, 100, 30})}};
  Load({below, kForm});
  Key(VK_ESCAPE);
  EXPECT_EQ(events_, (std::vector<Event>{
                         {"Btn_PREV", VM_SETFOCUS}, {"Btn_PREV", VM_CLICK}, {"Btn_PREV", VM_CHANGE}, {"Btn_PREV", VM_KEYUP}}));
  EXPECT_EQ(controller_->FocusedControl(), Find("WIN_FORM", "Btn_PREV")) << "only the top window's";
  const std::function<void(TVControl*)> outOfUse[] = {[](TVControl* c) { c->Hide(); },
                                                       [](TVControl* c) { c->SetEnabled(false); }};
  for (const auto& hide : outOfUse) {
    Load({below, kForm});
    hide(Find("WIN_FORM", "Btn_PREV"));
    Key(VK_ESCAPE);
    EXPECT_EQ(Count(VM_CLICK), 0);
  }
  Load({below, plain});
  Key(VK_ESCAPE);
  EXPECT_EQ(Count(VM_CLICK), 0);
  Load({below, kForm});
  controller_->EscapeGoesBack = [](const TVWinControl& w) { return w.Name() != "WIN_FORM"; };
  Key(VK_ESCAPE);
  EXPECT_EQ(Count(VM_CLICK), 0);
}

TEST_F(KeyboardTest, AltAndAMarkedLetterClicksTheControl) {
  const Win win{"WIN",
                {50, 50, 400, 300},
                {Make<TVButton>("Btn_N", {10, 10, 100, 30}, [](TVButton& b) { b.SetCaption("&Next"); }),
                 Make<TVCheckBox>("CB_S", {10, 60, 100, 30}, [](TVCheckBox& c) { c.SetCaption("Sh&ow"); }),
                 Make<TVButton>("Btn_R", {10, 110, 100, 30}, [](TVButton& b) { b.SetCaption("R&&D"); })}};
  Load({win});
  KeyWith(VK_MENU, 'N');
  EXPECT_EQ(events_, (std::vector<Event>{{"Btn_N", VM_SETFOCUS}, {"Btn_N", VM_CLICK}, {"Btn_N", VM_CHANGE}}));
  KeyWith(VK_MENU, 'O');
  EXPECT_TRUE(Find<TVCheckBox>("WIN", "CB_S")->Checked());
  events_.clear();
  KeyWith(VK_MENU, 'D');  // "&&" marks nothing
  KeyWith(VK_RMENU, 'N');  // AltGr types; it clicks nothing
  Key('N');
  EXPECT_EQ(Count(VM_CLICK), 0);
}

// Escape and Alt with a letter click as a press would: the focus goes to the control they
// click, so none stays behind in the window the click hides, taking the keys that follow.
TEST_F(KeyboardTest, AClickByKeyTakesTheFocusToTheControlItClicks) {
  const Win form{"WIN_FORM",
                 {50, 50, 400, 400},
                 {Make<TVSpinEdit>("SE_D", {10, 100, 120, 30}), Make<TVButton>("Btn_PREV", {150, 100, 100, 30}),
                  Make<TVButton>("Btn_G", {150, 150, 100, 30}, [](TVButton& b) { b.SetCaption("&Go"); })}};
  // As the game does: its back button and Go hide their window.
  controller_->ControlEvent = [this](TVWinControl* window, TVControl* ctrl, const TVMSG& msg) {
    if (Recorded(msg.Code)) events_.push_back({ctrl->Name(), msg.Code});
    if (msg.Code == VM_CLICK && ctrl->Name().starts_with("Btn_")) window->Hide();
  };
  const std::pair<const char*, std::function<void()>> keys[] = {{"Btn_PREV", [this] { Key(VK_ESCAPE); }},
                                                                {"Btn_G", [this] { KeyWith(VK_MENU, 'G'); }}};
  for (const auto& [clicked, press] : keys) {
    SCOPED_TRACE(clicked);
    Load({form});
    auto* spin = Find<TVSpinEdit>("WIN_FORM", "SE_D");
    spin->SetValue(5);
    Click(spin);
    events_.clear();
    press();
    const std::vector<Event> focusAndClick = {{"SE_D", VM_KILLFOCUS},
                                              {clicked, VM_SETFOCUS},
                                              {clicked, VM_CLICK},
                                              {clicked, VM_CHANGE}};
    std::vector<Event> seen;
    for (const Event& e : events_) {
      if (e.code != VM_KEYDOWN && e.code != VM_KEYUP) seen.push_back(e);
    }
    EXPECT_EQ(seen, focusAndClick);
    EXPECT_EQ(controller_->FocusedControl(), Find("WIN_FORM", clicked));
    EXPECT_FALSE(controller_->FindWindow("WIN_FORM")->Visible());
    Key(VK_UP);
    EXPECT_EQ(spin->Value(), 5) << "the hidden window's spin edit took the arrow";
  }
}

// A key pressed while Alt is held is the system's: it serves the marked letters and nothing
// else. AltGr types characters; Ctrl's keys are the game's as any other.
TEST_F(KeyboardTest, KeysHeldWithAltReachNeitherTheControlNorTheGame) {
  Load({{"WIN", {50, 50, 400, 200}, {Edit("Ed", [](TVEdit& e) { e.SetText("abc"); })}}});
  TVEdit* edit = Find<TVEdit>("WIN", "Ed");
  edit->SetFocus();
  Key(VK_END);
  std::vector<Event> game;
  controller_->GlobalEvent = [&game](const TVMSG& msg) {
    if (IsKeyboardMessage(msg.Code)) game.push_back({std::to_string(msg.Key), msg.Code});
  };
  events_.clear();
  KeyWith(VK_MENU, VK_LEFT);
  KeyWith(VK_LMENU, VK_HOME);
  // Alt let go before the key: the key's release is the system's as its press was.
  backend_->SetKeyDown(VK_MENU, true);
  backend_->PostKey(WM_KEYDOWN, VK_LEFT);
  backend_->SetKeyDown(VK_MENU, false);
  backend_->PostKey(WM_KEYUP, VK_LEFT);
  Run();
  // Alt itself, pressed and let go.
  backend_->PostKey(WM_KEYDOWN, VK_MENU);
  backend_->PostKey(WM_KEYUP, VK_MENU);
  Run();
  EXPECT_EQ(edit->Caret(), 4);
  EXPECT_EQ(events_, std::vector<Event>{});
  EXPECT_EQ(game, std::vector<Event>{});

  KeyWith(VK_RMENU, VK_LEFT);
  KeyWith(VK_CONTROL, VK_LEFT);
  EXPECT_EQ(edit->Caret(), 2);
  const std::string left = std::to_string(VK_LEFT);
  EXPECT_EQ(game, (std::vector<Event>{{left, VM_KEYDOWN}, {left, VM_KEYUP}, {left, VM_KEYDOWN}, {left, VM_KEYUP}}));
}

// Every key is handled with the modifiers it came with, also when the keys after it have
// changed them before it is handled: the frame's keys all wait for one pass of the loop.
TEST_F(KeyboardTest, KeysOfOnePassAreHandledWithTheModifiersEachCameWith) {
  Load({kForm});
  backend_->PostKey(WM_KEYDOWN, VK_TAB);
  backend_->PostKey(WM_KEYUP, VK_TAB);
  backend_->PostKey(WM_KEYDOWN, VK_TAB);
  backend_->PostKey(WM_KEYUP, VK_TAB);
  backend_->PostKey(WM_KEYDOWN, VK_SHIFT);
  backend_->PostKey(WM_KEYDOWN, VK_TAB);
  backend_->PostKey(WM_KEYUP, VK_TAB);
  backend_->PostKey(WM_KEYUP, VK_SHIFT);
  // Ctrl+V held with the key, let go before the pass: it pastes.
  backend_->SetClipboardText("x");
  backend_->PostKey(WM_KEYDOWN, VK_CONTROL);
  backend_->PostKey(WM_KEYDOWN, VK_TAB);  // Ctrl+Tab moves nothing
  backend_->PostKey(WM_KEYUP, VK_TAB);
  backend_->PostKey(WM_KEYUP, VK_CONTROL);
  Run();
  ASSERT_NE(controller_->FocusedControl(), nullptr);
  EXPECT_EQ(controller_->FocusedControl()->Name(), "Btn_A");

  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(controller_->FocusedControl()->Name(), "Ed_C");
  backend_->PostKey(WM_KEYDOWN, VK_CONTROL);
  backend_->PostKey(WM_KEYDOWN, 'V');
  backend_->PostKey(WM_KEYUP, 'V');
  backend_->PostKey(WM_KEYUP, VK_CONTROL);
  backend_->PostKey(WM_KEYDOWN, VK_SHIFT);
  backend_->PostKey(WM_KEYDOWN, 'A');  // typed with Shift: a capital
  backend_->PostKey(WM_KEYUP, 'A');
  backend_->PostKey(WM_KEYUP, VK_SHIFT);
  Run();
  EXPECT_EQ(Utf8Text("WIN_FORM", "Ed_C"), "xA");
}

// Tab and Shift+Tab into a field put the caret after its text, the view scrolled to show it;
// a click leaves the caret where it was.
TEST_F(KeyboardTest, TabbingIntoAFieldPutsTheCaretAfterItsText) {
  const std::string longText(60, 'W');
  const Win win{"WIN",
                {50, 50, 400, 300},
                {Make<TVButton>("Btn_A", {10, 60, 100, 30}), Edit("Ed", [](TVEdit& e) { e.SetText("Hrdina"); }),
                 Make<TVSpinEdit>("SE", {10, 110, 120, 30}, [](TVSpinEdit& s) { s.SetMaxValue(999); }),
                 Edit("Ed_Long", [longText](TVEdit& e) { e.SetText(longText); })}};
  Load({win});
  TVEdit* edit = Find<TVEdit>("WIN", "Ed");
  Key(VK_TAB);
  Key(VK_TAB);
  ASSERT_EQ(controller_->FocusedControl(), edit);
  EXPECT_EQ(edit->Caret(), 7);
  backend_->PostText("Ann");
  Run();
  EXPECT_EQ(Utf8Text("WIN", "Ed"), "HrdinaAnn");

  auto* spin = Find<TVSpinEdit>("WIN", "SE");
  spin->SetValue(12);
  Key(VK_TAB);
  ASSERT_EQ(controller_->FocusedControl(), spin);
  backend_->PostText("3");
  Run();
  Key(VK_RETURN);
  EXPECT_EQ(spin->Value(), 123);

  TVEdit* longEdit = Find<TVEdit>("WIN", "Ed_Long");
  Key(VK_TAB);
  ASSERT_EQ(controller_->FocusedControl(), longEdit);
  EXPECT_EQ(longEdit->Caret(), 61);
  EXPECT_GT(longEdit->ScrollPos(), 1) << "the end of a text too long for the field is shown";

  KeyWith(VK_SHIFT, VK_TAB);
  KeyWith(VK_SHIFT, VK_TAB);
  Key(VK_HOME);
  Click(Find("WIN", "Btn_A"));
  Click(edit);
  EXPECT_EQ(edit->Caret(), 1) << "a click moves no caret";
  Key(VK_HOME);
  Click(Find("WIN", "Btn_A"));
  Key(VK_TAB);
  ASSERT_EQ(controller_->FocusedControl(), edit);
  EXPECT_EQ(edit->Caret(), 10);
}

TEST_F(KeyboardTest, CtrlVPastesTheClipboardAsTypedText) {
  Load({{"WIN", {50, 50, 400, 200}, {Edit("Ed", [](TVEdit& e) { e.SetMaxLength(8); })}}});
  TVEdit* edit = Find<TVEdit>("WIN", "Ed");
  edit->SetFocus();
  edit->SetText("<>");
  // End and then Left put the caret between the two brackets, so the paste has to insert rather
  // than append.
  Key(VK_END);
  Key(VK_LEFT);
  backend_->SetClipboardText("Ahoj\r\n\tsvěte 😀");
  events_.clear();
  KeyWith(VK_CONTROL, 'V');
  EXPECT_EQ(Utf8Text("WIN", "Ed"), "<Ahojsv>");  // line breaks and a tab out, cut at MaxLength
  // The whole paste reports one change, not one per character. Two of the eight places were taken,
  // which left room for six.
  EXPECT_EQ(Count(VM_CHANGE), 1);
  edit->SetReadOnly(true);
  edit->SetText("");
  KeyWith(VK_CONTROL, 'V');
  EXPECT_EQ(edit->Text(), "");
}

TEST_F(KeyboardTest, TheWheelStepsSpinEditsAndScrollsBars) {
  const Win win{"WIN",
                {20, 20, 700, 500},
                {Make<TVSpinEdit>("SE", {10, 10, 120, 30},
                                  [](TVSpinEdit& s) {
                                    s.SetMinValue(1);
                                    s.SetMaxValue(5);
                                    s.SetIncrement(2);
                                  }),
                 Make<TVTextBox>("TB", {10, 60, 300, 200}, [](TVTextBox& t) { t.VertScrollBar()->SetVisible(true); }),
                 Make<TVScrollBar>("SB", {400, 60, 30, 200}, [](TVScrollBar& b) { b.SetSmallChange(3); })}};
  Load({win});
  auto* spin = Find<TVSpinEdit>("WIN", "SE");
  spin->SetValue(1);
  events_.clear();
  WheelOver(spin, 1);
  EXPECT_EQ(spin->Value(), 3);
  // Two notches of 2 from 3 would give 7, so the value stops at 5. Each notch reports a change,
  // which with the first makes three.
  WheelOver(spin, 2);
  EXPECT_EQ(spin->Value(), 5);  // bounded, still reported
  EXPECT_EQ(Count(VM_CHANGE), 3);
  WheelOver(spin, -1);
  EXPECT_EQ(spin->Value(), 3);
  spin->SetReadOnly(true);
  events_.clear();
  WheelOver(spin, 1);
  EXPECT_EQ(spin->Value(), 3);
  EXPECT_EQ(Count(VM_CHANGE), 0);

  auto* box = Find<TVCustomTextBox>("WIN", "TB");
  // The text box scrolls one position a notch, down to 2 here; five notches up then stop at 0.
  WheelOver(box, -2);
  EXPECT_EQ(box->VertScrollBar()->Position(), 2);
  WheelOver(box, 5);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 0);

  auto* bar = Find<TVScrollBar>("WIN", "SB");
  // Ten notches of SmallChange 3 would reach 30, so the bar stops at its maximum; one notch up
  // then gives 20 - 3 = 17.
  WheelOver(bar, -10);
  EXPECT_EQ(bar->Position(), 20);  // Max
  WheelOver(bar, 1);
  EXPECT_EQ(bar->Position(), 17);
}

TEST_F(KeyboardTest, FocusMarkShowsAfterTabAndGoesWithTheNextPress) {
  Load({kForm});
  TVControl* button = Find("WIN_FORM", "Btn_A");
  Click(button);
  // The reference frame: the same button focused and under the cursor, without the mark.
  const std::vector<uint32_t> mouseOnly = Frame();
  EXPECT_FALSE(controller_->FocusMarkShown());

  Key(VK_TAB);
  KeyWith(VK_SHIFT, VK_TAB);  // back on the button, by keyboard
  ASSERT_EQ(controller_->FocusedControl(), button);
  EXPECT_TRUE(controller_->FocusMarkShown());
  // Called only to paint; the pixels are read from the surface below.
  Frame();
  const TRect c = button->ClientScreenRect();
  const TDirectDrawSurface* s = draw_->Surface();
  // The outer ring 2 pixels inside the client area starts black, the inner one white.
  EXPECT_EQ(s->GetPixel(c.Left + 2, c.Top + 2), s->ColorMatch(clBlack));
  // One dash along, the outer ring changes colour. The inner ring starts with the opposite one, so
  // black and white lie side by side.
  EXPECT_EQ(s->GetPixel(c.Left + 2 + kFocusDash, c.Top + 2), s->ColorMatch(clWhite));
  EXPECT_EQ(s->GetPixel(c.Left + 3, c.Top + 3), s->ColorMatch(clWhite));

  // Same spot as the first click, so focus and cursor match the reference frame and only a
  // leftover mark could differ.
  Click(button);
  EXPECT_FALSE(controller_->FocusMarkShown());
  EXPECT_EQ(Frame(), mouseOnly);
}

}  // namespace
}  // namespace tarvel
