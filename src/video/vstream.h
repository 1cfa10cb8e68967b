// The video stream player: plays a video file into a viewport of the display's back surface.
// Frames are decoded into a frame surface in the display's pixel format and, on every poll,
// the newest one is stretched into the viewport (optionally through a colour key) and the
// display may be flipped. The sound track plays on the sound component's mixer. A stream
// thread has the main thread poll again and again while the video runs; the end is found
// by comparing the stream clock with the duration, and the video can loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/types.h"
#include "platform/media/sound.h"
#include "platform/system/display.h"
#include "video/screen_rect.h"

namespace tarvel {

class TDirectDrawSurface;
class TMediaStream;
class TStreamClock;
class TVStreamThread;

class TVStream : public TComponent {
 public:
  // The display and the sound component become the last of each that owner owns.
  explicit TVStream(TComponent* owner);
  ~TVStream() override;
  // Stops, ends the stream thread, releases the stream and leaves the display.
  void BeforeDestruction() override;

  // The display drawn on (not owned). Setting another one leaves the old display's
  // notifications and registers with the new one.
  TCustomDXDraw* DXDraw() const { return dxdraw_; }
  void SetDXDraw(TCustomDXDraw* value);
  // The sound component the sound track plays on (not owned); none: the video is silent.
  TDXSound* DXSound() const { return dxsound_; }
  void SetDXSound(TDXSound* value);

  // The video file: a system path (Windows-1250, "DATA\X.AVI" taken relative to the
  // program's folder) of any length. With AutoPlay, a new name opens and plays that file;
  // setting the same name again plays the stream that is open.
  const std::string& Filename() const { return filename_; }
  void SetFilename(const std::string& value);
  bool AutoPlay() const { return auto_play_; }
  void SetAutoPlay(bool value) { auto_play_ = value; }
  bool Loop() const { return loop_; }
  void SetLoop(bool value) { loop_ = value; }
  // Where frames are drawn on the back surface (owned; setting copies the values).
  TScreenRect* Viewport() { return &viewport_; }
  const TScreenRect* Viewport() const { return &viewport_; }
  void SetViewport(const TScreenRect* value) { viewport_.Assign(value); }
  // Flip the display after each drawn frame.
  bool Flip() const { return flip_; }
  void SetFlip(bool value) { flip_ = value; }
  // Draw each new frame to the display.
  bool SelfUpdate() const { return self_update_; }
  void SetSelfUpdate(bool value) { self_update_ = value; }
  // Draw through the frame surface's colour key, TransparentColor.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  TColor TransparentColor() const { return transparent_color_; }
  void SetTransparentColor(TColor value) { transparent_color_ = value; }
  // Called (with the stream) each time the video reaches its end.
  TNotifyEvent OnStreamEnd;

  // Opens Filename: the stream is then open and stopped at its beginning. A file that
  // cannot be opened or decoded, or a display that is not initialised, leaves the stream
  // not open; nothing is reported.
  void Open();
  // Runs an open stream: the stream thread starts polling.
  void Play();
  // Back to the beginning and stopped; the stream thread rests.
  void Stop();
  void OpenAndPlay(const std::string& fileName);
  // One poll: skips late frames by seeking, waits for the next frame, draws it when
  // SelfUpdate, and handles the end of the stream. Nothing unless the stream is open.
  void UpdateFrame();
  // The frame on show stretched into the viewport, then Flip when set; only when the
  // display can draw.
  void DrawFrame();
  // The end of the video: with Loop it starts again, without it stops; then OnStreamEnd.
  void StreamEnd();
  // The stream clock and the length of the file, in 100 ns; 0 without a stream.
  int64_t StreamPosition();
  int64_t StreamDuration();
  // Moves to time (at most the duration); nothing without a stream.
  void SeekTo(int64_t time);
  bool IsRunning() const;
  // Nothing to do once the properties are read.
  void Loaded() {}

  // What the stream holds, for the program's own checks and tests.
  bool IsOpen() const { return open_; }
  TDirectDrawSurface* FrameSurface() const { return frame_surface_.get(); }
  TRect FrameRect() const { return frame_rect_; }
  TVStreamThread* StreamThread() const { return thread_.get(); }
  // The clock the stream runs by (not owned; it must outlive the stream); nullptr gives the
  // application's tick count back. Headless runs give a clock that moves when waited on.
  void SetClock(TStreamClock* clock);
  TStreamClock* Clock() const { return clock_; }

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void DXDrawNotify(TCustomDXDraw* sender, TDXDrawNotifyType kind);
  void DXSoundNotify(TDXSound* sender, TDXSoundNotifyType kind);
  // Ends the stream thread (safely also from within a poll it asked for).
  void FreeThread();
  void NewThread(bool serving);
  void ReleaseStream();
  // Makes the frame surface over the sample's pixels when it is missing or stale.
  bool EnsureFrameSurface();

  TCustomDXDraw* dxdraw_ = nullptr;  // not owned
  TDXSound* dxsound_ = nullptr;      // not owned
  std::string filename_;
  bool auto_play_ = true;
  bool loop_ = true;
  TScreenRect viewport_;
  bool flip_ = true;
  bool self_update_ = true;
  bool transparent_ = false;
  TColor transparent_color_ = clBlack;

  std::unique_ptr<TStreamClock> own_clock_;  // the application clock, used unless one is set
  TStreamClock* clock_ = nullptr;            // not owned (own_clock_ or the one set)
  std::unique_ptr<TMediaStream> media_;      // the multimedia stream with its sample
  std::unique_ptr<TDirectDrawSurface> frame_surface_;  // wraps the sample's pixels
  TRect frame_rect_;
  bool open_ = false;
  std::unique_ptr<TVStreamThread> thread_;
  int64_t last_update_ = 0;  // clock tick of the last poll
  bool destroyed_ = false;
};

}  // namespace tarvel
