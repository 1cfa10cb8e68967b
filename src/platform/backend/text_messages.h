// The window system's text input as messages: UTF-8 text becomes one WM_CHAR a character,
// in the system's Windows-1250 code; characters the code page lacks make none.
#pragma once

#include <string>
#include <vector>

#include "platform/backend/messages.h"

namespace tarvel {

// Appends a copy of base for each character of utf8 that Windows-1250 has, with WM_CHAR as
// its message and the character's code as its wParam.
void AppendCharMessages(const std::string& utf8, const MSG& base, std::vector<MSG>& out);

// A WM_MOUSEWHEEL wParam: notches turns of WHEEL_DELTA (positive away from the user) in
// the high word, the MK_ flags in the low word. A turn beyond the word's range stops at it.
uint32_t WheelWParam(int notches, uint32_t mouseFlags);
// The signed turn that a WM_MOUSEWHEEL wParam carries (WHEEL_DELTA a notch).
int WheelDeltaOf(uint32_t wParam);

}  // namespace tarvel
