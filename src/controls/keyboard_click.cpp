#include "controls/keyboard_click.h"

#include "controls/control_host.h"
#include "controls/vcontrol.h"
#include "controls/vwin_control.h"

namespace tarvel {

bool IsKeyboardClick(const TVControl& control, const TVMSG& msg) {
  if (msg.Code != VM_KEYDOWN || (msg.Key != VK_RETURN && msg.Key != VK_SPACE)) return false;
  if ((msg.Shift & (ssAlt | ssCtrl)) != 0) return false;
  // Keys go to the focused control even after its window was hidden; a hidden window's
  // button is clicked by nobody.
  const TVWinControl* window = control.Window();
  if (!control.Visible() || !control.Enabled() || window == nullptr || !window->Visible()) return false;
  const IControlHost* host = control.Host();
  return host != nullptr && host->FocusedControl() == &control && host->FocusMarkShown();
}

void ClickByKey(TVControl& control) {
  control.SetFocus();
  control.HandleMessage(MakeVMsg(VM_CLICK));
}

}  // namespace tarvel
