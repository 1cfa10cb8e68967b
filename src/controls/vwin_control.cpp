#include "controls/vwin_control.h"

#include "controls/control_host.h"
#include "controls/vdesktop.h"
#include "draw/helpers.h"

namespace tarvel {

TVWinControl::TVWinControl(TComponent* owner) : TVGraphControl(owner), controls_(new TCtrlList(true)) {}

TVWinControl::~TVWinControl() {
  TCtrlList* doomed = controls_;
  controls_ = nullptr;
  delete doomed;
}

void TVWinControl::SetControls(TCtrlList* list) {
  if (list == controls_ || list == nullptr) return;
  TCtrlList* old = controls_;
  controls_ = list;
  delete old;
}

void TVWinControl::PaintControls() {
  // A control's paint may run the game's drawing code; index by position so a list that
  // changes meanwhile is never read past its end.
  IControlHost* host = Host();
  for (int i = 0; controls_ != nullptr && i < controls_->Count(); ++i) {
    TVControl* control = controls_->Items(i);
    // The desktop's controls are the windows: the frame may leave some of them out.
    if (control->IsWinControl() && !BeginPaint(control)) continue;
    if (host != nullptr && !host->PaintReaches(control)) continue;
    control->Paint();
    // The mark goes on the focused control before the controls above it, which may cover it.
    if (host != nullptr && host->FocusMarkShown() && host->FocusedControl() == control) control->PaintFocusMark();
  }
}

bool TVWinControl::BeginPaint(const TVControl* window) const {
  IControlHost* host = Host();
  return host == nullptr || host->BeginWindowPaint(window);
}

void TVWinControl::Paint() {
  if (!Visible() || Window() == nullptr) return;
  if (BeginPaint(this)) TVGraphControl::Paint();
  if (IControlHost* host = Host()) host->BeginControlsPaint(this);
  PaintControls();
}

void TVWinControl::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  if (IsPointerMessage(msg.Code) && controls_ != nullptr) {
    const TPoint p{msg.X, msg.Y};
    const TRect client = ClientScreenRect();
    for (int i = controls_->Count() - 1; i >= 0; --i) {
      TVControl* control = controls_->Items(i);
      // A control that was never linked (a layout that failed while it was read) is not hit.
      const bool linked = control->Window() != nullptr;
      if (linked && PtInRect(control->GetScreenRect(), p) && PtInRect(client, p) && control->Visible() &&
          control->Enabled()) {
        control->HandleMessage(msg);
        return;
      }
    }
  } else if (IsBroadcastMessage(msg.Code) && controls_ != nullptr) {
    // Handlers may add or remove controls; the index is re-checked on every step.
    for (int i = controls_->Count() - 1; i >= 0; --i) {
      if (i < controls_->Count()) controls_->Items(i)->HandleMessage(msg);
    }
  }
  TVGraphControl::HandleMessage(msg);
}

void TVWinControl::SetFocus() {
  TVGraphControl::SetFocus();
  BringToFront();
}

void TVWinControl::Show() {
  TVGraphControl::Show();
  BringToFront();
}

void TVWinControl::BringToFront() {
  IControlHost* host = Host();
  if (host == nullptr || dynamic_cast<TVDesktop*>(this) != nullptr || !Enabled()) return;
  TWinList* windows = host->WindowList();
  if (windows == nullptr || windows->IndexOf(this) < 0) return;
  if (windows->Last() == this) return;  // already on top: nothing changes
  windows->Extract(this);
  windows->Add(this);
  Invalidate();
}

bool TVWinControl::IsTopWindow() const {
  IControlHost* host = Host();
  TWinList* windows = host != nullptr ? host->WindowList() : nullptr;
  return windows != nullptr && windows->Count() > 0 && windows->Last() == this;
}

TVControl* TVWinControl::FindControl(const std::string& name) const {
  if (controls_ == nullptr) return nullptr;
  for (TVControl* control : controls_->List()) {
    if (SameName(control->Name(), name)) return control;
  }
  return nullptr;
}

}  // namespace tarvel
