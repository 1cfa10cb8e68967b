// The root of every element of the surface user interface: position and size, visibility,
// enabled state, the ties to its owner window and to the window controller, and the base
// message handling (focus, clicks, hover, drag offset, show-centring, the control event).
// It paints nothing itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/ctrl_list.h"
#include "controls/vmsg.h"
#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

class TPropertyTable;

class IComponentImageIO;
class IControlHost;
class TCustomDXDraw;
class TCustomDXImageList;
class TDirectDrawSurface;
class TStream;
class TVWinControl;

class TVControl : public TComponent {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  // The owner component is also the first controller reference (the controller for windows,
  // none for controls read from a layout).
  explicit TVControl(TComponent* owner);
  ~TVControl() override;

  // Streamed properties.
  int32_t Tag() const { return tag_; }
  void SetTag(int32_t value) { tag_ = value; }
  int32_t Tag2() const { return tag2_; }
  void SetTag2(int32_t value) { tag2_ = value; }
  std::string ControlClass() const { return GetControlClass(); }
  const std::string& Template() const { return template_; }
  void SetTemplate(const std::string& value) { template_ = value; }
  const std::string& Group() const { return group_; }
  void SetGroup(const std::string& value) { group_ = value; }
  int32_t Left() const { return left_; }
  int32_t Top() const { return top_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  bool Movable() const { return movable_; }
  void SetMovable(bool value) { movable_ = value; }
  bool ShowCentered() const { return show_centered_; }
  void SetShowCentered(bool value) { show_centered_ = value; }

  // State that is not streamed.
  TVWinControl* Window() const { return window_; }
  TComponent* Controller() const { return controller_; }
  // The controller as the controls see it; nullptr unless the controller reference is one.
  IControlHost* Host() const;
  bool MouseIn() const { return mouse_in_; }
  void SetMouseIn(bool value) { mouse_in_ = value; }
  // The parts of a composite control; the list does not own them. Parts that ReadExtra
  // creates are owned by this control and destroyed with it (a composite must not free them).
  TCtrlList& SubControls() { return sub_controls_; }
  const TCtrlList& SubControls() const { return sub_controls_; }

  // Virtual operations.
  virtual void StoreBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  virtual void SetLeft(int32_t value);    // sends VM_MOVE
  virtual void SetTop(int32_t value);     // sends VM_MOVE
  virtual void SetWidth(int32_t value);   // never below 0; sends VM_RESIZE
  virtual void SetHeight(int32_t value);  // never below 0; sends VM_RESIZE
  virtual void SetWindow(TVWinControl* window);
  virtual void SetController(TComponent* controller);
  virtual void SetVisible(bool value);    // sends VM_SHOW or VM_HIDE
  virtual void SetEnabled(bool value);
  virtual std::string GetControlClass() const;
  // The display's back surface (what is flipped to the screen), or nullptr.
  virtual TDirectDrawSurface* GetSurface() const;
  // A plain control paints nothing and caches nothing; the painted controls override these.
  virtual void Paint() {}
  virtual void UpdateGraphics() {}
  // Called before every frame for each visible control of a window the frame paints: a
  // control whose look changes by itself (a caret's blink, a drawer that redraws every frame)
  // marks itself damaged when that change is due. Returns the milliseconds until its next
  // such change, or a negative value when there is none; a composite asks its parts.
  virtual int BeforeFrame(uint32_t now);
  // Where (in display coordinates) the control's paint sets every pixel, hiding its window's
  // background there; empty for a control that lets it show through anywhere.
  virtual TRect OpaqueRect() const { return TRect{}; }
  // True, with extent set (display coordinates), when the control's paint (its focus mark
  // included) never sets a pixel outside extent and does nothing but draw; false when it may
  // draw anywhere or runs other code as it paints (the default), so it is always painted.
  virtual bool PaintExtent(TRect& extent) const {
    (void)extent;
    return false;
  }
  // A windowed control (one that holds controls), told without a cast: every frame asks it
  // of every control.
  virtual bool IsWinControl() const { return false; }
  // In display coordinates: the owner window's client top-left plus the bounds.
  virtual TRect GetScreenRect() const;
  // (Left, Top, Left + Width, Top + Height) in the owner window's client coordinates.
  virtual TRect GetBoundsRect() const;
  // The client areas; a plain control has none and leaves the rectangle as it is.
  virtual void GetClientScreenRect(TRect& rect) const;
  virtual void GetClientRect(TRect& rect) const;
  virtual void GetCacheClientRect(TRect& rect) const;
  virtual void Center();
  virtual void HandleMessage(TVMSG msg);
  virtual void SetFocus();
  virtual void KillFocus();  // sends VM_KILLFOCUS; the controller's record is not changed
  virtual void Show();
  virtual void Hide();
  virtual void AfterLoad() {}
  // The keyboard focus mark over the painted control, inside its client area; the window
  // paints it right after the focused control while its host shows the mark.
  virtual void PaintFocusMark();
  // The parts, after the control's own image in a layout: a 32-bit count, then each part's
  // image and its own extra data.
  virtual void WriteExtra(TStream& stream, IComponentImageIO& io) const;
  virtual void ReadExtra(TStream& stream, IComponentImageIO& io);

  // The client areas as values: a plain control's is its whole rectangle.
  TRect ClientScreenRect() const;
  TRect ClientRect() const;
  TRect CacheClientRect() const;

  // Non-virtual operations.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  // Left, Top, Width, Height in the Left, Top, Right, Bottom fields.
  TRect GetPlacement() const { return TRect{left_, top_, width_, height_}; }
  void SetPlacement(const TRect& placement);
  void MoveTo(int32_t x, int32_t y);
  TCustomDXDraw* GetDXDraw() const;
  TCustomDXImageList* GetImageLibrary() const;
  bool IsFocused() const;
  bool ContainsCursor() const;
  bool IsUnderCursor() const;
  bool LeftButtonDown() const;
  // Marks the screen area the control covers for the next frame's repaint.
  void Invalidate() const;

 protected:
  // Builds a record for code and hands it to this control's own (most derived) handling.
  void SendMessage(uint32_t code);
  // The base handling applies: a controller, an owner window, visible and enabled.
  bool Accepts() const;

 private:
  friend class TCtrlList;

  int32_t tag_ = 0;
  int32_t tag2_ = 0;
  std::string template_ = "nil";
  std::string group_ = "nil";
  int32_t left_ = 10;
  int32_t top_ = 10;
  int32_t width_ = 120;
  int32_t height_ = 40;
  bool visible_ = true;
  bool enabled_ = true;
  bool movable_ = false;
  bool show_centered_ = false;

  TVWinControl* window_ = nullptr;  // not owned: the window the control lies in
  TComponent* controller_;          // not owned
  // The controller seen as the host, kept for the controller it was found for: every message
  // and every paint asks for it.
  mutable const TComponent* host_of_ = nullptr;
  mutable IControlHost* host_ = nullptr;
  bool mouse_in_ = false;
  TCtrlList sub_controls_{false};
  struct FreeControl {
    void operator()(TVControl* control) const { Free(control); }
  };
  std::vector<std::unique_ptr<TVControl, FreeControl>> read_parts_;  // owned: the parts ReadExtra created
  TCtrlList* owning_list_ = nullptr;  // not owned: the owning list that holds this control
};

}  // namespace tarvel
