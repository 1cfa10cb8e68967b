// The window controller: owns the windows, the desktop and the image and sound libraries,
// loads the layout file, routes input to windows and controls, keeps focus, hover and
// dragging, raises the game's events and paints the user interface.
#pragma once

#include <bitset>
#include <functional>
#include <memory>
#include <string>

#include "controller/frame_painter.h"
#include "controls/control_host.h"
#include "controls/vmsg.h"
#include "platform/core/component.h"
#include "platform/system/display.h"

namespace tarvel {

class TCustomDXImageList;
class TCustomDXWaveList;
class TStream;
class TVControl;
class TVDesktop;
class TVWinControl;
class TWinList;
struct MSG;

using TGlobalEvent = std::function<void(const TVMSG& msg)>;
using TCtrlEvent = std::function<void(TVWinControl* win, TVControl* ctrl, const TVMSG& msg)>;

class TController : public TComponent, public IControlHost {
 public:
  explicit TController(TComponent* owner);
  ~TController() override;

  // The display the interface is drawn on; registering with it fits the desktop at once
  // when it is running.
  TCustomDXDraw* Draw() const { return draw_; }
  void SetDraw(TCustomDXDraw* value);

  TGlobalEvent GlobalEvent;   // every routed input or display message
  TCtrlEvent ControlEvent;    // every message a control accepts
  // Whether Escape on this top window clicks its back button; unset: on every window.
  std::function<bool(const TVWinControl& window)> EscapeGoesBack;

  // The layout file and its libraries. A missing file is reported in a message box and
  // changes nothing; a malformed one raises the reader's error.
  void LoadLayout(const std::string& fileName);
  void ReadLayoutFile(const std::string& fileName);
  void ReadLayout(TStream& stream);
  void ClearLayout();
  void SetLayoutName(const std::string& name);
  void LinkControls();
  // The first window of that name ignoring case; the desktop is not found.
  TVWinControl* FindWindow(const std::string& name) const;

  const std::string& LayoutName() const { return layout_name_; }
  const std::string& ImageLibName() const { return image_lib_name_; }
  const std::string& ImageLibFolder() const { return image_lib_folder_; }
  const std::string& SoundLibName() const { return sound_lib_name_; }
  const std::string& SoundLibFolder() const { return sound_lib_folder_; }
  TCustomDXImageList* ImageList() const { return image_list_; }
  TCustomDXWaveList* WaveList() const { return wave_list_; }
  bool DrawingEnabled() const { return drawing_enabled_; }
  TVControl* HoveredControl() const { return hovered_; }
  // The keyboard focus mark: on when the focus moved by keyboard, off at the next mouse
  // press. Every change of the mark goes through SetFocusMark.
  void SetFocusMark(bool on);

  // Input routing.
  void ApplicationMessage(MSG& msg, bool& handled);
  void RouteMessage(TVMSG msg);
  void UpdateHover(TVControl* control);
  void DragFocused(const TVMSG& msg);
  void DisplayNotify(TCustomDXDraw* display, TDXDrawNotifyType kind);

  // Painting. PaintAll repaints what changed since the last frame and says whether it
  // painted anything (false: the back surface is as it was, nothing to present).
  bool PaintAll();
  // Everything is repainted at the next frame.
  void DamageAll() { painter_.DamageAll(); }
  // Every frame repaints everything, when on.
  void SetFullRepaint(bool value) { painter_.SetFullRepaint(value); }
  bool FullRepaint() const { return painter_.FullRepaint(); }
  // Milliseconds from the last frame until a control's look is due to change by itself
  // (a caret's blink, a drawer that redraws every frame), or negative when none is.
  int NextDueIn() const { return painter_.NextDueIn(); }
  // The parts of the back surface that the last PaintAll which painted repainted.
  const std::vector<TRect>& PaintedRects() const { return painter_.Painted(); }
  void RefreshAll();
  void HideAll();
  void RecenterWindows();

  // IControlHost.
  TVControl* FocusedControl() const override { return focused_; }
  void SetFocusedControl(TVControl* control) override;
  void DoControlEvent(TVWinControl* window, TVControl* control, const TVMSG& msg) override;
  TCustomDXDraw* GetDXDraw() const override { return draw_; }
  TCustomDXImageList* GetImageLibrary() const override { return image_list_; }
  TWinList* WindowList() const override { return windows_; }
  TVDesktop* Desktop() const override { return desktop_; }
  void SetDragOffset(int dx, int dy) override;
  TVControl* ControlAtCursor() override;
  bool IsLeftButtonDown() const override;
  TPoint ScreenToDisplay(TPoint screen) const override;
  // The mark is on and its control shows: visible, enabled, in a visible window.
  bool FocusMarkShown() const override;
  bool FocusMovesByKeyboard() const override { return keyboard_focusing_; }
  void Damage(const TRect& screenRect) override { painter_.Damage(screenRect); }
  bool BeginWindowPaint(const TVControl* window) override { return painter_.BeginWindowPaint(window); }
  bool RepaintsAll() const override { return painter_.RepaintsAll(); }
  bool Unseen(const TVControl* window) const override { return painter_.Unseen(window); }
  void BeginControlsPaint(const TVControl* window) override { painter_.BeginControlsPaint(window); }
  bool PaintReaches(const TVControl* control) const override { return painter_.PaintReaches(control); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TDXDrawNotifyEvent NotifyHandler();
  bool CanDrawNow() const;
  void FitDesktop();
  // The window under a display point: topmost, visible, enabled and linked.
  TVWinControl* WindowAt(TPoint p) const;
  // Tab and Escape, after the focused control had the key.
  void UseKeyboard(const TVMSG& msg);
  // A key message of a key pressed or released while Alt (not AltGr) is held, or the release
  // of a key pressed so: the system's, which neither the focused control nor the game gets.
  // Keeps track of the keys pressed so.
  bool IsSystemKey(const TVMSG& msg);
  // Alt with a letter or digit: the top window's control whose caption marks it is clicked.
  void ClickMnemonic(const TVMSG& msg);
  void InstallHook();
  void RemoveHook();

  TCustomDXDraw* draw_ = nullptr;               // not owned
  TWinList* windows_ = nullptr;                 // owned by the desktop, which holds it as its controls
  TVDesktop* desktop_ = nullptr;                // owned as a component
  TCustomDXImageList* image_list_ = nullptr;    // owned as a component
  TCustomDXWaveList* wave_list_ = nullptr;      // owned as a component
  TVControl* focused_ = nullptr;                // not owned
  TVControl* hovered_ = nullptr;                // not owned
  std::string layout_name_ = "NoName";
  std::string image_lib_name_;
  std::string image_lib_folder_;
  std::string sound_lib_name_;
  std::string sound_lib_folder_;
  bool drawing_enabled_ = false;
  bool focus_mark_ = false;
  bool keyboard_focusing_ = false;              // while Tab or Shift+Tab gives the focus
  std::bitset<256> system_keys_;                // keys pressed with Alt, whose release is the system's
  TFramePainter painter_;
  int drag_dx_ = 0;
  int drag_dy_ = 0;
};

// Registers every class a layout may name, with their ancestors; runs once, before the first
// layout is read.
void RegisterLayoutClasses();

}  // namespace tarvel
