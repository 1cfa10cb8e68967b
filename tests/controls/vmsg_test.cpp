// Building control message records and translating window-system messages into codes.
#include <gtest/gtest.h>

#include "controls/vmsg.h"
#include "toolkit_fixture.h"

namespace tarvel {
namespace {

// Written as plain numbers on purpose: comparing the constants with each other would not notice a
// renumbering.
TEST(VMsgCodes, NumbersAreTheOnesTheGameSees) {
  const std::pair<uint32_t, uint32_t> codes[] = {
      {VM_MOUSEDOWN, 1001}, {VM_MOUSEUP, 1002},   {VM_KEYDOWN, 1101},     {VM_KEYUP, 1102},
      {VM_SETFOCUS, 1201},  {VM_KILLFOCUS, 1202}, {VM_RESIZE, 1203},      {VM_MOVE, 1204},
      {VM_MOUSEENTER, 1205}, {VM_MOUSELEAVE, 1206}, {VM_CLICK, 1207},     {VM_SHOW, 1208},
      {VM_HIDE, 1209},      {VM_CHANGE, 1210},    {VM_MOUSEMOVE, 1301},  {VM_DISPLAYSIZE, 1302},
      {VM_DISPLAYINIT, 1303},
  };
  for (auto [code, number] : codes) EXPECT_EQ(code, number);
}

// Each class spans one hundred codes, so both edges are probed: 1000 and 1099 are pointer
// messages, while 999 and 1100 are not.
TEST(VMsgCodes, ClassesGoByTheHundreds) {
  EXPECT_TRUE(IsPointerMessage(1000));
  EXPECT_TRUE(IsPointerMessage(1099));
  EXPECT_FALSE(IsPointerMessage(1100));
  EXPECT_FALSE(IsPointerMessage(999));
  EXPECT_TRUE(IsKeyboardMessage(1150));
  EXPECT_TRUE(IsNotificationMessage(1299));
  EXPECT_TRUE(IsBroadcastMessage(1300));
  EXPECT_FALSE(IsBroadcastMessage(1400));
}

// The six input messages, and the text input and wheel beyond them; nothing else.
TEST(VMsgCodes, OnlyTheInputMessagesBecomeRecords) {
  // A 0 on the right means that the message has no control code and callers skip it, as double
  // clicks and the system keys do here.
  const std::pair<uint32_t, uint32_t> table[] = {
      {WM_KEYDOWN, VM_KEYDOWN},         {WM_KEYUP, VM_KEYUP},           {WM_MOUSEMOVE, VM_MOUSEMOVE},
      {WM_LBUTTONDOWN, VM_MOUSEDOWN},   {WM_RBUTTONDOWN, VM_MOUSEDOWN}, {WM_LBUTTONUP, VM_MOUSEUP},
      {WM_RBUTTONUP, VM_MOUSEUP},       {WM_LBUTTONDBLCLK, 0},          {WM_RBUTTONDBLCLK, 0},
      {WM_MBUTTONDOWN, 0},              {WM_CHAR, VM_CHAR},             {WM_SYSKEYDOWN, 0},
      {WM_MOUSEWHEEL, VM_MOUSEWHEEL},   {WM_SYSKEYUP, 0},
  };
  for (auto [message, code] : table) EXPECT_EQ(VMsgCodeOf(message), code) << std::hex << message;
}

class MakeVMsgTest : public ToolkitTest {};

TEST_F(MakeVMsgTest, ToolkitRecordsCarryOnlyTheCodeAndTheScreenCursor) {
  backend->SetCursorPos(321, 123);
  // Shift is held down to show that a record built from a code alone ignores the keyboard:
  // msg.Shift must still be 0.
  backend->SetKeyDown(VK_SHIFT, true);
  for (uint32_t code : {VM_CLICK, VM_CHANGE}) {
    TVMSG msg = MakeVMsg(code);
    EXPECT_EQ(msg.Code, code);
    EXPECT_EQ(msg.WinMsg.message, 0u);
    EXPECT_EQ(msg.WinMsg.wParam, 0u);
    EXPECT_EQ(msg.WinMsg.hwnd, 0u);
    EXPECT_EQ(msg.Shift, 0);
    EXPECT_EQ(msg.Key, 0);
    EXPECT_EQ(msg.X, 321);
    EXPECT_EQ(msg.Y, 123);
  }
}

TEST_F(MakeVMsgTest, KeyRecordsTakeTheShiftStateFromTheKeysNotFromMouseFlags) {
  MSG key{};
  key.message = WM_KEYDOWN;
  // The shift binds before the or, so wParam is 0x10041: the key code in the low word and a stray
  // bit above it. Key must come out as 0x41, 'A'.
  key.wParam = 'A' | MK_LBUTTON << 16;  // mouse flags must not matter
  // Bit 29 of lParam is the Alt flag of a key message. VK_MENU is not set in the backend, so ssAlt
  // can only come from here, while ssCtrl comes from the key state set below.
  key.lParam = 1 | (1 << 29);           // Alt held
  backend->SetKeyDown(VK_CONTROL, true);
  TVMSG msg = MakeVMsg(VM_KEYDOWN, key);
  EXPECT_EQ(msg.Key, 'A');
  EXPECT_EQ(msg.Shift, ssCtrl | ssAlt);
  EXPECT_EQ(msg.WinMsg.message, WM_KEYDOWN);
}

TEST_F(MakeVMsgTest, MouseRecordsTakeTheShiftStateFromTheFlags) {
  struct Case {
    uint32_t wParam;
    bool altDown;
    TShiftState expected;
  } cases[] = {
      {MK_LBUTTON | MK_SHIFT, false, ssLeft | ssShift},
      {MK_RBUTTON, false, ssRight},
      {MK_MBUTTON | MK_CONTROL, false, ssMiddle | ssCtrl},
      {0, true, ssAlt},
  };
  for (const Case& c : cases) {
    // Mouse flags have no bit for Alt, so it is read from the key state. It is set for every case,
    // false included, so that no case inherits it from the one before.
    backend->SetKeyDown(VK_MENU, c.altDown);
    MSG press{};
    // The message stays a left press even where the flags hold only MK_RBUTTON; ssRight alone is
    // expected there, which shows that the flags decide and not the message.
    press.message = WM_LBUTTONDOWN;
    press.wParam = c.wParam;
    TVMSG msg = MakeVMsg(VM_MOUSEDOWN, press);
    EXPECT_EQ(msg.Shift, c.expected) << c.wParam;
    EXPECT_EQ(msg.Key, 0);
  }
}

TEST_F(MakeVMsgTest, ARightPressFromTheBackendIsAMouseDownWithSsRight) {
  backend->SetCursorClientPos(40, 50);
  backend->PostMouse(WM_RBUTTONDOWN);
  std::vector<MSG> queued;
  backend->PumpEvents(queued);
  // An assertion that stops the test, because queued[0] is read next.
  ASSERT_EQ(queued.size(), 1u);
  ASSERT_EQ(VMsgCodeOf(queued[0].message), VM_MOUSEDOWN);
  TVMSG msg = MakeVMsg(VM_MOUSEDOWN, queued[0]);
  EXPECT_TRUE(msg.Shift & ssRight);
  EXPECT_FALSE(msg.Shift & ssLeft);
  // Screen coordinates: the client area sits at the window's client origin.
  EXPECT_EQ(display->ScreenToClient(TPoint{msg.X, msg.Y}), (TPoint{40, 50}));
}

}  // namespace
}  // namespace tarvel
