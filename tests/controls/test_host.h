// A small stand-in for the window controller: focus, hover, drag offset, the window list and
// the desktop, and a log of every control event, as the controls see them.
#pragma once

#include <string>
#include <vector>

#include "controls/control_host.h"
#include "controls/ctrl_list.h"
#include "controls/vdesktop.h"
#include "platform/core/component.h"

namespace tarvel {

struct TLoggedEvent {
  TVWinControl* Window;
  TVControl* Control;
  TVMSG Msg;
};

class TTestHost : public TComponent, public IControlHost {
 public:
  explicit TTestHost(TCustomDXDraw* display = nullptr, TCustomDXImageList* images = nullptr);
  ~TTestHost() override;

  // IControlHost.
  TVControl* FocusedControl() const override { return focused_; }
  void SetFocusedControl(TVControl* control) override;
  void DoControlEvent(TVWinControl* window, TVControl* control, const TVMSG& msg) override;
  TCustomDXDraw* GetDXDraw() const override { return display_; }
  TCustomDXImageList* GetImageLibrary() const override { return images_; }
  TWinList* WindowList() const override { return windows_; }
  TVDesktop* Desktop() const override { return desktop_; }
  void SetDragOffset(int dx, int dy) override {
    drag_dx_ = dx;
    drag_dy_ = dy;
  }
  TVControl* ControlAtCursor() override;
  bool IsLeftButtonDown() const override;
  TPoint ScreenToDisplay(TPoint screen) const override;

  // A window owned by the host, appended to the window list and linked with its controls.
  template <class T = TVForm>
  T* AddWindow(const std::string& name) {
    T* window = new T(this);
    window->SetName(name);
    windows_->Add(window);
    return window;
  }
  // Appends a control (no owner component) to a window's list.
  template <class T>
  T* AddControl(TVWinControl* window, const std::string& name) {
    T* control = new T(nullptr);
    control->SetName(name);
    window->Controls()->Add(control);
    return control;
  }
  // Ties every window and control to the desktop, its window and this host.
  void Link();

  // Events as "Name:Code" strings, and the full records.
  std::vector<std::string> EventNames() const;
  std::vector<TLoggedEvent> events;
  void ClearEvents() { events.clear(); }

  int drag_dx_ = 0;
  int drag_dy_ = 0;
  TVControl* hovered_ = nullptr;

 private:
  TCustomDXDraw* display_;
  TCustomDXImageList* images_;
  TVControl* focused_ = nullptr;
  TWinList* windows_;     // owned by the desktop once it holds it
  TVDesktop* desktop_;    // owned as a component
};

}  // namespace tarvel
