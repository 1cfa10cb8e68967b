#include "controls/vcontrol.h"

#include <algorithm>

#include "controls/component_image_io.h"
#include "controls/control_host.h"
#include "controls/focus_mark.h"
#include "controls/vwin_control.h"
#include "draw/helpers.h"
#include "platform/core/stream.h"
#include "platform/registry/properties.h"
#include "platform/system/display.h"

namespace tarvel {

void TVControl::DeclareProperties(TPropertyTable& table) {
  TPropertyBuilder<TVControl> p(table);
  p.Int("Tag", &TVControl::Tag, &TVControl::SetTag);
  p.Int("Tag2", &TVControl::Tag2, &TVControl::SetTag2);
  p.ReadOnly("ControlClass", &TVControl::ControlClass);
  p.Str("Template", &TVControl::Template, &TVControl::SetTemplate);
  p.Str("Group", &TVControl::Group, &TVControl::SetGroup);
  p.Int("Left", &TVControl::Left, &TVControl::SetLeft);
  p.Int("Top", &TVControl::Top, &TVControl::SetTop);
  p.Int("Width", &TVControl::Width, &TVControl::SetWidth);
  p.Int("Height", &TVControl::Height, &TVControl::SetHeight);
  p.Bool("Visible", &TVControl::Visible, &TVControl::SetVisible);
  p.Bool("Enabled", &TVControl::Enabled, &TVControl::SetEnabled);
  p.Bool("Movable", &TVControl::Movable, &TVControl::SetMovable);
  p.Bool("ShowCentered", &TVControl::ShowCentered, &TVControl::SetShowCentered);
}

TVControl::TVControl(TComponent* owner) : TComponent(owner), controller_(owner) {}

TVControl::~TVControl() {
  // Destroyed by someone other than its owning list (its owner component, say): leave the
  // list, so it never frees this control a second time.
  if (owning_list_ != nullptr) owning_list_->Forget(this);
}

// The cast result is remembered together with the controller it came from, so SetController needs
// no reset: a different pointer no longer matches host_of_ and is cast anew.
IControlHost* TVControl::Host() const {
  if (controller_ == nullptr) return nullptr;
  if (host_of_ != controller_ || host_ == nullptr) {
    // A controller that is no host is asked again: it may still be under construction.
    host_ = dynamic_cast<IControlHost*>(controller_);
    host_of_ = controller_;
  }
  return host_;
}

void TVControl::SendMessage(uint32_t code) { HandleMessage(MakeVMsg(code, kEmptyWinMsg)); }

bool TVControl::Accepts() const { return Host() != nullptr && window_ != nullptr && visible_ && enabled_; }

void TVControl::Invalidate() const {
  IControlHost* host = Host();
  if (host != nullptr && !host->Unseen(window_)) host->Damage(GetScreenRect());
}

// Returns the smallest non-negative value among the visible parts, or -1 when none of them has
// one. Results of -1, 40 and 15 give 15; the test for due < 0 lets the first real value replace
// the initial -1.
int TVControl::BeforeFrame(uint32_t now) {
  int due = -1;
  for (TVControl* part : sub_controls_.List()) {
    if (!part->Visible()) continue;
    const int partDue = part->BeforeFrame(now);
    if (partDue >= 0 && (due < 0 || partDue < due)) due = partDue;
  }
  return due;
}

// Sends no message and does not limit the sizes; SetWidth and SetHeight do both around it.
void TVControl::StoreBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Where the control was and where it is now both change.
  Invalidate();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
}

// VM_MOVE goes out after the new value is stored, and also when the value is the same as before.
void TVControl::SetLeft(int32_t value) {
  Invalidate();
  left_ = value;
  Invalidate();
  SendMessage(VM_MOVE);
}

void TVControl::SetTop(int32_t value) {
  Invalidate();
  top_ = value;
  Invalidate();
  SendMessage(VM_MOVE);
}

// A negative width becomes 0, so -20 stores an empty control instead of an inverted rectangle.
void TVControl::SetWidth(int32_t value) {
  StoreBounds(left_, top_, std::max<int32_t>(value, 0), height_);
  SendMessage(VM_RESIZE);
}

void TVControl::SetHeight(int32_t value) {
  StoreBounds(left_, top_, width_, std::max<int32_t>(value, 0));
  SendMessage(VM_RESIZE);
}

void TVControl::SetWindow(TVWinControl* window) { window_ = window; }

void TVControl::SetController(TComponent* controller) { controller_ = controller; }

// The flag is stored before the message. VM_SHOW therefore passes Accepts and reaches the host,
// while VM_HIDE finds the control hidden and stops in TVControl::HandleMessage before the host is
// called.
void TVControl::SetVisible(bool value) {
  visible_ = value;
  Invalidate();
  SendMessage(value ? VM_SHOW : VM_HIDE);
}

void TVControl::SetEnabled(bool value) {
  enabled_ = value;
  Invalidate();
}

std::string TVControl::GetControlClass() const { return ClassName(); }

TDirectDrawSurface* TVControl::GetSurface() const {
  TCustomDXDraw* display = GetDXDraw();
  return display != nullptr ? display->Surface() : nullptr;
}

// A control at left 10 in a window whose client area starts at 100 is at 110 on the display.
// Without a window the stored bounds are returned as they are.
TRect TVControl::GetScreenRect() const {
  TRect r = GetBoundsRect();
  if (window_ != nullptr) {
    TRect client = window_->ClientRect();
    OffsetRect(r, client.Left, client.Top);
  }
  return r;
}

TRect TVControl::GetBoundsRect() const { return Bounds(left_, top_, width_, height_); }

// Hooks for subclasses: each receives the full rectangle already filled in and narrows it in
// place. They differ in origin: the display, the window's client area and the control's own cache.
// Here the whole control counts as client area.
void TVControl::GetClientScreenRect(TRect&) const {}
void TVControl::GetClientRect(TRect&) const {}
void TVControl::GetCacheClientRect(TRect&) const {}

TRect TVControl::ClientScreenRect() const {
  TRect r = GetScreenRect();
  GetClientScreenRect(r);
  return r;
}

TRect TVControl::ClientRect() const {
  TRect r = GetBoundsRect();
  GetClientRect(r);
  return r;
}

TRect TVControl::CacheClientRect() const {
  TRect r{0, 0, width_, height_};
  GetCacheClientRect(r);
  return r;
}

// In a client area from 0 to 800, a width of 301 gives 499 / 2 = 249, and a width of 1001 gives
// -201 / 2 = -100. The two setters each send VM_MOVE.
void TVControl::Center() {
  if (window_ == nullptr) return;
  TRect r = window_->CacheClientRect();
  // Integer division truncating toward zero, as the layout arithmetic has it.
  SetLeft((r.Left + r.Right - width_) / 2);
  SetTop((r.Top + r.Bottom - height_) / 2);
}

// Whether a message may change the look of the control that receives it. A pointer move goes
// to every control of a window; only a control under the cursor may follow it (a hovered
// part of a composite), and a window's own look never does.
static bool MayChangeLook(const TVControl& control, uint32_t code) {
  if (code == VM_DISPLAYSIZE || code == VM_DISPLAYINIT) return false;  // the display damages all
  if (code == VM_MOUSEMOVE) return control.MouseIn() && !control.IsWinControl();
  return true;
}

void TVControl::HandleMessage(TVMSG msg) {
  // Comes before the Accepts test, so a control that has just been hidden still has its area
  // repainted.
  if (MayChangeLook(*this, msg.Code)) Invalidate();
  if (!Accepts()) return;
  IControlHost* host = Host();
  switch (msg.Code) {
    case VM_MOUSEDOWN:
      // Both branches take the focus; only a control that did not have it brings its window to the
      // front.
      if (IsFocused()) {
        SetFocus();
      } else {
        if (!IsWinControl() && !window_->IsTopWindow()) window_->BringToFront();
        SetFocus();
      }
      // Remembers where inside the control the press landed: a press at 130 on a control whose
      // left is 100 gives 30.
      host->SetDragOffset(msg.X - left_, msg.Y - top_);
      break;
    case VM_MOUSEUP:
      // The press gave this control the focus, so a release counts as a click only if it still has
      // it. The click is handled completely before the host gets the VM_MOUSEUP event.
      if (IsFocused()) SendMessage(VM_CLICK);
      break;
    case VM_MOUSEENTER:
      mouse_in_ = true;
      break;
    case VM_MOUSELEAVE:
      mouse_in_ = false;
      break;
    case VM_SHOW:
      // Centring sends its own VM_MOVE messages, so the host hears of the move before it gets
      // VM_SHOW.
      if (show_centered_) Center();
      break;
    default:
      break;
  }
  // The handling above may have run the game's handlers, which may have unlinked this
  // control; the event still goes to the controller the control had.
  host->DoControlEvent(window_, this, msg);
}

// The host is told first, so IsFocused already answers for the new state when VM_SETFOCUS is
// handled.
void TVControl::SetFocus() {
  IControlHost* host = Host();
  if (host != nullptr) host->SetFocusedControl(this);
  SendMessage(VM_SETFOCUS);
}

// Only announces the loss; the host's focused control is not changed here.
void TVControl::KillFocus() { SendMessage(VM_KILLFOCUS); }

void TVControl::PaintFocusMark() {
  TDirectDrawSurface* surface = GetSurface();
  if (!visible_ || surface == nullptr || window_ == nullptr) return;
  TRect clip = GetScreenRect();
  // Cuts the mark to the window's client area, so a control that sticks out does not get it drawn
  // outside the window.
  ClipRectTo(clip, window_->ClientScreenRect());
  DrawFocusMark(surface, ClientScreenRect(), clip);
}

void TVControl::Show() { SetVisible(true); }

void TVControl::Hide() { SetVisible(false); }

// Sends two VM_MOVE and two VM_RESIZE messages. Handlers see the steps in between: at the first
// one, left is new while top, width and height are still old.
void TVControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  SetLeft(left);
  SetTop(top);
  SetWidth(width);
  SetHeight(height);
}

// Right and Bottom carry the width and height here, not edges: {10, 20, 100, 30} is a control 100
// wide and 30 high.
void TVControl::SetPlacement(const TRect& placement) {
  SetBounds(placement.Left, placement.Top, placement.Right, placement.Bottom);
}

void TVControl::MoveTo(int32_t x, int32_t y) {
  SetLeft(x);
  SetTop(y);
}

TCustomDXDraw* TVControl::GetDXDraw() const {
  IControlHost* host = Host();
  return host != nullptr ? host->GetDXDraw() : nullptr;
}

TCustomDXImageList* TVControl::GetImageLibrary() const {
  IControlHost* host = Host();
  return host != nullptr ? host->GetImageLibrary() : nullptr;
}

bool TVControl::IsFocused() const {
  IControlHost* host = Host();
  return host != nullptr && host->FocusedControl() == this;
}

// A purely geometric test that ignores controls lying on top; IsUnderCursor asks the host instead.
// PtInRect leaves out the right and bottom edges, so left 10 and width 100 cover 10 to 109.
bool TVControl::ContainsCursor() const {
  IControlHost* host = Host();
  if (host == nullptr) return false;
  return PtInRect(GetScreenRect(), host->ScreenToDisplay(CursorPos()));
}

bool TVControl::IsUnderCursor() const {
  IControlHost* host = Host();
  return host != nullptr && host->ControlAtCursor() == this;
}

bool TVControl::LeftButtonDown() const {
  IControlHost* host = Host();
  return host != nullptr && host->IsLeftButtonDown();
}

// The count is written low byte first on any machine, so 258 becomes 2, 1, 0, 0. Each part's image
// is followed at once by that part's own children.
void TVControl::WriteExtra(TStream& stream, IComponentImageIO& io) const {
  int32_t count = sub_controls_.Count();
  uint8_t bytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                      static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
  stream.WriteBuffer(bytes, 4);
  for (TVControl* part : sub_controls_.List()) {
    io.WriteControlImage(stream, *part);
    part->WriteExtra(stream, io);
  }
}

void TVControl::ReadExtra(TStream& stream, IComponentImageIO& io) {
  uint8_t bytes[4];
  stream.ReadBuffer(bytes, 4);
  // The bytes are widened to unsigned before shifting, since a top byte of 128 or more would
  // overflow a signed int.
  int32_t count = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                       (static_cast<uint32_t>(bytes[2]) << 16) |
                                       (static_cast<uint32_t>(bytes[3]) << 24));
  // Loading replaces the current parts instead of adding to them.
  sub_controls_.Clear();
  for (int32_t i = 0; i < count; ++i) {
    TVControl* added = io.ReadControlImage(stream);
    if (added == nullptr) continue;
    read_parts_.emplace_back(added);
    sub_controls_.Add(added);
    added->ReadExtra(stream, io);
    // The part's ReadExtra already ends with AfterLoad when it is this implementation, so
    // AfterLoad must tolerate being run twice.
    added->AfterLoad();
  }
  // Runs last, when the list is complete, so a subclass can bind its references to the loaded
  // parts.
  AfterLoad();
}

}  // namespace tarvel
