// Finding the controls the game drives inside its windows: by name, ignoring case, and of
// the class the game needs. A window or control the layout lacks, or a control of another
// class, gives nullptr, so every caller can simply skip what is not there.
#pragma once

#include <string>

#include "controls/vwin_control.h"

namespace tarvel {

class TVCheckBox;

template <class T = TVControl>
T* FindIn(const TVWinControl* window, const std::string& name) {
  if (window == nullptr) return nullptr;
  return dynamic_cast<T*>(window->FindControl(name));
}

// A check box's state, or fallback when the check box is not there.
bool CheckedOr(const TVWinControl* window, const std::string& name, bool fallback);
// Sets a check box's state when the check box is there.
void SetCheckedIn(const TVWinControl* window, const std::string& name, bool value);
// Sets a panel's caption (buttons and check boxes are panels too) when it is there.
void SetCaptionIn(const TVWinControl* window, const std::string& name, const std::string& caption);

// Show and Hide of a window that may be missing.
void ShowWindow(TVWinControl* window);
void HideWindow(TVWinControl* window);

}  // namespace tarvel
