// The keys and mouse buttons held, and the toggle keys on, at one moment: what a message
// carries of the keyboard from the moment it was made, so that its handler reads the state
// that came with it and not the one the later messages of the same pass have left.
#pragma once

#include <bitset>

namespace tarvel {

struct TKeyState {
  std::bitset<256> Down;     // by virtual key; VK_LBUTTON, VK_RBUTTON, VK_MBUTTON for the buttons
  std::bitset<256> Toggled;  // caps lock, num lock
  bool Known = false;        // false: made without one (a message built by hand), nothing recorded

  static bool Valid(int virtualKey) { return virtualKey > 0 && virtualKey < 256; }
  bool IsDown(int virtualKey) const { return Valid(virtualKey) && Down[static_cast<size_t>(virtualKey)]; }
  bool IsToggled(int virtualKey) const { return Valid(virtualKey) && Toggled[static_cast<size_t>(virtualKey)]; }
};

}  // namespace tarvel
