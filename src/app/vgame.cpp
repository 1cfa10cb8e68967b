#include "app/vgame.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "app/screen_size_setting.h"
#include "controller/controller.h"
#include "controls/vwin_control.h"
#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "music/midplay.h"
#include "music/playlist.h"
#include "platform/backend/backend.h"
#include "platform/core/errors.h"
#include "platform/core/heap_usage.h"
#include "platform/core/inifile.h"
#include "platform/core/strings.h"
#include "platform/gfx/canvas.h"
#include "platform/media/sound.h"
#include "platform/system/application.h"
#include "platform/system/form.h"
#include "platform/system/timer.h"
#include "platform/system/winapi.h"

namespace tarvel {

namespace {

// The last of the owner's components of class T, or none.
template <class T>
T* LastComponentOf(TComponent* owner) {
  if (owner == nullptr) return nullptr;
  T* found = nullptr;
  for (TComponent* c : owner->ComponentList()) {
    // The search goes on after a match, so of two matching components the one later in the list is
    // returned.
    if (auto* t = dynamic_cast<T*>(c)) found = t;
  }
  return found;
}

}  // namespace

TVGame::TVGame(TComponent* owner) : TComponent(owner) {}

TVGame::~TVGame() {
  // The controller outlives the game when the game goes first (a failed start): it must not
  // call back into it.
  if (Controller != nullptr) {
    Controller->ControlEvent = nullptr;
    Controller->GlobalEvent = nullptr;
  }
  // In a destructor this call reaches TVGame's own SetDraw, not an override. It takes the game off
  // the display's lists before its memory goes.
  SetDraw(nullptr);
}

void TVGame::Construct() {
  Initialized = false;
  InitInfo();
  SetDraw(LastComponentOf<TCustomDXDraw>(Owner()));
  Sound = LastComponentOf<TDXSound>(Owner());
  WatchOwned(Sound);
  Controller = new TController(Owner());
  WatchOwned(Controller);
  Controller->SetDraw(Draw);
  // Dispatched through the virtual slots, so the concrete game's handlers receive them.
  Controller->ControlEvent = [this](TVWinControl* win, TVControl* ctrl, const TVMSG& msg) {
    HandleControlEvent(win, ctrl, msg);
  };
  Controller->GlobalEvent = [this](const TVMSG& msg) { HandleGlobalEvent(msg); };
  MIDIList = new TMIDList(Owner());
  WatchOwned(MIDIList);
  MIDIPlay = new TMIDPlay(Owner());
  WatchOwned(MIDIPlay);
  MIDIPlay->InitMusic();
  MIDIPlay->PlayList()->SetStoreList(MIDIList);
  TextList = new TTextList(Owner());
  WatchOwned(TextList);
  LoadData();
  SetupLayout(LayoutFile);
  InitGame();
  OpenConfig();
  ReadConfig();
  SetState(0);
  Initialized = true;
  if (Draw != nullptr) InitializeDisplayAtStart();
}

void TVGame::InitializeDisplayAtStart() {
  try {
    Draw->Initialize();
  } catch (const EGraphicsError&) {
    // A size from the file that the display fails to make is read as the default, as one it
    // could never have; the default's own failure is the game's to report.
    const TSize size = configured_size_;
    if (size == TSize{kDefaultScreenWidth, kDefaultScreenHeight} || size == TSize{}) throw;
    std::fprintf(stderr, "%s\n", CannotShowNote(size.cx, size.cy).c_str());
    configured_size_ = TSize{kDefaultScreenWidth, kDefaultScreenHeight};
    SetResolution(kDefaultScreenWidth, kDefaultScreenHeight, GetScreenBits());
  }
}

void TVGame::BeforeDestruction() {
  // A game whose start failed has read nothing worth keeping: writing now would replace the
  // player's settings with defaults.
  if (Initialized) WriteConfigOnce();
  TComponent::BeforeDestruction();
}

TDXDrawNotifyEvent TVGame::NotifyHandler() {
  return DXDrawNotifyEvent(this, &TVGame::DisplayNotification);
}

void TVGame::SetDraw(TCustomDXDraw* display) {
  if (display == Draw) return;  // the same display: nothing to re-register
  // The old display must drop both registrations, or it would go on calling a game that has moved
  // to another one.
  if (Draw != nullptr) {
    Draw->UnRegisterNotifyEvent(NotifyHandler());
    Draw->RemoveFreeNotification(this);
  }
  Draw = display;
  if (Draw != nullptr) {
    Draw->FreeNotification(this);
    Draw->RegisterNotifyEvent(NotifyHandler());
  }
}

// Asks the component to report its removal to Notification. Null is accepted because the lookup
// for Sound may find nothing.
void TVGame::WatchOwned(TComponent* component) {
  if (component != nullptr) component->FreeNotification(this);
}

void TVGame::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  // Only addresses are compared from here on, which works even when the component is already
  // partly destroyed.
  if (component == Draw) Draw = nullptr;
  if (component == Sound) Sound = nullptr;
  if (component == Timer) Timer = nullptr;
  if (component == Controller) Controller = nullptr;
  if (component == MIDIList) MIDIList = nullptr;
  if (component == MIDIPlay) MIDIPlay = nullptr;
  if (component == TextList) TextList = nullptr;
}

void TVGame::SetState(int value) { State = value; }

// Each of these three setters changes one value and passes the current other two, so SetResolution
// alone applies them. At 800 by 600 and 32 bits, SetScreenWidth(1024) becomes SetResolution(1024,
// 600, 32).
void TVGame::SetScreenWidth(int value) { SetResolution(value, GetScreenHeight(), GetScreenBits()); }
void TVGame::SetScreenHeight(int value) { SetResolution(GetScreenWidth(), value, GetScreenBits()); }
void TVGame::SetScreenBits(int value) { SetResolution(GetScreenWidth(), GetScreenHeight(), value); }

int TVGame::GetScreenWidth() { return Draw != nullptr ? Draw->SurfaceWidth() : 0; }
int TVGame::GetScreenHeight() { return Draw != nullptr ? Draw->SurfaceHeight() : 0; }

int TVGame::GetScreenBits() {
  if (FullScreen && Draw != nullptr) return Draw->Display().BitCount;
  return ScreenBitsPerPixel();
}

void TVGame::DisplayNotification(TCustomDXDraw*, TDXDrawNotifyType) {}

void TVGame::SetupLayout(const std::string& fileName) {
  if (Controller != nullptr) Controller->LoadLayout(fileName);
}

void TVGame::InitGame() {
  // These are plain assignments, not setter calls, so neither the form nor the display is touched
  // yet.
  ShowFPS = false;
  FullScreen = true;
  SystemMem = false;
  VBlank = true;
  // ReadSettings falls back on this value when the file has none; for the other fields it names
  // its own defaults.
  PlayMIDI = true;
}

void TVGame::PaintFrame() {
  frame_changed_ = false;
  const uint32_t now = GetTickCount();
  // A notice whose time is over leaves its place to the controls.
  if (const TRect gone = notice_.Expire(now); gone.Right > gone.Left && Controller != nullptr) Controller->Damage(gone);
  if (Controller != nullptr) {
    // While the rate shows, every frame is painted in full, and the frame after it hides
    // the overlay's pixels again.
    if (ShowFPS || fps_shown_) Controller->DamageAll();
    frame_changed_ = Controller->PaintAll();
  }
  changed_.clear();
  if (frame_changed_) changed_ = Controller->PaintedRects();
  fps_shown_ = false;
  if (ShowFPS && Draw != nullptr && Draw->Surface() != nullptr) PaintFrameRate();
  if (Draw != nullptr && Draw->Surface() != nullptr) notice_.Paint(*Draw->Surface(), frame_changed_, changed_);
}

void TVGame::PaintFrameRate() {
  fps_shown_ = true;
  frame_changed_ = true;
  changed_.clear();
  TCanvas& canvas = Draw->Surface()->Canvas();
  canvas.Font().Name = "Arial";
  canvas.Font().SetSize(12);
  canvas.Font().Style = fsBold;
  canvas.Font().Color = clRed;
  canvas.Brush().Style = TBrushStyle::bsSolid;
  canvas.Brush().Color = clBlack;
  canvas.SetBkMode(OPAQUE);
  const int frameRate = Timer != nullptr ? Timer->FrameRate() : 0;
  canvas.TextOut(10, 10, "FPS: " + std::to_string(frameRate));
  canvas.TextOut(10, 40, "Mem: " + std::to_string(HeapBytesInUse()));
  canvas.Release();
}

void TVGame::ShowNotice(const std::string& text, int durationMs) {
  const TRect old = notice_.Show(text, GetTickCount(), durationMs);
  if (old.Right > old.Left && Controller != nullptr) Controller->Damage(old);
}

int TVGame::NextDueIn() const {
  const int controls = Controller != nullptr ? Controller->NextDueIn() : -1;
  const int notice = notice_.DueIn(GetTickCount());
  if (controls < 0) return notice;
  return notice < 0 ? controls : std::min(controls, notice);
}

void TVGame::InitInfo() {
  Title = "Unknown Game";
  Studio = "Unknown";
  LayoutFile = "nil";
  ShowFPS = false;
}

void TVGame::Quit() {
  // The settings are written while everything still exists; BeforeDestruction writes them again
  // when an initialized game is destroyed.
  WriteConfigForQuit();
  Application.Terminate();
}

void TVGame::CloseRequested(bool) { Quit(); }

static TForm* OwnerForm(TComponent* owner) { return dynamic_cast<TForm*>(owner); }

void TVGame::SetFullScreen(bool value) {
  // Stored first, because SetResolution and GetScreenBits choose their branch by it. The
  // SetResolution call below then hands the current size to the side that now rules it: the
  // display mode or the form's client area.
  FullScreen = value;
  TForm* form = OwnerForm(Owner());
  if (form != nullptr) form->SetBorderStyle(value ? TFormBorderStyle::bsNone : TFormBorderStyle::bsSingle);
  if (Draw != nullptr) Draw->Options().Set(doFullScreen, value);
  SetResolution(GetScreenWidth(), GetScreenHeight(), GetScreenBits());
  if (Initialized && Draw != nullptr) Draw->Initialize();
}

void TVGame::SetSystemMem(bool value) {
  SystemMem = value;
  if (Draw != nullptr) Draw->Options().Set(doSystemMemory, value);
  if (Initialized && Draw != nullptr) Draw->Initialize();
}

void TVGame::SetVBlank(bool value) {
  VBlank = value;
  if (Draw != nullptr) Draw->Options().Set(doWaitVBlank, value);
  if (Initialized && Draw != nullptr) Draw->Initialize();
}

void TVGame::SetResolution(int width, int height, int bits) {
  if (FullScreen) {
    if (Draw != nullptr) {
      Draw->Display().Width = width;
      Draw->Display().Height = height;
      Draw->Display().BitCount = bits;
    }
  } else if (TForm* form = OwnerForm(Owner())) {
    // Windowed, the display runs at the desktop's depth and its surface follows the client.
    form->SetClientWidth(width);
    form->SetClientHeight(height);
  }
  if (Initialized && Draw != nullptr) Draw->Initialize();
}

void TVGame::HandleControlEvent(TVWinControl*, TVControl*, const TVMSG&) {}
void TVGame::HandleGlobalEvent(const TVMSG&) {}

void TVGame::ShowWindows(const std::vector<TVWinControl*>& windows, bool hideOthers) {
  // Hiding comes first, so a listed window that HideAll has hidden is shown again by the loop.
  if (hideOthers && Controller != nullptr) Controller->HideAll();
  for (TVWinControl* window : windows) {
    if (window != nullptr) window->Show();
  }
}

namespace {
constexpr const char* kGraphic = "Graphic";
constexpr const char* kMIDI = "MIDI";
}  // namespace

void TVGame::ReadSettings() {
  if (!Config) return;
  SetFullScreen(Config->ReadBool(kGraphic, "FullScreen", false));
  SetSystemMem(Config->ReadBool(kGraphic, "SystemMem", false));
  SetVBlank(Config->ReadBool(kGraphic, "VBlank", true));
  ShowFPS = Config->ReadBool(kGraphic, "ShowFPS", false);
  // A size the game cannot show (too small to hold its windows, larger than the screen can
  // ever be) or a depth no display has is as unreadable as garbage: the default stands, so a
  // bad file cannot keep the game from starting or lock it in a picture nobody can use.
  const IBackend* backend = Application.Backend();
  const TScreenSizeSetting size =
      ScreenSizeSetting(Config->ReadInteger(kGraphic, "Width", kDefaultScreenWidth),
                        Config->ReadInteger(kGraphic, "Height", kDefaultScreenHeight),
                        backend != nullptr ? backend->LargestDisplaySize() : TSize{});
  if (!size.Note.empty()) std::fprintf(stderr, "%s\n", size.Note.c_str());
  configured_size_ = TSize{size.Width, size.Height};
  // The depth is written as "Bits"; files that only carry the older "BitCount" still count.
  int bits = Config->ReadInteger(kGraphic, "BitCount", 32);
  bits = Config->ReadInteger(kGraphic, "Bits", bits);
  if (bits != 16 && bits != 32) bits = 32;
  SetResolution(size.Width, size.Height, bits);
  PlayMIDI = Config->ReadBool(kMIDI, "PlayMIDI", PlayMIDI);
}

void TVGame::WriteSettings() {
  if (!Config) return;
  Config->WriteBool(kGraphic, "FullScreen", FullScreen);
  Config->WriteBool(kGraphic, "SystemMem", SystemMem);
  Config->WriteBool(kGraphic, "VBlank", VBlank);
  Config->WriteBool(kGraphic, "ShowFPS", ShowFPS);
  // The getters give the size in use, not the one last asked for. Without a display they give 0,
  // which ReadSettings turns back into 800 by 600.
  Config->WriteInteger(kGraphic, "Width", GetScreenWidth());
  Config->WriteInteger(kGraphic, "Height", GetScreenHeight());
  Config->WriteInteger(kGraphic, "Bits", GetScreenBits());
  Config->WriteBool(kMIDI, "PlayMIDI", PlayMIDI);
}

}  // namespace tarvel
