// The key and button state the toolkit reads while it builds messages and paints: while a
// message is handled, the state that came with it; otherwise the state now.
#pragma once

namespace tarvel {

// True while the virtual key (or mouse button, VK_LBUTTON ...) is held down.
bool KeyIsDown(int virtualKey);

}  // namespace tarvel
