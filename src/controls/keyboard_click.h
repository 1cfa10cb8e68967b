// Enter and Space click the focused button or check box, as a mouse click on it would.
#pragma once

#include "controls/vmsg.h"

namespace tarvel {

class TVControl;

// msg is a key press of Return or Space without Alt or Ctrl, and the control takes input
// (enabled, visible, in a visible window).
bool IsKeyboardClick(const TVControl& control, const TVMSG& msg);

}  // namespace tarvel
