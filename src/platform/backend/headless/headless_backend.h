// A backend without a window: a virtual screen, cursor, mouse buttons, keys and clock that
// the caller sets, input messages queued the way the window system would produce them,
// presented frames kept in memory, and an audio callback pulled on request. Tests,
// benchmarks and headless runs use it; nothing in it waits or reads a real clock.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gfx/surface.h"

namespace tarvel {

class THeadlessBackend : public IBackend {
 public:
  THeadlessBackend();
  ~THeadlessBackend() override;

  // IBackend.
  void SetCaption(const std::string& caption) override { caption_ = caption; }
  void SetClientSize(int width, int height) override;
  TSize ClientSize() const override;
  void SetBorderless(bool borderless) override { borderless_ = borderless; }
  void CenterOnScreen() override;
  TPoint ClientOrigin() const override;
  TSize ScreenSize() const override { return screen_; }
  int DesktopBitCount() const override { return desktop_bits_; }
  void PumpEvents(std::vector<MSG>& out) override;
  TPoint CursorPos() const override { return cursor_; }
  bool IsKeyDown(int virtualKey) const override;
  bool IsKeyToggled(int virtualKey) const override;
  TKeyState KeyStateNow() const override;
  uint32_t TickCount() const override { return clock_; }
  bool HasFocus() const override { return focus_; }
  void WaitEvents(int timeoutMs) override;
  void OpenDisplay(const TPresentMode& mode) override;
  void CloseDisplay() override;
  void Present(const TDirectDrawSurface& back) override;
  void PresentChanged(const TDirectDrawSurface& back, const std::vector<TRect>& changed) override;
  bool OpenAudio(int sampleRate, TAudioCallback callback) override;
  void CloseAudio() override;
  int AudioSampleRate() const override;
  void MessageBox(const std::string& text, const std::string& caption) override;
  std::string ClipboardText() const override { return clipboard_; }

  // The virtual screen (default 1280 x 1024 at 32 bits).
  void SetScreenSize(int width, int height) { screen_ = TSize{width, height}; }
  void SetDesktopBitCount(int bits) { desktop_bits_ = bits; }
  // The client area's top-left in windowed mode (default (100, 100)); in full screen it is
  // (0, 0) and the client area is the presented surface.
  void SetClientOrigin(TPoint origin) { windowed_origin_ = origin; }

  // Cursor in screen coordinates, or in the client area's coordinates.
  void SetCursorPos(int x, int y) { cursor_ = TPoint{x, y}; }
  void SetCursorClientPos(int x, int y);
  TPoint CursorClientPos() const;
  // Key and button state (VK_LBUTTON, VK_RBUTTON, VK_MBUTTON for the buttons). Setting VK_LSHIFT
  // or VK_RSHIFT also sets VK_SHIFT, likewise for CONTROL and MENU.
  void SetKeyDown(int virtualKey, bool down);
  void SetKeyToggled(int virtualKey, bool toggled);

  // The clock (milliseconds since start) only moves when told.
  void AdvanceClock(uint32_t ms) { clock_ += ms; }
  void SetClock(uint32_t ms) { clock_ = ms; }
  void SetFocus(bool focus) { focus_ = focus; }

  // Every Post... below queues its messages with the key state as it stands then (after the
  // change the message itself makes), as the window system records it per event.
  // Queues a mouse message at the cursor as the window system would: button messages first
  // change the button state, wParam carries the MK_ flags, lParam the client coordinates
  // (low word x, high word y).
  void PostMouse(uint32_t message);
  // Moves the cursor to client coordinates and queues WM_MOUSEMOVE.
  void PostMouseMove(int clientX, int clientY);
  // Queues WM_KEYDOWN or WM_KEYUP for a virtual key after changing its state (a key down of
  // VK_CAPITAL or VK_NUMLOCK flips its toggle); lParam: repeat count 1, bit 29 while Alt is
  // held, bits 30 and 31 on key up, and kKeyTypesAsText when typesAsText is set (a keystroke
  // whose character the text input delivers, as the real window's keys are).
  void PostKey(uint32_t message, int virtualKey, bool typesAsText = false);
  // Queues the window system's text input of UTF-8 text: one WM_CHAR a character that
  // Windows-1250 has, bit 29 while Alt is held without AltGr (the right Alt).
  void PostText(const std::string& utf8);
  // Queues WM_MOUSEWHEEL at the cursor: notches turns, positive away from the user.
  void PostWheel(int notches);
  // Queues any message as it stands (hwnd, time, point and key state filled in when not given).
  void Post(const MSG& msg);
  int PendingMessages() const { return static_cast<int>(queue_.size()); }

  // Presenting: the last frame presented, as a 32-bit surface (converted when asked for), and
  // what was asked for.
  const TDirectDrawSurface& FrontBuffer() const;
  // The last frame presented as it was presented, at the back surface's depth.
  const TDirectDrawSurface& PresentedFrame() const { return frame_; }
  int PresentCount() const { return present_count_; }
  bool DisplayOpen() const { return display_open_; }
  const TPresentMode& Mode() const { return mode_; }
  // Makes every OpenDisplay fail as a refused mode would (a machine without a usable screen).
  void SetRefuseModes(bool refuse) { refuse_modes_ = refuse; }

  // Audio: no device is opened; the callback runs when a test pulls. Without an available
  // device OpenAudio returns false.
  void SetAudioAvailable(bool available) { audio_available_ = available; }
  bool AudioOpen() const;
  // frames frames of interleaved stereo from the callback (zeros while closed).
  std::vector<int16_t> PullAudio(int frames);

  // What ClipboardText answers (UTF-8).
  void SetClipboardText(const std::string& utf8) { clipboard_ = utf8; }

  const std::string& Caption() const { return caption_; }
  bool Borderless() const { return borderless_; }
  // Every message box shown, as "caption: text".
  const std::vector<std::string>& MessageBoxes() const { return message_boxes_; }

 private:
  uint32_t MouseFlags() const;
  int32_t PackClientPoint() const;

  std::string caption_;
  TSize client_{800, 600};
  bool borderless_ = false;
  TSize screen_{1280, 1024};
  int desktop_bits_ = 32;
  TPoint windowed_origin_{100, 100};
  TPoint cursor_{0, 0};
  std::array<bool, 256> down_{};
  std::array<bool, 256> toggled_{};
  uint32_t clock_ = 0;
  bool focus_ = true;
  std::deque<MSG> queue_;

  bool display_open_ = false;
  bool refuse_modes_ = false;
  TPresentMode mode_;
  TDirectDrawSurface frame_;                // the presented pixels, at the back surface's depth
  mutable TDirectDrawSurface front_;        // frame_ at 32 bits, made when asked for
  mutable bool front_current_ = false;
  int present_count_ = 0;

  mutable std::mutex audio_mutex_;  // the callback may be swapped while a test thread pulls
  bool audio_available_ = true;
  bool audio_open_ = false;
  int audio_rate_ = 0;
  TAudioCallback audio_callback_;

  std::vector<std::string> message_boxes_;
  std::string clipboard_;
};

}  // namespace tarvel
