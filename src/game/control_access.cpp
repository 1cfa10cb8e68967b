/*
 * Reads and drives window controls through a fresh FindIn lookup per call, so no control pointer
 * is kept that could dangle.
 */
#include "game/control_access.h"

#include "controls/vcheckbox.h"
#include "controls/vpanel.h"

namespace tarvel {

bool CheckedOr(const TVWinControl* window, const std::string& name, bool fallback) {
  const TVCheckBox* box = FindIn<TVCheckBox>(window, name);
  return box != nullptr ? box->Checked() : fallback;
}

void SetCheckedIn(const TVWinControl* window, const std::string& name, bool value) {
  if (TVCheckBox* box = FindIn<TVCheckBox>(window, name)) box->SetChecked(value);
}

void SetCaptionIn(const TVWinControl* window, const std::string& name, const std::string& caption) {
  // FindIn's dynamic_cast also accepts classes derived from TVPanel, which is how this one
  // function serves buttons and check boxes.
  if (TVPanel* panel = FindIn<TVPanel>(window, name)) panel->SetCaption(caption);
}

void ShowWindow(TVWinControl* window) {
  if (window != nullptr) window->Show();
}

void HideWindow(TVWinControl* window) {
  if (window != nullptr) window->Hide();
}

}  // namespace tarvel
