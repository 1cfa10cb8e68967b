// The frame timer: ticks from the application's idle processing, as often as idle time
// allows (Interval 0) or once per Interval milliseconds, and, with ActiveOnly, only while
// the application is active. It keeps the number of ticks of the last second.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/component.h"

namespace tarvel {

class TDXTimer : public TComponent {
 public:
  // sender: the timer; lagCount: whole intervals since the previous tick (1 with Interval 0).
  using TTimerEvent = std::function<void(TObject* sender, int lagCount)>;

  // Hooks the application's idle processing.
  explicit TDXTimer(TComponent* owner);
  ~TDXTimer() override;

  bool ActiveOnly() const { return active_only_; }
  void SetActiveOnly(bool value) { active_only_ = value; }
  bool Enabled() const { return enabled_; }
  // Enabling starts a new frame-rate window.
  void SetEnabled(bool value);
  int Interval() const { return interval_; }
  void SetInterval(int ms) { interval_ = ms < 0 ? 0 : ms; }

  TTimerEvent OnTimer;  // unassigned is valid: ticks are counted all the same

  // Ticks in the last complete window of at least 1000 ms of the backend's clock (0 until
  // one has passed).
  int FrameRate() const { return frame_rate_; }

  // One idle pass: ticks when enabled, (with ActiveOnly) the application is active and the
  // interval has passed. done is cleared while the timer wants to be called again at once.
  void Idle(bool& done);

  // Called from OnTimer when the tick found nothing to do: the loop may then wait for input
  // or for dueInMs milliseconds (negative: no time is due), whichever comes first, instead
  // of calling again at once. A time due sooner than one refresh of the screen after this
  // tick waits for that refresh: a tick that showed nothing new is not followed faster than
  // the screen could show a change, so a screen whose controls are due every frame but did
  // not change rests between frames instead of spinning.
  void Rest(int dueInMs);

 private:
  uint32_t Now() const;
  bool ApplicationActive() const;

  bool active_only_ = true;
  bool enabled_ = true;
  int interval_ = 0;

  bool started_ = false;      // a first tick has set the reference times
  uint32_t last_tick_ = 0;    // time of the previous tick
  uint32_t window_start_ = 0;
  int window_ticks_ = 0;
  int frame_rate_ = 0;
  int idle_handle_ = 0;       // the application's handle of our idle hook
  bool rest_ = false;         // the current tick asked to rest
  int rest_due_ = -1;
};

}  // namespace tarvel
