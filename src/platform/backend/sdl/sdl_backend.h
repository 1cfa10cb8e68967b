// The real window: one SDL window whose events become messages on the display window, a
// renderer with a streaming texture that shows the back surface, and SDL's audio device.
#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gfx/surface.h"

namespace tarvel {

class TSdlBackend : public IBackend {
 public:
  // Opens SDL's video and makes the (hidden) window; raises EGraphicsError when there is no
  // screen to open it on. The window is shown by the first OpenDisplay.
  TSdlBackend();
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  void SetCaption(const std::string& caption) override;
  void SetClientSize(int width, int height) override;
  TSize ClientSize() const override;
  void SetBorderless(bool borderless) override;
  void CenterOnScreen() override;
  TPoint ClientOrigin() const override;
  TSize ScreenSize() const override;
  TSize LargestDisplaySize() const override;
  int DesktopBitCount() const override;
  void PumpEvents(std::vector<MSG>& out) override;
  TPoint CursorPos() const override;
  bool IsKeyDown(int virtualKey) const override;
  bool IsKeyToggled(int virtualKey) const override;
  uint32_t TickCount() const override;
  bool HasFocus() const override { return focus_; }
  void WaitEvents(int timeoutMs) override;
  void OpenDisplay(const TPresentMode& mode) override;
  void CloseDisplay() override;
  void Present(const TDirectDrawSurface& back) override;
  void PresentChanged(const TDirectDrawSurface& back, const std::vector<TRect>& changed) override;
  bool OpenAudio(int sampleRate, TAudioCallback callback) override;
  void CloseAudio() override;
  int AudioSampleRate() const override { return audio_rate_; }
  // The box is up in a process of its own (message_box_process.h) while the game goes on
  // hearing its window: a close of the window, or a quit that quitPending reports, ends
  // the box at once and the close is delivered by the next PumpEvents. Input to the game's
  // window while the box is up is dropped, as a modal box does.
  void MessageBox(const std::string& text, const std::string& caption) override;
  // What says that the player asked to quit (a signal arrived), asked while a box is up.
  void SetQuitPending(std::function<bool()> quitPending) { quit_pending_ = std::move(quitPending); }
  std::string ClipboardText() const override;
  void SetWindowLook(const TWindowLook& look) override;
  void SetIcon(const TDirectDrawSurface& picture) override;

  SDL_Window* Window() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }
  int PresentCount() const { return present_count_; }

 private:
  void DestroyRenderer();
  bool MakeRenderer(const TPresentMode& mode);
  bool MakeTexture(int width, int height, int bitCount);
  // The window system's events as messages, without those held while a box was up.
  void PumpWindowEvents(std::vector<MSG>& out);
  void TranslateEvent(const SDL_Event& event, std::vector<MSG>& out);
  MSG MouseMessage(uint32_t message) const;
  // Text input and the wheel (sdl_input_extras.cpp).
  void TranslateText(const SDL_TextInputEvent& text, std::vector<MSG>& out) const;
  void TranslateWheel(const SDL_MouseWheelEvent& wheel, std::vector<MSG>& out) const;
  void SetKeyState(int virtualKey, bool down);
  uint32_t MouseFlags() const;
  // The window size for the client size asked for (the player's or a whole multiple).
  TSize WindowSizeFor(TSize client) const;
  void ApplyWindowSize();
  // Where the surface is shown in the renderer's output, and a window point in the surface.
  TRect PictureInOutput() const;
  TPoint WindowPointToSurface(int x, int y) const;
  TSize ShownSize() const;  // the size of the surface the window shows
  // Shows the texture, the last frame presented, scaled into the window between black bars.
  void ShowTexture();
  void WindowResized(int width, int height);
  static void AudioTrampoline(void* userdata, Uint8* stream, int len);

  SDL_Window* window_ = nullptr;        // owned
  SDL_Renderer* renderer_ = nullptr;    // owned
  SDL_Texture* texture_ = nullptr;      // owned
  uint32_t shown_at_ = 0;  // when the window last showed the texture (SDL ticks)
  int texture_width_ = 0;
  int texture_height_ = 0;
  bool rows_uploaded_ = false;  // PresentChanged has put the changed rows into the texture
  int texture_bits_ = 0;
  bool display_open_ = false;
  TPresentMode mode_;
  bool shown_ = false;
  bool focus_ = false;
  TPoint cursor_{0, 0};                 // surface coordinates, outside it on a bar
  TSize client_{800, 600};              // the client size asked for: the surface's
  TSize requested_{800, 600};           // the window size last set by the game
  std::array<bool, 256> down_{};
  TDirectDrawSurface convert_;          // other depths are converted through it before upload
  int present_count_ = 0;
  bool lost_reported_ = false;          // the window was destroyed from outside; told once
  std::function<bool()> quit_pending_;
  std::vector<MSG> held_;               // messages that came while a box was up

  SDL_AudioDeviceID audio_device_ = 0;
  int audio_rate_ = 0;
  bool audio_subsystem_ = false;
  TAudioCallback audio_callback_;       // read on the audio thread only while the device runs
};

}  // namespace tarvel
