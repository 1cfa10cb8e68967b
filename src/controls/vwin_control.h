// A painted control that holds a list of controls, paints them over its own background and
// routes pointer and broadcast messages to them.
#pragma once

#include <memory>
#include <string>

#include "controls/ctrl_list.h"
#include "controls/vgraph_control.h"

namespace tarvel {

class TVWinControl : public TVGraphControl {
 public:
  explicit TVWinControl(TComponent* owner);
  ~TVWinControl() override;

  // The controls, bottom first. The window owns the list it holds.
  TCtrlList* Controls() const { return controls_; }
  // Replaces the control list by list, which the window then owns; the list it held is
  // destroyed (and with it the controls it owned).
  virtual void SetControls(TCtrlList* list);
  // Paint of every control in list order, so later controls cover earlier ones.
  virtual void PaintControls();
  bool IsWinControl() const override { return true; }

  void Paint() override;
  void HandleMessage(TVMSG msg) override;
  void SetFocus() override;  // then BringToFront
  void Show() override;      // then BringToFront

  // Puts the window on top of the controller's window list, unless it is the desktop or is
  // disabled.
  void BringToFront();
  // The window is the last (topmost) of the controller's window list.
  bool IsTopWindow() const;
  // The first control whose name equals name ignoring case, or nullptr. Parts are not searched.
  TVControl* FindControl(const std::string& name) const;

 protected:
  // Asks the host whether the frame paints that window (see IControlHost::BeginWindowPaint).
  bool BeginPaint(const TVControl* window) const;

 private:
  TCtrlList* controls_;  // owned
};

}  // namespace tarvel
