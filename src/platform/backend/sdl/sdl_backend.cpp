#include "platform/backend/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/backend/sdl/message_box_process.h"
#include "platform/backend/sdl/sdl_keymap.h"
#include "platform/backend/sdl/x_lost_window.h"
#include "platform/backend/sdl/x_wait.h"
#include "platform/core/errors.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

constexpr HWND kDisplayWindow = 1;

bool IsValidKey(int vk) { return vk > 0 && vk < 256; }

uint32_t TextureFormat(int bitCount) {
  return bitCount == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
}

[[noreturn]] void RaiseModeRefused(const TPresentMode& mode) {
  throw EGraphicsError(
      Format("Display mode cannot be changed (%dx%d %dbit)", mode.Width, mode.Height, mode.BitCount));
}

}  // namespace

TSdlBackend::TSdlBackend() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw EGraphicsError(Format("Cannot open the window: %s", SDL_GetError()));
  }
  // Without a screen SDL falls back to drivers that show nothing; a player would face a
  // game that runs where nobody can see it. Those drivers count only when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                               std::strcmp(driver, "evdev") == 0);
  if (invisible && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    throw EGraphicsError("Cannot open the window: there is no screen to show it on");
  }
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 600,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    throw EGraphicsError(Format("Cannot open the window: %s", reason.c_str()));
  }
  // Typed characters come from the window system's text input (any layout, dead keys,
  // input methods), not from the keys.
  SDL_StartTextInput();
  WatchForLostWindow(window_);
}

TSdlBackend::~TSdlBackend() {
  CloseAudio();
  if (audio_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  HandleXErrors();
  DestroyRenderer();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  AfterWindowDestroyed();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void TSdlBackend::SetCaption(const std::string& caption) {
  SDL_SetWindowTitle(window_, Win1250ToUtf8(caption).c_str());
}

void TSdlBackend::SetClientSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  // The client size is the surface's; the window shows it scaled. In full screen the window's
  // size applies when it is windowed again.
  client_ = TSize{width, height};
  ApplyWindowSize();
}

TSize TSdlBackend::ClientSize() const {
  if (display_open_ && mode_.FullScreen) return TSize{mode_.Width, mode_.Height};
  return client_;
}

TSize TSdlBackend::WindowSizeFor(TSize client) const {
  int index = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &usable) != 0) return client;
  // Room for the window manager's frame: what it reports, or a title bar's and borders'
  // worth before the window is first shown.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!shown_ || SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
    top = 40;
    bottom = left = right = 8;
  }
  const TSize area{usable.w - left - right, usable.h - top - bottom};
  if (look_.PlayerClient == client && look_.PlayerWindow.cx > 0 && look_.PlayerWindow.cy > 0) {
    // Never larger than the screen has room for (the screen may have changed since).
    return TSize{std::min(look_.PlayerWindow.cx, std::max(area.cx, 1)),
                 std::min(look_.PlayerWindow.cy, std::max(area.cy, 1))};
  }
  const int k = WholeScaleToFit(client, area);
  return TSize{client.cx * k, client.cy * k};
}

void TSdlBackend::ApplyWindowSize() {
  requested_ = WindowSizeFor(client_);
  SDL_SetWindowSize(window_, requested_.cx, requested_.cy);
}

void TSdlBackend::WindowResized(int width, int height) {
  if (mode_.FullScreen || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
  if (width == requested_.cx && height == requested_.cy) return;  // the size the game set
  // The player gave the window this size: kept for this client size.
  look_.PlayerClient = client_;
  look_.PlayerWindow = TSize{width, height};
  requested_ = look_.PlayerWindow;
}

void TSdlBackend::SetWindowLook(const TWindowLook& look) {
  const bool sizeChanged = look.PlayerClient != look_.PlayerClient || look.PlayerWindow != look_.PlayerWindow;
  look_ = look;
  if (sizeChanged) ApplyWindowSize();
}

void TSdlBackend::SetIcon(const TDirectDrawSurface& picture) {
  if (picture.IsEmpty()) return;
  TDirectDraw ddraw(32);
  TDirectDrawSurface icon(&ddraw);
  icon.SetSize(picture.Width(), picture.Height());
  icon.Draw(0, 0, picture.ClientRect(), &picture, false);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(static_cast<const void*>(icon.Bits())),
                                                      icon.Width(), icon.Height(), 32, icon.Pitch(),
                                                      SDL_PIXELFORMAT_RGB888);
  if (s == nullptr) return;
  SDL_SetWindowIcon(window_, s);  // SDL copies the pixels
  SDL_FreeSurface(s);
}

TRect TSdlBackend::PictureInOutput() const {
  int w = 0;
  int h = 0;
  if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  return PictureRect(ShownSize(), TSize{w, h}, look_.Scaling);
}

TPoint TSdlBackend::WindowPointToSurface(int x, int y) const {
  // Events come in window coordinates, the picture lies in output pixels (more of them on
  // a high-density screen).
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_ != nullptr && SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ww > 0 && wh > 0 &&
      (ow != ww || oh != wh)) {
    x = static_cast<int>(static_cast<int64_t>(x) * ow / ww);
    y = static_cast<int>(static_cast<int64_t>(y) * oh / wh);
  }
  return WindowToSurface(TPoint{x, y}, ShownSize(), PictureInOutput());
}

TSize TSdlBackend::ShownSize() const {
  return texture_ != nullptr ? TSize{texture_width_, texture_height_} : TSize{mode_.Width, mode_.Height};
}

void TSdlBackend::SetBorderless(bool borderless) {
  SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
}

void TSdlBackend::CenterOnScreen() {
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

TPoint TSdlBackend::ClientOrigin() const {
  if (display_open_ && mode_.FullScreen) return TPoint{0, 0};
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  return TPoint{x, y};
}

TSize TSdlBackend::ScreenSize() const {
  SDL_DisplayMode desktop;
  int index = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &desktop) != 0) return TSize{0, 0};
  return TSize{desktop.w, desktop.h};
}

TSize TSdlBackend::LargestDisplaySize() const {
  TSize largest = ScreenSize();
  const int index = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  for (int i = 0, n = SDL_GetNumDisplayModes(index); i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(index, i, &mode) != 0) continue;
    largest.cx = std::max(largest.cx, mode.w);
    largest.cy = std::max(largest.cy, mode.h);
  }
  return largest;
}

int TSdlBackend::DesktopBitCount() const {
  SDL_DisplayMode desktop;
  int index = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &desktop) != 0) return 32;
  // A 24-bit desktop keeps its pixels in 32-bit words.
  return SDL_BITSPERPIXEL(desktop.format) <= 16 ? 16 : 32;
}

TPoint TSdlBackend::CursorPos() const {
  TPoint origin = ClientOrigin();
  return TPoint{origin.X + cursor_.X, origin.Y + cursor_.Y};
}

bool TSdlBackend::IsKeyDown(int virtualKey) const {
  return IsValidKey(virtualKey) && down_[static_cast<size_t>(virtualKey)];
}

bool TSdlBackend::IsKeyToggled(int virtualKey) const {
  SDL_Keymod mods = SDL_GetModState();
  if (virtualKey == VK_CAPITAL) return (mods & KMOD_CAPS) != 0;
  if (virtualKey == VK_NUMLOCK) return (mods & KMOD_NUM) != 0;
  return false;
}

uint32_t TSdlBackend::TickCount() const { return SDL_GetTicks(); }

void TSdlBackend::WaitEvents(int timeoutMs) {
  // Not SDL's own wait: it wakes itself by sending an X event to the window, and sending one
  // to a window destroyed under the game is an X error that ends the process. Events that
  // SDL read already are looked at first; then the wait is on the X connection itself, or,
  // elsewhere, in short sleeps that keep input prompt.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
  // A resting game presents nothing; a frame the window system dropped (presented while the
  // window was not yet mapped) is shown again within a second.
  if (SDL_GetTicks() - shown_at_ >= 1000) ShowTexture();
  if (WaitForXInput(window_, timeoutMs)) return;
  constexpr uint32_t kStepMs = 4;
  const uint32_t start = SDL_GetTicks();
  const uint32_t limit = timeoutMs < 0 ? 0 : static_cast<uint32_t>(timeoutMs);
  for (;;) {
    const uint32_t elapsed = SDL_GetTicks() - start;
    if (elapsed >= limit) return;
    SDL_Delay(std::min(kStepMs, limit - elapsed));
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return;
  }
}

void TSdlBackend::SetKeyState(int virtualKey, bool down) {
  if (!IsValidKey(virtualKey)) return;
  down_[static_cast<size_t>(virtualKey)] = down;
  auto pair = [this](int generic, int left, int right) {
    down_[static_cast<size_t>(generic)] = down_[static_cast<size_t>(left)] || down_[static_cast<size_t>(right)];
  };
  pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  pair(VK_MENU, VK_LMENU, VK_RMENU);
}

uint32_t TSdlBackend::MouseFlags() const {
  uint32_t flags = 0;
  if (IsKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsKeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

MSG TSdlBackend::MouseMessage(uint32_t message) const {
  MSG msg;
  msg.hwnd = kDisplayWindow;
  msg.message = message;
  msg.wParam = MouseFlags();
  uint32_t packed = (static_cast<uint32_t>(cursor_.X) & 0xFFFFu) | ((static_cast<uint32_t>(cursor_.Y) & 0xFFFFu) << 16);
  msg.lParam = static_cast<int32_t>(packed);
  msg.time = SDL_GetTicks();
  msg.pt = CursorPos();
  return msg;
}

void TSdlBackend::PumpEvents(std::vector<MSG>& out) {
  out.insert(out.end(), held_.begin(), held_.end());
  held_.clear();
  PumpWindowEvents(out);
}

void TSdlBackend::PumpWindowEvents(std::vector<MSG>& out) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) TranslateEvent(event, out);
  if (!lost_reported_ && WindowLost(window_, nullptr)) {
    // The window was destroyed under the game: that is a close, once.
    lost_reported_ = true;
    MSG msg;
    msg.hwnd = kDisplayWindow;
    msg.message = WM_CLOSE;
    msg.time = SDL_GetTicks();
    out.push_back(msg);
  }
}

void TSdlBackend::TranslateEvent(const SDL_Event& event, std::vector<MSG>& out) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != SDL_GetWindowID(window_)) return;
      cursor_ = WindowPointToSurface(event.motion.x, event.motion.y);
      out.push_back(MouseMessage(WM_MOUSEMOVE));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.windowID != SDL_GetWindowID(window_)) return;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      cursor_ = WindowPointToSurface(event.button.x, event.button.y);
      // A second click in quick succession is a double click, as the window system reports
      // it; a third starts over.
      bool dbl = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
      uint32_t message = 0;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          SetKeyState(VK_LBUTTON, down);
          message = down ? (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
          break;
        case SDL_BUTTON_RIGHT:
          SetKeyState(VK_RBUTTON, down);
          message = down ? (dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
          break;
        case SDL_BUTTON_MIDDLE:
          SetKeyState(VK_MBUTTON, down);
          message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
          break;
        default:
          return;
      }
      out.push_back(MouseMessage(message));
      return;
    }
    case SDL_TEXTINPUT:
      TranslateText(event.text, out);
      return;
    case SDL_MOUSEWHEEL:
      TranslateWheel(event.wheel, out);
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int vk = ScancodeToVirtualKey(event.key.keysym.scancode);
      if (vk == 0) return;
      bool down = event.type == SDL_KEYDOWN;
      SetKeyState(vk, down);
      // The messages carry the generic key, as the window system reports Shift, Control and
      // Alt whichever side was pressed.
      int reported = vk;
      if (vk == VK_LSHIFT || vk == VK_RSHIFT) reported = VK_SHIFT;
      if (vk == VK_LCONTROL || vk == VK_RCONTROL) reported = VK_CONTROL;
      if (vk == VK_LMENU || vk == VK_RMENU) reported = VK_MENU;
      uint32_t lParam = 1;  // repeat count
      lParam |= (static_cast<uint32_t>(event.key.keysym.scancode) & 0xFFu) << 16;
      if (IsExtendedScancode(event.key.keysym.scancode)) lParam |= 1u << 24;
      if (IsKeyDown(VK_MENU)) lParam |= 1u << 29;
      if (!down || event.key.repeat != 0) lParam |= 1u << 30;
      if (!down) lParam |= 1u << 31;
      if (down && SDL_IsTextInputActive()) lParam |= kKeyTypesAsText;
      MSG msg;
      msg.hwnd = kDisplayWindow;
      msg.message = down ? WM_KEYDOWN : WM_KEYUP;
      msg.wParam = static_cast<uint32_t>(reported);
      msg.lParam = static_cast<int32_t>(lParam);
      msg.time = SDL_GetTicks();
      msg.pt = CursorPos();
      out.push_back(msg);
      return;
    }
    case SDL_WINDOWEVENT: {
      if (event.window.windowID != SDL_GetWindowID(window_)) return;
      MSG msg;
      msg.hwnd = kDisplayWindow;
      msg.time = SDL_GetTicks();
      msg.pt = CursorPos();
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focus_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          // Keys released elsewhere send us nothing: start from a clean state.
          if (!focus_) down_.fill(false);
          msg.message = WM_ACTIVATEAPP;
          msg.wParam = focus_ ? 1 : 0;
          out.push_back(msg);
          return;
        case SDL_WINDOWEVENT_CLOSE:
          msg.message = WM_CLOSE;
          out.push_back(msg);
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          WindowResized(event.window.data1, event.window.data2);
          // A game that rests presents nothing until its picture changes: the window shows
          // the last frame again, in its new place.
          ShowTexture();
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          ShowTexture();
          return;
        default:
          return;
      }
    }
    case SDL_QUIT: {
      MSG msg;
      msg.hwnd = kDisplayWindow;
      msg.message = WM_CLOSE;
      msg.time = SDL_GetTicks();
      out.push_back(msg);
      return;
    }
    case SDL_SYSWMEVENT:
      WindowLost(window_, &event);  // seen by PumpEvents
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's content (or the texture) is gone: make it again at the next Present.
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      return;
    default:
      return;
  }
}

void TSdlBackend::DestroyRenderer() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  texture_width_ = texture_height_ = texture_bits_ = 0;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

bool TSdlBackend::MakeRenderer(const TPresentMode& mode) {
  Uint32 flags = mode.Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (mode.VSync) flags |= SDL_RENDERER_PRESENTVSYNC;
  renderer_ = SDL_CreateRenderer(window_, -1, flags);
  if (renderer_ == nullptr && !mode.Software) {
    // No accelerated renderer on this machine: the software one shows the same pixels.
    Uint32 fallback = SDL_RENDERER_SOFTWARE | (mode.VSync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, fallback);
  }
  return renderer_ != nullptr;
}

bool TSdlBackend::MakeTexture(int width, int height, int bitCount) {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, TextureFormat(bitCount), SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture_ == nullptr) {
    texture_width_ = texture_height_ = texture_bits_ = 0;
    return false;
  }
  texture_width_ = width;
  texture_height_ = height;
  texture_bits_ = bitCount;
  return true;
}

void TSdlBackend::OpenDisplay(const TPresentMode& mode) {
  if ((mode.BitCount != 16 && mode.BitCount != 32) || mode.Width <= 0 || mode.Height <= 0) RaiseModeRefused(mode);
  if (mode.FullScreen) {
    // The mode must be one the screen offers (desktop full screen then scales it to fit).
    int index = SDL_GetWindowDisplayIndex(window_);
    SDL_DisplayMode want{};
    want.w = mode.Width;
    want.h = mode.Height;
    SDL_DisplayMode closest{};
    if (SDL_GetClosestDisplayMode(index < 0 ? 0 : index, &want, &closest) == nullptr) RaiseModeRefused(mode);
  }
  CloseDisplay();
  if (SDL_SetWindowFullscreen(window_, mode.FullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    RaiseModeRefused(mode);
  }
  if (!shown_) {
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
  }
  if (!MakeRenderer(mode) || !MakeTexture(mode.Width, mode.Height, mode.BitCount)) {
    DestroyRenderer();
    if (mode.FullScreen) SDL_SetWindowFullscreen(window_, 0);
    RaiseModeRefused(mode);
  }
  mode_ = mode;
  display_open_ = true;
  // Start with a black picture rather than whatever the window held.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

void TSdlBackend::CloseDisplay() {
  if (!display_open_) return;
  DestroyRenderer();
  if (mode_.FullScreen) SDL_SetWindowFullscreen(window_, 0);
  display_open_ = false;
}

void TSdlBackend::Present(const TDirectDrawSurface& back) {
  if (!display_open_ || renderer_ == nullptr || back.IsEmpty() || lost_reported_) return;
  const TDirectDrawSurface* source = &back;
  if (back.BitCount() != 16 && back.BitCount() != 32) {
    if (convert_.Width() != back.Width() || convert_.Height() != back.Height()) {
      convert_.SetSize(back.Width(), back.Height());
    }
    convert_.Draw(0, 0, back.ClientRect(), &back, false);
    source = &convert_;
  }
  if (texture_ == nullptr || texture_width_ != source->Width() || texture_height_ != source->Height() ||
      texture_bits_ != source->BitCount()) {
    rows_uploaded_ = false;
    if (!MakeTexture(source->Width(), source->Height(), source->BitCount())) return;
  }
  if (!rows_uploaded_) SDL_UpdateTexture(texture_, nullptr, source->Bits(), source->Pitch());
  rows_uploaded_ = false;
  ShowTexture();
  ++present_count_;
}

void TSdlBackend::ShowTexture() {
  if (!display_open_ || renderer_ == nullptr || texture_ == nullptr || lost_reported_) return;
  // Black bars around the picture. Its pixels are sharp in whole steps, and filtered only
  // where a smooth fit is not a whole multiple (there filtering has nothing to smooth).
  const TRect r = PictureInOutput();
  const int w = r.Right - r.Left;
  const int h = r.Bottom - r.Top;
  const bool whole = w % texture_width_ == 0 && h % texture_height_ == 0 && w / texture_width_ == h / texture_height_;
  SDL_SetTextureScaleMode(texture_, look_.Scaling == TScaleMode::smSmooth && !whole ? SDL_ScaleModeLinear
                                                                                   : SDL_ScaleModeNearest);
  const SDL_Rect target{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  shown_at_ = SDL_GetTicks();
}

void TSdlBackend::PresentChanged(const TDirectDrawSurface& back, const std::vector<TRect>& changed) {
  // Only a texture that holds the last frame at this size and depth can take just some rows.
  const bool current = display_open_ && renderer_ != nullptr && texture_ != nullptr && !back.IsEmpty() &&
                       (back.BitCount() == 16 || back.BitCount() == 32) && texture_width_ == back.Width() &&
                       texture_height_ == back.Height() && texture_bits_ == back.BitCount();
  if (current) {
    for (const TRect& r : changed) {
      const int top = std::max(r.Top, 0);
      const int bottom = std::min(r.Bottom, back.Height());
      if (top >= bottom) continue;
      const SDL_Rect rows{0, top, back.Width(), bottom - top};
      SDL_UpdateTexture(texture_, &rows, back.ScanLine(top), back.Pitch());
    }
    rows_uploaded_ = true;
  }
  Present(back);
}

void TSdlBackend::AudioTrampoline(void* userdata, Uint8* stream, int len) {
  auto* self = static_cast<TSdlBackend*>(userdata);
  int frames = len / 4;
  if (self->audio_callback_) {
    self->audio_callback_(reinterpret_cast<int16_t*>(stream), frames);
  } else {
    std::memset(stream, 0, static_cast<size_t>(len));
  }
}

bool TSdlBackend::OpenAudio(int sampleRate, TAudioCallback callback) {
  CloseAudio();
  if (sampleRate <= 0) return false;
  if (!audio_subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_subsystem_ = true;
  }
  audio_callback_ = std::move(callback);
  SDL_AudioSpec want{};
  want.freq = sampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &TSdlBackend::AudioTrampoline;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device takes.
  audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio_device_ == 0) {
    audio_callback_ = nullptr;
    return false;
  }
  audio_rate_ = sampleRate;
  SDL_PauseAudioDevice(audio_device_, 0);
  return true;
}

void TSdlBackend::CloseAudio() {
  if (audio_device_ != 0) {
    SDL_CloseAudioDevice(audio_device_);  // waits for a running callback to return
    audio_device_ = 0;
  }
  audio_rate_ = 0;
  audio_callback_ = nullptr;
}

void TSdlBackend::MessageBox(const std::string& text, const std::string& caption) {
  const std::string utf8Text = Win1250ToUtf8(text);
  const std::string utf8Caption = Win1250ToUtf8(caption);
  auto onStandardError = [&] { std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str()); };
  if (quit_pending_ && quit_pending_()) {
    onStandardError();  // a quit is under way: no box holds it up
    return;
  }
  TMessageBoxProcess box;
  if (!box.Start(utf8Caption, utf8Text)) {
    SDL_Window* parent = shown_ ? window_ : nullptr;
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Caption.c_str(), utf8Text.c_str(), parent) != 0) {
      onStandardError();
    }
    return;
  }
  for (;;) {
    if (const std::optional<int> status = box.Poll()) {
      if (*status != 0) onStandardError();  // no box could be shown
      return;
    }
    bool closed = quit_pending_ && quit_pending_();
    std::vector<MSG> messages;
    PumpWindowEvents(messages);
    for (const MSG& msg : messages) {
      const bool input = (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSKEYUP) ||
                         (msg.message >= WM_MOUSEMOVE && msg.message <= WM_MOUSEWHEEL);
      if (msg.message == WM_CLOSE) closed = true;
      if (!input) held_.push_back(msg);
    }
    if (closed) {
      // The text the player did not read stays on record.
      box.Close();
      onStandardError();
      return;
    }
    // A signal ends the wait at once; the box's own end is seen within the step.
    if (!WaitForXInput(window_, 20)) SDL_Delay(20);
  }
}

}  // namespace tarvel
