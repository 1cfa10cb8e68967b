// What the keyboard does beside typing: which controls Tab visits and in what order, the
// back button that Escape clicks and the control that Alt and a caption's marked letter
// click, all within the top window.
#pragma once

#include <cstdint>

namespace tarvel {

class TVControl;
class TVWinControl;
class TWinList;

// Buttons, check boxes, edit boxes and spin edits that are visible, enabled and linked.
bool TakesKeyboardFocus(const TVControl& control);
// The topmost window that is visible, enabled and linked, or nullptr.
TVWinControl* TopWindow(const TWinList& windows);
// The control after focused (before it when backwards) among the window's controls that take
// the focus, in layout order and wrapping; the first (last) when focused is none of them.
// nullptr when the window has none.
TVControl* NextFocusControl(const TVWinControl& window, const TVControl* focused, bool backwards);
// The window's visible, enabled "Btn_PREV", or nullptr.
TVControl* BackButton(const TVWinControl& window);
// The window's first visible, enabled button or check box whose caption marks the letter
// or digit of virtual key key (either case), or nullptr.
TVControl* AcceleratorControl(const TVWinControl& window, uint16_t key);

}  // namespace tarvel
