// The platform seam: what the platform layer needs from a window system. Two backends
// implement it: the SDL window (the game) and the headless one (tests, benchmarks, replays).
// Only a backend knows about SDL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/messages.h"
#include "platform/backend/window_scale.h"
#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;

// What the display asks the backend to present.
struct TPresentMode {
  int Width = 800;         // the back surface's size
  int Height = 600;
  int BitCount = 32;       // 16 or 32
  bool FullScreen = false; // desktop full screen, the surface scaled to fit, aspect kept
  bool VSync = true;       // presenting waits for the vertical blank
  bool Software = false;   // surfaces in system memory: the software renderer
};

// Fills `frames` frames of interleaved signed 16-bit stereo at the device's rate (zeros for
// silence). Runs on the audio thread.
using TAudioCallback = std::function<void(int16_t* samples, int frames)>;

// How the window shows the surface, beyond what the game asks for: the scaling, and a window
// size the player gave for a client size (kept between runs). Windowed, the window opens at
// PlayerWindow while the client size is PlayerClient, else at the client size times the
// largest whole number that fits the screen.
struct TWindowLook {
  TScaleMode Scaling = TScaleMode::smSmooth;
  TSize PlayerClient{};  // empty: the player gave no size
  TSize PlayerWindow{};
  friend bool operator==(const TWindowLook&, const TWindowLook&) = default;
};

class IBackend {
 public:
  virtual ~IBackend() = default;

  // The main window. Client sizes are in pixels; the window is centred on the screen when
  // first shown and whenever CenterOnScreen is called.
  virtual void SetCaption(const std::string& caption) = 0;  // Windows-1250
  virtual void SetClientSize(int width, int height) = 0;
  virtual TSize ClientSize() const = 0;
  virtual void SetBorderless(bool borderless) = 0;
  virtual void CenterOnScreen() = 0;
  virtual TPoint ClientOrigin() const = 0;  // the client area's top-left in screen coordinates
  virtual TSize ScreenSize() const = 0;
  // The largest size a display of the screen can have (its largest mode, at least the
  // screen's own size); {0, 0} when unknown.
  virtual TSize LargestDisplaySize() const { return ScreenSize(); }
  virtual int DesktopBitCount() const = 0;  // colour depth of the desktop

  // Input. PumpEvents appends the window system's pending events as messages on the
  // display window (hwnd 1) with screen-coordinate points and the tick count as time.
  virtual void PumpEvents(std::vector<MSG>& out) = 0;
  virtual TPoint CursorPos() const = 0;  // screen coordinates
  virtual bool IsKeyDown(int virtualKey) const = 0;
  virtual bool IsKeyToggled(int virtualKey) const = 0;  // caps lock, num lock
  virtual uint32_t TickCount() const = 0;               // milliseconds
  virtual bool HasFocus() const = 0;                    // the application is active
  // Blocks until an event may be there (the loop has nothing to do while inactive).
  virtual void WaitEvents(int timeoutMs) = 0;

  // Presenting. OpenDisplay raises EGraphicsError for a refused mode.
  virtual void OpenDisplay(const TPresentMode& mode) = 0;
  virtual void CloseDisplay() = 0;
  virtual void Present(const TDirectDrawSurface& back) = 0;
  // Presents back when, since the last frame presented, only the given rectangles of it
  // changed (and its size and depth did not): a backend may copy just the rows they cover.
  virtual void PresentChanged(const TDirectDrawSurface& back, const std::vector<TRect>& changed) {
    (void)changed;
    Present(back);
  }

  // Sound. OpenAudio returns false when there is no device (the caller stays silent).
  virtual bool OpenAudio(int sampleRate, TAudioCallback callback) = 0;
  virtual void CloseAudio() = 0;
  virtual int AudioSampleRate() const = 0;  // 0 when closed

  // The clipboard's text (UTF-8), empty when it holds none.
  virtual std::string ClipboardText() const { return {}; }

  // A modal message box with an OK button; standard error when there is no screen.
  virtual void MessageBox(const std::string& text, const std::string& caption) = 0;

  // The window's scaling and the size the player gave it. A backend without a window keeps
  // the values only; the real window applies them, and tells of a size the player gives it
  // through WindowLook.
  virtual void SetWindowLook(const TWindowLook& look) { look_ = look; }
  virtual TWindowLook WindowLook() const { return look_; }
  // The window's icon (a picture of any depth); nothing without a window.
  virtual void SetIcon(const TDirectDrawSurface& /*picture*/) {}

 protected:
  TWindowLook look_;
};

}  // namespace tarvel
