// What the controls ask of the window controller that owns them. The controller lives in a
// layer above the controls and implements this interface; a control reaches it through its
// controller reference (a component that also is an IControlHost), so the controls never
// depend on the controller itself.
#pragma once

#include "controls/vmsg.h"
#include "platform/core/types.h"

namespace tarvel {

class TCustomDXDraw;
class TCustomDXImageList;
class TVControl;
class TVWinControl;
class TVDesktop;
class TWinList;

class IControlHost {
 public:
  virtual ~IControlHost() = default;

  // The control (or window) that has the focus, or nullptr.
  virtual TVControl* FocusedControl() const = 0;
  // Sends KillFocus to the control that had the focus (if any), then records control as
  // the focused one. The caller sends VM_SETFOCUS afterwards.
  virtual void SetFocusedControl(TVControl* control) = 0;
  // The game's control event: every message a control accepts ends here (a copy of msg).
  virtual void DoControlEvent(TVWinControl* window, TVControl* control, const TVMSG& msg) = 0;

  // The display the user interface is painted on, and the image library, or nullptr.
  virtual TCustomDXDraw* GetDXDraw() const = 0;
  virtual TCustomDXImageList* GetImageLibrary() const = 0;

  // The windows in stacking order (index 0 at the bottom) and the desktop.
  virtual TWinList* WindowList() const = 0;
  virtual TVDesktop* Desktop() const = 0;

  // The offset from the grabbed element's Left/Top to the cursor, for dragging.
  virtual void SetDragOffset(int dx, int dy) = 0;
  // The hit test: the window or control under the cursor (updates the hovered control and
  // sends VM_MOUSELEAVE / VM_MOUSEENTER as a side effect), or nullptr.
  virtual TVControl* ControlAtCursor() = 0;
  // The left mouse button is held now.
  virtual bool IsLeftButtonDown() const = 0;
  // A screen point in the display's client coordinates.
  virtual TPoint ScreenToDisplay(TPoint screen) const = 0;
  // The focused control shows the keyboard focus mark (the focus moved by keyboard, and no
  // mouse button was pressed since).
  virtual bool FocusMarkShown() const { return false; }
  // True while the keyboard (Tab, Shift+Tab) moves the focus: the control that receives
  // VM_SETFOCUS now was chosen by it.
  virtual bool FocusMovesByKeyboard() const { return false; }

  // The region (display coordinates) looks different from now on and is repainted at the
  // next frame. A host that repaints everything every frame ignores it.
  virtual void Damage(const TRect& screenRect) { (void)screenRect; }
  // True while the coming frame repaints everything anyway (so a control need not work out
  // whether it changed).
  virtual bool RepaintsAll() const { return false; }
  // True while the controls of the window are asked before a frame that leaves the window
  // out, opaque windows above covering it wholly: what they change shows nowhere then, and
  // damages nothing (when the window shows again, what uncovers it repaints it).
  virtual bool Unseen(const TVControl* window) const {
    (void)window;
    return false;
  }
  // Called before a window (or the desktop) paints its own look and before its controls:
  // false when the frame leaves it out (nothing of it is damaged, or opaque windows above
  // cover it wholly); otherwise the host may limit the back surface to the parts of it that
  // are to be repainted. Asking twice for the same window gives the same answer.
  // The window's own look comes first: the host may leave out what its opaque controls will
  // cover.
  virtual bool BeginWindowPaint(const TVControl* window) {
    (void)window;
    return true;
  }
  // Then its controls (and a title strip) over all of its parts to be repainted.
  virtual void BeginControlsPaint(const TVControl* window) { (void)window; }
  // While a window paints its controls: false when nothing the control paints can show in
  // the parts of the window being repainted (its paint extent misses them all), so that its
  // paint is left out. Every pixel comes out the same: all of it would be clipped away.
  virtual bool PaintReaches(const TVControl* control) const {
    (void)control;
    return true;
  }
};

}  // namespace tarvel
