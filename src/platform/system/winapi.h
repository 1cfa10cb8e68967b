// The few Windows user-interface calls the system makes, answered from the application's
// backend: cursor, keyboard state, key translation by the current keyboard layout (United
// States), the tick count and the desktop's colour depth. Without a backend the cursor is at
// (0, 0), no key is down, the tick count is 0 and the depth is 32.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/messages.h"
#include "platform/core/types.h"

namespace tarvel {

// Cursor position in screen coordinates; while a message is handled, the one it carried
// (TApplication::CursorPos).
bool GetCursorPos(TPoint* point);
TPoint GetCursorPos();

// Between screen coordinates and the client coordinates of the display window.
bool ScreenToClient(HWND hwnd, TPoint* point);
bool ClientToScreen(HWND hwnd, TPoint* point);
TPoint ScreenToClient(TPoint point);
TPoint ClientToScreen(TPoint point);

// High bit (the value is negative) while the key is down; low bit while a toggle key (caps
// lock, num lock) is on. GetKeyState and GetKeyboardState answer, while a message is
// handled, with the key state that came with it (TApplication::KeyDown); GetAsyncKeyState
// always with the backend's now.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
// 256 bytes, one per virtual key: 0x80 down, 0x01 toggled.
bool GetKeyboardState(uint8_t* keyState);

inline constexpr unsigned MAPVK_VK_TO_VSC = 0;
inline constexpr unsigned MAPVK_VSC_TO_VK = 1;
inline constexpr unsigned MAPVK_VK_TO_CHAR = 2;
// The scan code of a virtual key (MAPVK_VK_TO_VSC), the virtual key of a scan code
// (MAPVK_VSC_TO_VK) or the unshifted character of a virtual key (MAPVK_VK_TO_CHAR,
// letters as capitals); 0 when there is none.
unsigned MapVirtualKey(unsigned code, unsigned mapType);

// Translates a virtual key with the given keyboard state (256 bytes as GetKeyboardState
// gives them; nullptr: nothing held) into the character it types: letters (shift and caps
// lock), digits and their shifted signs, space, the OEM punctuation keys, the numeric pad
// (with num lock), Tab, Return, Backspace and Escape. Writes the character to *chars and
// returns 1, or returns 0 for keys that give no character (also while Control is held, so
// that no control character reaches a text, and for a key-up scan code, bit 15). flags is
// not used.
int ToAscii(unsigned virtualKey, unsigned scanCode, const uint8_t* keyState, uint16_t* chars,
            unsigned flags);

// Milliseconds from the backend's clock.
uint32_t GetTickCount();

// The clipboard's text as UTF-8; empty when it holds none.
std::string GetClipboardText();

// The desktop's colour depth in bits per pixel (GetDeviceCaps BITSPIXEL of the screen).
int ScreenBitsPerPixel();

}  // namespace tarvel
