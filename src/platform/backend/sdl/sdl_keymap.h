// Physical keys of the window system (SDL scancodes) to the virtual-key codes of the message
// records. Keys are mapped by position on a US layout, the way the system's key translation
// expects them.
#pragma once

#include <SDL.h>

namespace tarvel {

// The virtual key of a scancode, or 0 for keys without one.
int ScancodeToVirtualKey(SDL_Scancode scancode);

// True for the keys that the window system marks as extended (bit 24 of a key message's
// lParam): right-hand Control and Alt, the arrow and navigation block, the keypad's divide
// and Enter.
bool IsExtendedScancode(SDL_Scancode scancode);

}  // namespace tarvel
