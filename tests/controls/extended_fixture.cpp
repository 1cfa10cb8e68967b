/*
 * Gives control tests a window to fill and simulated input. Keys go directly to the focused
 * control, while clicks and moves take the fixture's pointer route at a rectangle's centre. What
 * the controls report is then read back from the host's event log, filtered by control.
 */
#include "extended_fixture.h"

#include "controls/control_host.h"

namespace tarvel {

void ExtendedTest::SetUp() {
  ToolkitTest::SetUp();
  win = host->AddWindow("WIN_T");
  win->StoreBounds(100, 100, 500, 400);
}

// The key, and Shift if asked for, stays down in the backend until the handler returns. With
// nothing focused no message is sent.
void ExtendedTest::Key(uint16_t virtualKey, bool shift) {
  if (shift) backend->SetKeyDown(VK_SHIFT, true);
  backend->SetKeyDown(virtualKey, true);
  MSG m;
  m.message = WM_KEYDOWN;
  m.wParam = virtualKey;
  TVMSG msg = MakeVMsg(VM_KEYDOWN, m);
  if (host->FocusedControl() != nullptr) host->FocusedControl()->HandleMessage(msg);
  backend->SetKeyDown(virtualKey, false);
  if (shift) backend->SetKeyDown(VK_SHIFT, false);
}

void ExtendedTest::Keys(const std::vector<uint16_t>& virtualKeys) {
  for (uint16_t k : virtualKeys) Key(k);
}

std::vector<uint32_t> ExtendedTest::CodesOf(const TVControl* control) const {
  std::vector<uint32_t> codes;
  for (const TLoggedEvent& e : host->events)
    if (e.Control == control) codes.push_back(e.Msg.Code);
  return codes;
}

int ExtendedTest::Changes(const TVControl* control) const {
  int n = 0;
  for (uint32_t code : CodesOf(control)) n += code == VM_CHANGE ? 1 : 0;
  return n;
}

void ExtendedTest::MoveInto(const TRect& r) { MoveCursor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }

void ExtendedTest::ClickInto(const TRect& r) {
  const int x = (r.Left + r.Right) / 2;
  const int y = (r.Top + r.Bottom) / 2;
  Press(x, y);
  Release(x, y);
}

}  // namespace tarvel
