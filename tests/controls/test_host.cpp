/*
 * Gives controls under test a working host: it tracks focus and hover, resolves the cursor to a
 * control and logs the events reported to it. The constructor hands the window list to the
 * desktop, which then owns it, while the desktop belongs to the host as a component. Windows and
 * controls are added first; Link then gives them their parents and this host.
 */
#include "test_host.h"

#include "draw/helpers.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {

TTestHost::TTestHost(TCustomDXDraw* display, TCustomDXImageList* images)
    : TComponent(nullptr), display_(display), images_(images), windows_(new TWinList()) {
  desktop_ = new TVDesktop(this);
  desktop_->SetControls(windows_);
}

TTestHost::~TTestHost() {
  // The desktop goes first, and with it the window list and every window.
  TVDesktop* desktop = desktop_;
  // Cleared before Free so that a control calling back into the host during teardown reads null,
  // not a dying object.
  desktop_ = nullptr;
  windows_ = nullptr;
  focused_ = nullptr;
  hovered_ = nullptr;
  Free(desktop);
}

void TTestHost::SetFocusedControl(TVControl* control) {
  // The old control is told while focused_ still points at it; the new one gets no message from
  // here.
  if (focused_ != nullptr) focused_->KillFocus();
  focused_ = control;
}

void TTestHost::DoControlEvent(TVWinControl* window, TVControl* control, const TVMSG& msg) {
  events.push_back(TLoggedEvent{window, control, msg});
}

TVControl* TTestHost::ControlAtCursor() {
  const TPoint p = ScreenToDisplay(CursorPos());
  TVWinControl* window = nullptr;
  // Searched from the end, so where windows overlap the one later in the list wins.
  for (int i = windows_->Count() - 1; i >= 0; --i) {
    TVWinControl* w = windows_->Items(i);
    if (PtInRect(w->GetScreenRect(), p) && w->Visible() && w->Enabled()) {
      window = w;
      break;
    }
  }
  if (window == nullptr) return nullptr;
  TVControl* result = window;
  for (int i = window->Controls()->Count() - 1; i >= 0; --i) {
    TVControl* c = window->Controls()->Items(i);
    if (PtInRect(c->GetScreenRect(), p) && c->Visible() && c->Enabled()) {
      result = c;
      break;
    }
  }
  // Only a change of control sends messages, leave before enter; repeated calls over the same
  // control send none.
  if (result != hovered_) {
    if (hovered_ != nullptr) hovered_->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
    result->HandleMessage(MakeVMsg(VM_MOUSEENTER));
    hovered_ = result;
  }
  return result;
}

bool TTestHost::IsLeftButtonDown() const {
  IBackend* backend = Application.Backend();
  return backend != nullptr && backend->IsKeyDown(VK_LBUTTON);
}

TPoint TTestHost::ScreenToDisplay(TPoint screen) const {
  return display_ != nullptr ? display_->ScreenToClient(screen) : screen;
}

void TTestHost::Link() {
  for (int i = 0; i < windows_->Count(); ++i) {
    TVWinControl* window = windows_->Items(i);
    window->SetWindow(desktop_);
    window->SetController(this);
    for (TVControl* control : window->Controls()->List()) {
      control->SetWindow(window);
      control->SetController(this);
    }
  }
  desktop_->SetController(this);
}

std::vector<std::string> TTestHost::EventNames() const {
  std::vector<std::string> names;
  for (const TLoggedEvent& e : events) names.push_back(e.Control->Name() + ":" + std::to_string(e.Msg.Code));
  return names;
}

}  // namespace tarvel
