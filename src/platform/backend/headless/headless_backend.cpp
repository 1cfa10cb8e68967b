#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/backend/text_messages.h"
#include "platform/core/errors.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

constexpr HWND kDisplayWindow = 1;

// Codes outside 1 to 255 count as no key: the queries answer false for them and the setters ignore
// them.
bool IsValidKey(int vk) { return vk > 0 && vk < 256; }

// The generic key that a left or right variant also holds down.
int GenericKey(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      // 0 is no valid key code, so SetKeyDown can take it to mean that there is no generic key to
      // update.
      return 0;
  }
}

}  // namespace

THeadlessBackend::THeadlessBackend() = default;
THeadlessBackend::~THeadlessBackend() = default;

void THeadlessBackend::SetClientSize(int width, int height) { client_ = TSize{width, height}; }

TSize THeadlessBackend::ClientSize() const {
  // client_ is left alone in full screen, so the windowed size counts again as soon as the display
  // is closed.
  if (display_open_ && mode_.FullScreen) return TSize{mode_.Width, mode_.Height};
  return client_;
}

void THeadlessBackend::CenterOnScreen() {
  // The default 1280 x 1024 screen and 800 x 600 client area give (240, 212). A client area larger
  // than the screen gives a negative origin.
  windowed_origin_ = TPoint{(screen_.cx - client_.cx) / 2, (screen_.cy - client_.cy) / 2};
}

TPoint THeadlessBackend::ClientOrigin() const {
  if (display_open_ && mode_.FullScreen) return TPoint{0, 0};
  return windowed_origin_;
}

void THeadlessBackend::PumpEvents(std::vector<MSG>& out) {
  // Messages are added behind whatever out already holds.
  while (!queue_.empty()) {
    out.push_back(queue_.front());
    queue_.pop_front();
  }
}

bool THeadlessBackend::IsKeyDown(int virtualKey) const {
  return IsValidKey(virtualKey) && down_[static_cast<size_t>(virtualKey)];
}

bool THeadlessBackend::IsKeyToggled(int virtualKey) const {
  return IsValidKey(virtualKey) && toggled_[static_cast<size_t>(virtualKey)];
}

TKeyState THeadlessBackend::KeyStateNow() const {
  TKeyState state;
  state.Known = true;
  for (size_t vk = 1; vk < 256; ++vk) {
    state.Down[vk] = down_[vk];
    state.Toggled[vk] = toggled_[vk];
  }
  return state;
}

void THeadlessBackend::WaitEvents(int /*timeoutMs*/) {
  // Nothing to wait for: the caller drives everything.
}

void THeadlessBackend::OpenDisplay(const TPresentMode& mode) {
  bool depthOk = mode.BitCount == 16 || mode.BitCount == 32;
  bool sizeOk = mode.Width > 0 && mode.Height > 0;
  // Windowed, any positive size will do; full screen takes just these two sizes.
  if (mode.FullScreen) {
    sizeOk = (mode.Width == 800 && mode.Height == 600) || (mode.Width == 1024 && mode.Height == 768);
  }
  // The check comes before any field changes, so a refused mode leaves a display that is already
  // open as it was.
  if (refuse_modes_ || !depthOk || !sizeOk) {
    throw EGraphicsError(Format("Display mode cannot be changed (%dx%d %dbit)", mode.Width, mode.Height,
                                mode.BitCount));
  }
  mode_ = mode;
  display_open_ = true;
}

void THeadlessBackend::CloseDisplay() { display_open_ = false; }

namespace {

// The rectangle r of source onto the same place of dest, which has its size and depth.
void CopyArea(TDirectDrawSurface& dest, const TDirectDrawSurface& source, const TRect& r) {
  // The rectangle is clipped to the source. Columns -10 to 50 of an 800 wide surface become 0 to
  // 50, which at 16 bits is 100 bytes a row from offset 0. An empty or fully outside rectangle
  // copies nothing.
  const int left = std::max(r.Left, 0);
  const int right = std::min(r.Right, source.Width());
  if (left >= right) return;
  const size_t pixel = static_cast<size_t>(source.BitCount() / 8);
  const size_t offset = static_cast<size_t>(left) * pixel;
  const size_t bytes = static_cast<size_t>(right - left) * pixel;
  for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, source.Height()); ++y) {
    std::memcpy(dest.ScanLine(y) + offset, source.ScanLine(y) + offset, bytes);
  }
}

}  // namespace

void THeadlessBackend::Present(const TDirectDrawSurface& back) {
  // frame_ must match back before the copy, since CopyArea clips to the source alone and would
  // write beyond a smaller destination.
  if (frame_.BitCount() != back.BitCount()) frame_.SetBitCount(back.BitCount());
  if (frame_.Width() != back.Width() || frame_.Height() != back.Height()) frame_.SetSize(back.Width(), back.Height());
  if (!back.IsEmpty()) CopyArea(frame_, back, back.ClientRect());
  // Marks the 32-bit copy stale; FrontBuffer makes it again at the next request.
  front_current_ = false;
  ++present_count_;
}

void THeadlessBackend::PresentChanged(const TDirectDrawSurface& back, const std::vector<TRect>& changed) {
  // Copying single areas is right only over an earlier frame of the same size and depth. Otherwise
  // the whole surface is taken, and Present does the counting, so the frame still counts once.
  if (frame_.BitCount() != back.BitCount() || frame_.Width() != back.Width() || frame_.Height() != back.Height()) {
    Present(back);
    return;
  }
  for (const TRect& r : changed) CopyArea(frame_, back, r);
  front_current_ = false;
  ++present_count_;
}

const TDirectDrawSurface& THeadlessBackend::FrontBuffer() const {
  // Repeated calls between two frames return the same converted surface without drawing it again.
  if (front_current_) return front_;
  if (front_.Width() != frame_.Width() || front_.Height() != frame_.Height()) front_.SetSize(frame_.Width(), frame_.Height());
  if (!frame_.IsEmpty()) front_.Draw(0, 0, frame_.ClientRect(), &frame_, false);
  front_current_ = true;
  return front_;
}

bool THeadlessBackend::OpenAudio(int sampleRate, TAudioCallback callback) {
  std::lock_guard<std::mutex> lock(audio_mutex_);
  // A refusal changes nothing, so sound that is already open keeps its rate and callback.
  if (!audio_available_ || sampleRate <= 0) return false;
  audio_open_ = true;
  audio_rate_ = sampleRate;
  audio_callback_ = std::move(callback);
  return true;
}

void THeadlessBackend::CloseAudio() {
  std::lock_guard<std::mutex> lock(audio_mutex_);
  audio_open_ = false;
  audio_rate_ = 0;
  audio_callback_ = nullptr;
}

int THeadlessBackend::AudioSampleRate() const {
  std::lock_guard<std::mutex> lock(audio_mutex_);
  return audio_rate_;
}

bool THeadlessBackend::AudioOpen() const {
  std::lock_guard<std::mutex> lock(audio_mutex_);
  return audio_open_;
}

std::vector<int16_t> THeadlessBackend::PullAudio(int frames) {
  // Two samples a frame: 480 frames give 960 values. They start as zeros, which is the silence
  // returned while closed; a negative count gives an empty vector.
  std::vector<int16_t> samples(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0);
  std::lock_guard<std::mutex> lock(audio_mutex_);
  // The callback runs with audio_mutex_ held, so CloseAudio waits for a running pull to end. The
  // callback must therefore not call this backend's audio methods, which would lock the same mutex
  // again.
  if (audio_open_ && audio_callback_ && frames > 0) audio_callback_(samples.data(), frames);
  return samples;
}

void THeadlessBackend::MessageBox(const std::string& text, const std::string& caption) {
  std::string line = caption + ": " + text;
  message_boxes_.push_back(line);
  // The stored line stays in Windows-1250; only the printed one is converted.
  std::fprintf(stderr, "%s\n", Win1250ToUtf8(line).c_str());
}

void THeadlessBackend::SetCursorClientPos(int x, int y) {
  TPoint origin = ClientOrigin();
  // The cursor is kept in screen coordinates: with the origin at (100, 100), client point (10, 20)
  // is stored as (110, 120). Moving the origin later changes the client position, not the cursor.
  cursor_ = TPoint{origin.X + x, origin.Y + y};
}

TPoint THeadlessBackend::CursorClientPos() const {
  TPoint origin = ClientOrigin();
  return TPoint{cursor_.X - origin.X, cursor_.Y - origin.Y};
}

void THeadlessBackend::SetKeyDown(int virtualKey, bool down) {
  if (!IsValidKey(virtualKey)) return;
  down_[static_cast<size_t>(virtualKey)] = down;
  int generic = GenericKey(virtualKey);
  if (generic != 0) {
    // The generic key stays down while either variant is.
    bool any = false;
    // Only the pair sharing this generic key counts. With both Shift keys down, releasing the left
    // one keeps VK_SHIFT down until the right one is released too.
    for (int vk : {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU}) {
      if (GenericKey(vk) == generic && down_[static_cast<size_t>(vk)]) any = true;
    }
    down_[static_cast<size_t>(generic)] = any;
  }
}

void THeadlessBackend::SetKeyToggled(int virtualKey, bool toggled) {
  if (IsValidKey(virtualKey)) toggled_[static_cast<size_t>(virtualKey)] = toggled;
}

uint32_t THeadlessBackend::MouseFlags() const {
  uint32_t flags = 0;
  if (IsKeyDown(VK_LBUTTON)) flags |= MK_LBUTTON;
  if (IsKeyDown(VK_RBUTTON)) flags |= MK_RBUTTON;
  if (IsKeyDown(VK_MBUTTON)) flags |= MK_MBUTTON;
  if (IsKeyDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsKeyDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

int32_t THeadlessBackend::PackClientPoint() const {
  TPoint p = CursorClientPos();
  // The masks keep 16 bits of each coordinate, so a negative x cannot spill its sign into y's
  // half. Point (10, 20) packs to 0x0014000A, and an x of -1 becomes 0xFFFF.
  uint32_t packed = (static_cast<uint32_t>(p.X) & 0xFFFFu) | ((static_cast<uint32_t>(p.Y) & 0xFFFFu) << 16);
  return static_cast<int32_t>(packed);
}

void THeadlessBackend::PostMouse(uint32_t message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetKeyDown(VK_LBUTTON, true);
      break;
    case WM_LBUTTONUP:
      SetKeyDown(VK_LBUTTON, false);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      SetKeyDown(VK_RBUTTON, true);
      break;
    case WM_RBUTTONUP:
      SetKeyDown(VK_RBUTTON, false);
      break;
    case WM_MBUTTONDOWN:
      SetKeyDown(VK_MBUTTON, true);
      break;
    case WM_MBUTTONUP:
      SetKeyDown(VK_MBUTTON, false);
      break;
    default:
      break;
  }
  MSG msg;
  msg.hwnd = kDisplayWindow;
  msg.message = message;
  msg.wParam = MouseFlags();
  msg.lParam = PackClientPoint();
  msg.time = clock_;
  msg.pt = cursor_;
  msg.keys = KeyStateNow();
  queue_.push_back(msg);
}

void THeadlessBackend::PostMouseMove(int clientX, int clientY) {
  SetCursorClientPos(clientX, clientY);
  PostMouse(WM_MOUSEMOVE);
}

void THeadlessBackend::PostKey(uint32_t message, int virtualKey, bool typesAsText) {
  bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
  if (IsValidKey(virtualKey)) {
    if (!up && (virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK)) {
      toggled_[static_cast<size_t>(virtualKey)] = !toggled_[static_cast<size_t>(virtualKey)];
    }
    SetKeyDown(virtualKey, !up);
  }
  uint32_t lParam = 1;  // repeat count
  if (IsKeyDown(VK_MENU)) lParam |= 1u << 29;
  if (up) lParam |= (1u << 30) | (1u << 31);
  if (typesAsText) lParam |= kKeyTypesAsText;
  MSG msg;
  msg.hwnd = kDisplayWindow;
  msg.message = message;
  msg.wParam = static_cast<uint32_t>(virtualKey);
  msg.lParam = static_cast<int32_t>(lParam);
  msg.time = clock_;
  msg.pt = cursor_;
  msg.keys = KeyStateNow();
  queue_.push_back(msg);
}

void THeadlessBackend::PostText(const std::string& utf8) {
  MSG base;
  base.hwnd = kDisplayWindow;
  base.lParam = 1;
  if (IsKeyDown(VK_MENU) && !IsKeyDown(VK_RMENU)) base.lParam |= 1 << 29;
  base.time = clock_;
  base.pt = cursor_;
  base.keys = KeyStateNow();
  std::vector<MSG> chars;
  AppendCharMessages(utf8, base, chars);
  queue_.insert(queue_.end(), chars.begin(), chars.end());
}

void THeadlessBackend::PostWheel(int notches) {
  MSG msg;
  msg.hwnd = kDisplayWindow;
  msg.message = WM_MOUSEWHEEL;
  msg.wParam = WheelWParam(notches, MouseFlags());
  msg.lParam = PackClientPoint();
  msg.time = clock_;
  msg.pt = cursor_;
  msg.keys = KeyStateNow();
  queue_.push_back(msg);
}

void THeadlessBackend::Post(const MSG& msg) {
  MSG copy = msg;
  if (copy.hwnd == 0) copy.hwnd = kDisplayWindow;
  if (copy.time == 0) copy.time = clock_;
  if (copy.pt == TPoint{}) copy.pt = cursor_;
  if (!copy.keys.Known) copy.keys = KeyStateNow();
  queue_.push_back(copy);
}

}  // namespace tarvel
