#include "controller/controller.h"

#include <sys/stat.h>

#include "controller/component_reader.h"
#include "controller/keyboard_use.h"
#include "controller/layout_io.h"
#include "controller/stream_image_io.h"
#include "controls/input_state.h"
#include "controls/keyboard_click.h"
#include "controls/vdesktop.h"
#include "controls/vform.h"
#include "controls/vtile.h"
#include "controls/vwin_control.h"
#include "draw/helpers.h"
#include "platform/core/file_errors.h"
#include "platform/core/path.h"
#include "platform/core/stream.h"
#include "platform/media/imagelist.h"
#include "platform/media/wavelist.h"
#include "platform/system/application.h"
#include "platform/system/winapi.h"

namespace tarvel {

namespace {

// The application's message hook as a controller installs it; a controller recognises its
// own hook by this type when it removes it.
struct ControllerHook {
  TController* controller;
  void operator()(MSG& msg, bool& handled) const { controller->ApplicationMessage(msg, handled); }
};

bool IsLinked(const TVControl* control) { return control->Window() != nullptr; }

// A control that belongs to no window cannot be hit, even if it is visible and enabled.
bool Hittable(const TVControl* control) {
  return control->Visible() && control->Enabled() && IsLinked(control);
}

bool FileExists(const std::string& fileName) {
  // A folder of that name, or a path that cannot be examined, counts as not found.
  struct stat info {};
  return ::stat(ResolvePath(fileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The name up to its last path delimiter, without the delimiter.
std::string ExtractFileFolder(const std::string& fileName) {
  const size_t cut = fileName.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : fileName.substr(0, cut);
}

}  // namespace

// Looks for a display among the owner's components; the loop does not stop at a match, so the last
// one wins. The display must be known before the image list is made, which receives it here. In
// design mode the message hook is not installed.
TController::TController(TComponent* owner) : TComponent(owner) {
  draw_ = nullptr;
  if (owner != nullptr) {
    for (TComponent* c : owner->ComponentList()) {
      if (auto* display = dynamic_cast<TCustomDXDraw*>(c)) draw_ = display;
    }
  }
  if (draw_ != nullptr) {
    draw_->SetAutoSize(true);
    draw_->FreeNotification(this);
  }
  RegisterLayoutClasses();
  windows_ = new TWinList();
  desktop_ = new TVDesktop(this);
  desktop_->SetControls(windows_);
  image_list_ = new TDXImageList(this);
  image_list_->SetDXDraw(draw_);
  image_list_->Restore();
  wave_list_ = new TDXWaveList(this);
  layout_name_ = "NoName";
  if (!IsDesigning()) InstallHook();
}

// Takes back the hook and the display's callbacks, since each holds a bare pointer to this object
// and would otherwise call it after its end.
TController::~TController() {
  RemoveHook();
  if (draw_ != nullptr) {
    draw_->UnRegisterNotifyEvent(NotifyHandler());
    draw_->RemoveFreeNotification(this);
  }
  focused_ = nullptr;
  hovered_ = nullptr;
}

// There is one hook slot for the application, so installing replaces whatever was there.
void TController::InstallHook() { Application.OnMessage = ControllerHook{this}; }

// Clears the slot only if it holds this controller's hook. When a second controller has installed
// its own, destroying the first leaves the second working.
void TController::RemoveHook() {
  const ControllerHook* hook = Application.OnMessage.target<ControllerHook>();
  if (hook != nullptr && hook->controller == this) Application.OnMessage = nullptr;
}

// Builds the handler afresh for registering and for unregistering, so both calls name the same
// object and method.
TDXDrawNotifyEvent TController::NotifyHandler() {
  return DXDrawNotifyEvent(this, &TController::DisplayNotify);
}

// Detaches from the old display before attaching to the new one. Null is accepted and leaves the
// controller without a display.
void TController::SetDraw(TCustomDXDraw* value) {
  if (draw_ != nullptr) {
    draw_->UnRegisterNotifyEvent(NotifyHandler());
    draw_->RemoveFreeNotification(this);
  }
  draw_ = value;
  if (draw_ != nullptr) {
    draw_->FreeNotification(this);
    draw_->RegisterNotifyEvent(NotifyHandler());
  }
  image_list_->SetDXDraw(draw_);
  image_list_->Restore();
}

void TController::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // The component is going away, so the pointer to it is dropped without calling it. The null
  // checks on these members elsewhere rely on this.
  if (operation != TOperation::opRemove) return;
  if (component == draw_) {
    draw_ = nullptr;
    drawing_enabled_ = false;
  }
  if (component == desktop_) desktop_ = nullptr;
  if (component == image_list_) image_list_ = nullptr;
  if (component == wave_list_) wave_list_ = nullptr;
}

bool TController::CanDrawNow() const { return draw_ != nullptr && draw_->CanDraw(); }

// --- Layout -----------------------------------------------------------------------------

void TController::LoadLayout(const std::string& fileName) {
  // A missing file is reported before anything is cleared, so the current layout stays.
  if (!FileExists(fileName)) {
    ShowMessageBox("Can not find file \"" + HostSpelling(fileName) + "\"");
    return;
  }
  ReadNamingFile(fileName, [&] { ReadLayoutFile(fileName); });
  const std::string folder = ExtractFileFolder(fileName);
  if (image_list_ != nullptr) {
    const std::string images = folder + "\\" + image_lib_folder_ + "\\" + image_lib_name_ + ".vtl";
    ReadNamingFile(images, [&] { image_list_->LoadFromFile(images); });
  }
  if (wave_list_ != nullptr) {
    const std::string sounds = folder + "\\" + sound_lib_folder_ + "\\" + sound_lib_name_ + ".vsl";
    ReadNamingFile(sounds, [&] { wave_list_->LoadFromFile(sounds); });
  }
  if (image_list_ != nullptr) image_list_->Restore();
  if (wave_list_ != nullptr) wave_list_->Restore();
}

void TController::ReadLayoutFile(const std::string& fileName) {
  // The file is loaded whole before ReadLayout clears anything, so an error while loading it
  // leaves the old layout standing.
  TMemoryStream memory;
  memory.LoadFromFile(fileName);
  memory.SetPosition(0);
  ReadLayout(memory);
}

void TController::ReadLayout(TStream& stream) {
  ClearLayout();
  const bool wasEnabled = drawing_enabled_;
  // Keeps PaintAll from drawing windows that are only half read.
  drawing_enabled_ = false;

  TLayoutHeader header = ReadLayoutHeader(stream);
  layout_name_ = header.LayoutName;
  image_lib_name_ = header.ImageLibName;
  sound_lib_name_ = header.SoundLibName;
  image_lib_folder_ = header.ImageLibFolder;
  sound_lib_folder_ = header.SoundLibFolder;

  TStreamImageIO io;
  for (int i = 0; i < header.WindowCount; ++i) {
    auto* window = new TVForm(this);
    // The window joins the list before it is read, so if reading fails the next ClearLayout still
    // reaches it.
    windows_->Add(window);
    ReadComponentImage(stream, *window);
    // Each window's image is followed by a 32-bit control count, then the controls. The extra data
    // of a control comes straight after its own image, so ReadExtra must run before the next
    // control is read.
    int32_t controls = 0;
    stream.ReadBuffer(&controls, sizeof controls);
    for (int c = 0; c < controls; ++c) {
      TVControl* control = io.ReadControlImage(stream);
      window->Controls()->Add(control);
      control->ReadExtra(stream, io);
    }
    window->AfterLoad();
  }
  // Controls get their window and controller here, before drawing may resume.
  LinkControls();
  painter_.DamageAll();
  // Drawing goes on if the display is ready now, whatever the state was before; otherwise the
  // earlier state comes back.
  drawing_enabled_ = CanDrawNow() ? true : wasEnabled;
}

void TController::ClearLayout() {
  const bool wasEnabled = drawing_enabled_;
  drawing_enabled_ = false;
  focused_ = nullptr;
  hovered_ = nullptr;
  focus_mark_ = false;
  system_keys_.reset();
  windows_->Clear();
  if (image_list_ != nullptr) image_list_->Items().Clear();
  if (wave_list_ != nullptr) wave_list_->Items().Clear();
  SetLayoutName("Noname");
  image_lib_name_ = "Noname";
  image_lib_folder_.clear();
  sound_lib_name_ = "Noname";
  sound_lib_folder_.clear();
  painter_.DamageAll();
  drawing_enabled_ = CanDrawNow() ? true : wasEnabled;
}

void TController::SetLayoutName(const std::string& name) {
  // A library named like the layout follows its renaming. With layout and images "Main" and sounds
  // "Fx", renaming to "Menu" gives images "Menu" and leaves "Fx". The old name is needed for both
  // tests, so it is replaced last.
  if (image_lib_name_ == layout_name_) image_lib_name_ = name;
  if (sound_lib_name_ == layout_name_) sound_lib_name_ = name;
  layout_name_ = name;
}

// Sets the parent links downward: the desktop is the window of each listed window, and that window
// is the window of its controls.
void TController::LinkControls() {
  for (int i = 0; i < windows_->Count(); ++i) {
    TVWinControl* window = windows_->Items(i);
    window->SetWindow(desktop_);
    window->SetController(this);
    TCtrlList* controls = window->Controls();
    for (int c = 0; c < controls->Count(); ++c) {
      controls->Items(c)->SetWindow(window);
      controls->Items(c)->SetController(this);
    }
  }
}

TVWinControl* TController::FindWindow(const std::string& name) const {
  // If two windows share a name, the one earlier in the list is found.
  for (int i = 0; i < windows_->Count(); ++i) {
    if (SameName(windows_->Items(i)->Name(), name)) return windows_->Items(i);
  }
  return nullptr;
}

// --- Routing ----------------------------------------------------------------------------

void TController::ApplicationMessage(MSG& msg, bool& /*handled: never set*/) {
  if (IsDesigning() || draw_ == nullptr) return;
  // Key messages go to whichever window has the keyboard focus, so they are taken for other
  // handles too; the rest must be addressed to the display. Since handled is left alone, the
  // application goes on with its own processing.
  const bool isKey = msg.message >= WM_KEYDOWN && msg.message <= 0x0108;
  if (msg.hwnd != draw_->Handle() && !isKey) return;
  const uint32_t code = VMsgCodeOf(msg.message);
  if (code == 0) return;
  RouteMessage(MakeVMsg(code, msg));
}

TPoint TController::ScreenToDisplay(TPoint screen) const {
  return draw_ != nullptr ? draw_->ScreenToClient(screen) : screen;
}

void TController::RouteMessage(TVMSG msg) {
  const TPoint p = ScreenToDisplay(TPoint{msg.X, msg.Y});
  msg.X = p.X;
  msg.Y = p.Y;
  // Pointer and keyboard input counts only while the cursor is over the display. The two
  // display broadcasts are delivered wherever the cursor is: the windows must be fitted to
  // a new surface even when the window shrank away from under the cursor.
  const bool displayBroadcast = msg.Code == VM_DISPLAYSIZE || msg.Code == VM_DISPLAYINIT;
  // For the keyboard the display is the whole window, the bars of a scaled one included: the
  // pointer resting on a bar must not silence the keys. Pointer messages on a bar lie outside.
  TRect client;
  if (draw_ != nullptr) client = IsKeyboardMessage(msg.Code) ? draw_->WindowClientRect() : draw_->ClientRect();
  // A button's pressed look follows the mouse button, also when it is let go off the display.
  if (IsPointerMessage(msg.Code) && hovered_ != nullptr) hovered_->Invalidate();
  if (!displayBroadcast && !PtInRect(client, p)) return;

  if (IsPointerMessage(msg.Code)) {
    // A press ends the keyboard's hold on the focus: the mark goes with the focus change
    // that the press brings.
    if (msg.Code == VM_MOUSEDOWN) SetFocusMark(false);
    if (desktop_ != nullptr) desktop_->HandleMessage(msg);
    if (hovered_ != nullptr) hovered_->Invalidate();
  } else if (IsKeyboardMessage(msg.Code)) {
    if (IsSystemKey(msg)) {
      if (msg.Code == VM_KEYDOWN) ClickMnemonic(msg);
      return;
    }
    if (focused_ != nullptr) focused_->HandleMessage(msg);
    if (msg.Code == VM_KEYDOWN) UseKeyboard(msg);
  } else if (IsBroadcastMessage(msg.Code)) {
    if (msg.Code == VM_MOUSEMOVE) DragFocused(msg);
    if (desktop_ != nullptr) desktop_->HandleMessage(msg);
  }
  if (GlobalEvent) GlobalEvent(msg);
}

TVWinControl* TController::WindowAt(TPoint p) const {
  // The end of the list is the top of the stack, so the search runs backwards and the first hit is
  // the uppermost window.
  for (int i = windows_->Count() - 1; i >= 0; --i) {
    TVWinControl* window = windows_->Items(i);
    if (Hittable(window) && PtInRect(window->GetScreenRect(), p)) return window;
  }
  return nullptr;
}

// Uses the cursor's present position, not that of a message. A point in a window but on none of
// its controls gives the window itself. The call also has an effect: a changed result sends the
// hover messages.
TVControl* TController::ControlAtCursor() {
  const TPoint p = ScreenToDisplay(GetCursorPos());
  TVWinControl* window = WindowAt(p);
  if (window == nullptr) return nullptr;
  TVControl* result = window;
  TCtrlList* controls = window->Controls();
  for (int i = controls->Count() - 1; i >= 0; --i) {
    TVControl* control = controls->Items(i);
    if (Hittable(control) && PtInRect(control->GetScreenRect(), p)) {
      result = control;
      break;
    }
  }
  UpdateHover(result);
  hovered_ = result;
  return result;
}

void TController::UpdateHover(TVControl* control) {
  if (control == hovered_) return;  // no change of hover: no messages
  TVControl* old = hovered_;
  // Stored before the messages go out, so a handler that asks for the hover again finds it settled
  // and causes no second round. The old control is told before the new one.
  hovered_ = control;
  if (old != nullptr) old->HandleMessage(MakeVMsg(VM_MOUSELEAVE));
  if (control != nullptr) control->HandleMessage(MakeVMsg(VM_MOUSEENTER));
}

// The old control loses the focus while it is still the focused one. Null leaves nothing focused,
// and passing the same control still calls its KillFocus.
void TController::SetFocusedControl(TVControl* control) {
  if (focused_ != nullptr) focused_->KillFocus();
  focused_ = control;
}

void TController::SetFocusMark(bool on) {
  if (on == focus_mark_) return;  // no change: nothing to redraw
  focus_mark_ = on;
  // The mark lies inside the focused control: its area looks different now.
  if (focused_ != nullptr) focused_->Invalidate();
}

bool TController::FocusMarkShown() const {
  // Being switched on is not enough: the focused control must be visible and enabled, and its
  // window visible too.
  if (!focus_mark_ || focused_ == nullptr || !focused_->Visible() || !focused_->Enabled()) return false;
  const TVWinControl* window = focused_->Window();
  return window != nullptr && window->Visible();
}

bool TController::IsSystemKey(const TVMSG& msg) {
  // AltGr (the right Alt) types characters on many layouts: its keys are no system keys.
  const bool alt = (msg.Shift & ssAlt) != 0 && !KeyIsDown(VK_RMENU);
  if (msg.Code != VM_KEYDOWN && msg.Code != VM_KEYUP) return alt;
  const size_t key = msg.Key;
  if (key >= system_keys_.size()) return alt;
  if (msg.Code == VM_KEYDOWN) {
    system_keys_[key] = alt;
    return alt;
  }
  // The release of a key pressed with Alt is the system's too, also when Alt went first.
  const bool pressedWithAlt = system_keys_[key];
  system_keys_[key] = false;
  return alt || pressedWithAlt;
}

void TController::ClickMnemonic(const TVMSG& msg) {
  if ((msg.Shift & ssCtrl) != 0) return;
  TVWinControl* top = TopWindow(*windows_);
  TVControl* target = top != nullptr ? AcceleratorControl(*top, msg.Key) : nullptr;
  if (target != nullptr) ClickByKey(*target);
}

void TController::UseKeyboard(const TVMSG& msg) {
  if ((msg.Shift & (ssAlt | ssCtrl)) != 0) return;
  TVWinControl* top = TopWindow(*windows_);
  if (top == nullptr) return;
  if (msg.Key == VK_TAB) {
    TVControl* next = NextFocusControl(*top, focused_, (msg.Shift & ssShift) != 0);
    if (next == nullptr) return;
    SetFocusMark(true);
    // Reset also when a handler of the focus messages raises.
    struct TFocusing {
      bool& flag;
      ~TFocusing() { flag = false; }
    } focusing{keyboard_focusing_};
    keyboard_focusing_ = true;
    next->SetFocus();
  } else if (msg.Key == VK_ESCAPE) {
    TVControl* back = BackButton(*top);
    if (back != nullptr && (!EscapeGoesBack || EscapeGoesBack(*top))) ClickByKey(*back);
  }
}

void TController::SetDragOffset(int dx, int dy) {
  drag_dx_ = dx;
  drag_dy_ = dy;
}

void TController::DragFocused(const TVMSG& msg) {
  TVControl* f = focused_;
  if (f == nullptr || !IsLeftButtonDown()) return;
  // The offset is where the control was grabbed, measured from its corner: a pointer at 120,80
  // with offset 20,10 moves the corner to 100,70.
  const int x = msg.X - drag_dx_;
  const int y = msg.Y - drag_dy_;
  if (auto* form = dynamic_cast<TVForm*>(f)) {
    if (form->Movable()) {
      // A form that is not movable itself can still be dragged by a movable tile. The test takes
      // the grabbed point, the form's corner plus the offset, rather than the pointer, so a fast
      // move does not lose the drag.
      form->MoveTo(x, y);
    } else if (form->Tile() != nullptr && form->Tile()->Movable() &&
               PtInRect(form->Tile()->TileScreenRect(), TPoint{form->Left() + drag_dx_, form->Top() + drag_dy_})) {
      form->MoveTo(x, y);
    }
  } else if (f->Movable()) {
    f->MoveTo(x, y);
  }
}

bool TController::IsLeftButtonDown() const {
  uint8_t state[256] = {};
  GetKeyboardState(state);
  // The high bit of an entry means the key is down; the low bit is its toggle state and is
  // ignored. If the call fails the zeroed array reads as not pressed.
  return (state[VK_LBUTTON] & 0x80) != 0;
}

void TController::DoControlEvent(TVWinControl* window, TVControl* control, const TVMSG& msg) {
  if (ControlEvent) ControlEvent(window, control, msg);
}

void TController::FitDesktop() {
  // The desktop takes the size of the drawing surface, not of the display's client area.
  if (desktop_ == nullptr || draw_ == nullptr) return;
  desktop_->SetBounds(0, 0, draw_->SurfaceWidth(), draw_->SurfaceHeight());
}

void TController::DisplayNotify(TCustomDXDraw*, TDXDrawNotifyType kind) {
  // A new, restored or resized surface holds nothing of the last frame.
  painter_.DamageAll();
  // For a new size or new surfaces the desktop is fitted before the message is routed, so the
  // windows see its new bounds. After a restore the graphics of windows and controls are updated
  // instead.
  switch (kind) {
    case dnSurfaceSize:
      FitDesktop();
      RouteMessage(MakeVMsg(VM_DISPLAYSIZE));
      break;
    case dnSurfacesMade:
      FitDesktop();
      RouteMessage(MakeVMsg(VM_DISPLAYINIT));
      drawing_enabled_ = true;
      break;
    case dnSurfacesReleased:
      drawing_enabled_ = false;
      break;
    case dnSurfacesRestored:
      drawing_enabled_ = true;
      RefreshAll();
      break;
    default:
      break;
  }
}

// --- Painting ---------------------------------------------------------------------------

bool TController::PaintAll() {
  // CanDrawNow also rules out a missing display, so it must stand before the use of draw_. False
  // here means nothing was painted; otherwise the painter's answer is passed on.
  if (!drawing_enabled_ || desktop_ == nullptr || !CanDrawNow() || draw_->Surface() == nullptr) return false;
  return painter_.Paint(*desktop_, *draw_->Surface(), GetTickCount());
}

void TController::RefreshAll() {
  for (int i = 0; i < windows_->Count(); ++i) {
    TVWinControl* window = windows_->Items(i);
    window->UpdateGraphics();
    TCtrlList* controls = window->Controls();
    for (int c = 0; c < controls->Count(); ++c) controls->Items(c)->UpdateGraphics();
  }
}

void TController::HideAll() {
  for (int i = 0; i < windows_->Count(); ++i) windows_->Items(i)->Hide();
}

void TController::RecenterWindows() {
  for (int i = 0; i < windows_->Count(); ++i) {
    TVWinControl* window = windows_->Items(i);
    // Hidden windows are left where they are.
    if (window->Visible() && window->ShowCentered()) window->Center();
  }
}

}  // namespace tarvel
