// Enter and Space click the focused button or check box, as a mouse click on it would, while
// the keyboard holds the focus; and every click a key makes moves the focus first.
#pragma once

#include "controls/vmsg.h"

namespace tarvel {

class TVControl;

// msg is a key press of Return or Space without Alt or Ctrl, the control takes input
// (enabled, visible, in a visible window) and it shows the keyboard focus mark: the focus
// came to it by Tab or Shift+Tab. A control the mouse focused is not clicked by these keys,
// which then stay the game's.
bool IsKeyboardClick(const TVControl& control, const TVMSG& msg);

// A click made by a key (Escape, Enter, Space, Alt with a letter): the control takes the
// focus, with the VM_KILLFOCUS and VM_SETFOCUS a mouse press gives (also when it has the
// focus already), then receives VM_CLICK. The focus must not stay behind on a control of a
// window the click hides: the keys that follow would still go there.
void ClickByKey(TVControl& control);

}  // namespace tarvel
