/*
 * Translates window-system messages into the toolkit's own records. VMsgCodeOf chooses the code,
 * and MakeVMsg fills a record by that code's class, keeping the original message for later readers
 * such as WheelNotches.
 */
#include "controls/vmsg.h"

#include "controls/input_state.h"
#include "platform/backend/text_messages.h"
#include "draw/helpers.h"

namespace tarvel {

namespace {

// Mouse messages: the MK_ flags of wParam, plus Alt when it is down now.
TShiftState KeysToShiftState(uint32_t keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  // Alt has no MK_ flag, so its key state is queried instead.
  if (KeyIsDown(VK_MENU)) shift |= ssAlt;
  return shift;
}

// Key messages: Shift and Ctrl from the key state, Alt from bit 29.
TShiftState KeyDataToShiftState(int32_t keyData) {
  TShiftState shift = 0;
  if (KeyIsDown(VK_SHIFT)) shift |= ssShift;
  if (KeyIsDown(VK_CONTROL)) shift |= ssCtrl;
  if (static_cast<uint32_t>(keyData) & (1u << 29)) shift |= ssAlt;
  return shift;
}

}  // namespace

TVMSG MakeVMsg(uint32_t code, const MSG& winMsg) {
  TVMSG msg;
  msg.Code = code;
  msg.WinMsg = winMsg;
  TPoint cursor = CursorPos();
  msg.X = cursor.X;
  msg.Y = cursor.Y;
  // VM_MOUSEMOVE is 1301, a broadcast code, so a move matches neither branch and its Shift stays
  // 0.
  if (IsPointerMessage(code)) {
    // The mask drops the high word, where a wheel message carries its delta.
    msg.Shift = KeysToShiftState(winMsg.wParam & 0xFFFF);
  } else if (IsKeyboardMessage(code)) {
    msg.Key = static_cast<uint16_t>(winMsg.wParam & 0xFFFF);
    msg.Shift = KeyDataToShiftState(winMsg.lParam);
  }
  return msg;
}

// Left and right buttons share a code; the kept WinMsg still tells them apart. Middle-button and
// double-click messages give 0.
uint32_t VMsgCodeOf(uint32_t windowsMessage) {
  switch (windowsMessage) {
    case WM_KEYDOWN: return VM_KEYDOWN;
    case WM_KEYUP: return VM_KEYUP;
    case WM_MOUSEMOVE: return VM_MOUSEMOVE;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return VM_MOUSEDOWN;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: return VM_MOUSEUP;
    case WM_CHAR: return VM_CHAR;
    case WM_MOUSEWHEEL: return VM_MOUSEWHEEL;
    default: return 0;
  }
}

bool KeyTypesAsText(const TVMSG& msg) {
  return IsKeyboardMessage(msg.Code) && (static_cast<uint32_t>(msg.WinMsg.lParam) & kKeyTypesAsText) != 0;
}

// The division truncates towards zero: a delta of 240 gives 2, -120 gives -1 and 60 gives 0.
int WheelNotches(const TVMSG& msg) {
  return msg.Code == VM_MOUSEWHEEL ? WheelDeltaOf(msg.WinMsg.wParam) / WHEEL_DELTA : 0;
}

}  // namespace tarvel
