/*
 * Finds the window or control that a key acts on; nothing here moves the focus or clicks, the
 * result is a pointer or nullptr. TopWindow picks a window, and the other searches look among the
 * controls of the window they are given. They share the test in Usable, and no state is kept
 * between calls.
 */
#include "controller/keyboard_use.h"

#include "controls/ctrl_list.h"
#include "controls/vbutton.h"
#include "controls/vcheckbox.h"
#include "controls/vedit.h"
#include "controls/vspin_edit.h"
#include "controls/vwin_control.h"
#include "draw/helpers.h"
#include "platform/core/strings.h"
#include "platform/gfx/canvas.h"

namespace tarvel {

namespace {

bool Usable(const TVControl& control) {
  return control.Visible() && control.Enabled() && control.Window() != nullptr;
}

}  // namespace

bool TakesKeyboardFocus(const TVControl& control) {
  const bool kind = dynamic_cast<const TVButton*>(&control) != nullptr ||
                    dynamic_cast<const TVCheckBox*>(&control) != nullptr ||
                    dynamic_cast<const TVEdit*>(&control) != nullptr ||
                    dynamic_cast<const TVSpinEdit*>(&control) != nullptr;
  return kind && Usable(control);
}

TVWinControl* TopWindow(const TWinList& windows) {
  for (int i = windows.Count() - 1; i >= 0; --i) {
    TVWinControl* window = windows.Items(i);
    if (Usable(*window)) return window;
  }
  return nullptr;
}

TVControl* NextFocusControl(const TVWinControl& window, const TVControl* focused, bool backwards) {
  const TCtrlList* controls = window.Controls();
  if (controls == nullptr) return nullptr;
  const int count = controls->Count();
  int at = -1;
  for (int i = 0; i < count; ++i) {
    if (controls->Items(i) == focused && TakesKeyboardFocus(*focused)) at = i;
  }
  const int step = backwards ? -1 : 1;
  // Starts one step before the first candidate: with 4 controls and no usable focus, forward goes
  // from 3 to (3 + 1 + 4) % 4 = 0, backwards from 0 to (0 - 1 + 4) % 4 = 3.
  int i = at >= 0 ? at : (backwards ? 0 : count - 1);
  // The focused control itself is tried last, so a lone focusable one is returned again.
  for (int tries = 0; tries < count; ++tries) {
    i = (i + step + count) % count;
    TVControl* control = controls->Items(i);
    if (TakesKeyboardFocus(*control)) return control;
  }
  return nullptr;
}

TVControl* BackButton(const TVWinControl& window) {
  TVControl* back = window.FindControl("Btn_PREV");
  return back != nullptr && Usable(*back) ? back : nullptr;
}

TVControl* AcceleratorControl(const TVWinControl& window, uint16_t key) {
  // Virtual key codes of letters and digits equal their upper-case ASCII codes, which lets key be
  // compared with a caption character below.
  const bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  const TCtrlList* controls = window.Controls();
  if (!letterOrDigit || controls == nullptr) return nullptr;
  for (int i = 0; i < controls->Count(); ++i) {
    TVControl* control = controls->Items(i);
    const bool clickable = dynamic_cast<TVButton*>(control) != nullptr || dynamic_cast<TVCheckBox*>(control) != nullptr;
    if (!clickable || !Usable(*control)) continue;
    int marked = -1;
    // marked indexes the text without its prefix, not the caption, and stays negative when no
    // letter is marked.
    const std::string shown = RemovePrefix(static_cast<TVPanel*>(control)->Caption(), &marked);
    if (marked >= 0 && AnsiUpperChar(static_cast<uint8_t>(shown[static_cast<size_t>(marked)])) == key) return control;
  }
  return nullptr;
}

}  // namespace tarvel
