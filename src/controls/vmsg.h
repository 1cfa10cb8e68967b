// The control message record: every input event, control state change and display
// notification of the surface toolkit travels as one of these, passed by value.
#pragma once

#include <cstdint>

#include "platform/backend/messages.h"

namespace tarvel {

// Modifier keys and mouse buttons, one bit each.
enum TShiftStateBit : uint8_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
};
using TShiftState = uint8_t;

// Message codes. The hundreds are the classes the router goes by: 10xx pointer, 11xx
// keyboard, 12xx notification (never routed), 13xx broadcast.
inline constexpr uint32_t VM_MOUSEDOWN = 1001;
inline constexpr uint32_t VM_MOUSEUP = 1002;
// The wheel turned over the control under the cursor (WinMsg.wParam's high word, WheelNotches).
inline constexpr uint32_t VM_MOUSEWHEEL = 1003;
inline constexpr uint32_t VM_KEYDOWN = 1101;
inline constexpr uint32_t VM_KEYUP = 1102;
// One character of the window system's text input for the focused control: Key holds its
// Windows-1250 code.
inline constexpr uint32_t VM_CHAR = 1103;
inline constexpr uint32_t VM_SETFOCUS = 1201;
inline constexpr uint32_t VM_KILLFOCUS = 1202;
inline constexpr uint32_t VM_RESIZE = 1203;
inline constexpr uint32_t VM_MOVE = 1204;
inline constexpr uint32_t VM_MOUSEENTER = 1205;
inline constexpr uint32_t VM_MOUSELEAVE = 1206;
inline constexpr uint32_t VM_CLICK = 1207;
inline constexpr uint32_t VM_SHOW = 1208;
inline constexpr uint32_t VM_HIDE = 1209;
inline constexpr uint32_t VM_CHANGE = 1210;
inline constexpr uint32_t VM_MOUSEMOVE = 1301;
inline constexpr uint32_t VM_DISPLAYSIZE = 1302;
inline constexpr uint32_t VM_DISPLAYINIT = 1303;

// The class tests go by the code range, not by the listed codes.
inline bool IsPointerMessage(uint32_t code) { return code >= 1000 && code - 1000 < 100; }
inline bool IsKeyboardMessage(uint32_t code) { return code >= 1100 && code - 1100 < 100; }
inline bool IsNotificationMessage(uint32_t code) { return code >= 1200 && code - 1200 < 100; }
inline bool IsBroadcastMessage(uint32_t code) { return code >= 1300 && code - 1300 < 100; }

struct TVMSG {
  uint32_t Code = 0;
  MSG WinMsg;             // copy of the window-system message; all zero for the toolkit's own
  TShiftState Shift = 0;  // filled for codes 1000-1199 only
  int32_t X = 0;          // cursor position: screen coordinates when built, display client
  int32_t Y = 0;          // coordinates once routed
  uint16_t Key = 0;       // virtual key, codes 1100-1199 only
};

// The all-zero window message the toolkit builds its own records from.
inline constexpr MSG kEmptyWinMsg{};

// A record for code, made from a copy of winMsg, with the cursor position read now; the
// shift state and key filled by the code's class.
TVMSG MakeVMsg(uint32_t code, const MSG& winMsg = kEmptyWinMsg);

// The code a window-system message becomes (WM_KEYDOWN 1101, WM_KEYUP 1102, WM_MOUSEMOVE
// 1301, left/right button down 1001, up 1002; beyond those WM_CHAR 1103 and WM_MOUSEWHEEL
// 1003), or 0 for every other message.
uint32_t VMsgCodeOf(uint32_t windowsMessage);

// A key message of a keystroke whose character the window system's text input delivers as
// VM_CHAR: the key itself must type nothing.
bool KeyTypesAsText(const TVMSG& msg);
// The notches of a VM_MOUSEWHEEL, positive away from the user.
int WheelNotches(const TVMSG& msg);

}  // namespace tarvel
