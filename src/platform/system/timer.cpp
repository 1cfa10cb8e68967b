#include "platform/system/timer.h"

#include <algorithm>

#include "platform/system/application.h"

namespace tarvel {

TDXTimer::TDXTimer(TComponent* owner) : TComponent(owner) {
  idle_handle_ = Application.AddIdleHandler([this](bool& done) { Idle(done); });
}

TDXTimer::~TDXTimer() { Application.RemoveIdleHandler(idle_handle_); }

void TDXTimer::SetEnabled(bool value) {
  if (value == enabled_) return;  // nothing changes
  enabled_ = value;
  started_ = false;
}

uint32_t TDXTimer::Now() const {
  IBackend* backend = Application.Backend();
  return backend ? backend->TickCount() : 0;
}

bool TDXTimer::ApplicationActive() const { return Application.Active(); }

void TDXTimer::Idle(bool& done) {
  if (!enabled_ || (active_only_ && !ApplicationActive())) return;
  done = false;  // call again as soon as idle time allows
  uint32_t now = Now();
  if (!started_) {
    started_ = true;
    // Set back by one interval, so the first pass ticks at once with a lag count of 1.
    last_tick_ = now - static_cast<uint32_t>(interval_);
    window_start_ = now;
    window_ticks_ = 0;
  }
  // Unsigned subtraction survives a wrap of the clock: 5 - 0xFFFFFFFB gives 10.
  uint32_t elapsed = now - last_tick_;
  if (interval_ > 0 && elapsed < static_cast<uint32_t>(interval_)) return;
  // With an interval of 16 and 40 ms elapsed this gives 2; the 8 ms left over are dropped.
  int lagCount = interval_ > 0 ? static_cast<int>(elapsed / static_cast<uint32_t>(interval_)) : 1;
  last_tick_ = now;

  // The rate is the number of ticks of the last complete window of at least a second.
  if (now - window_start_ >= 1000) {
    frame_rate_ = window_ticks_;
    window_ticks_ = 0;
    window_start_ = now;
  }
  ++window_ticks_;
  // Cleared first, so a Rest called between ticks has no effect.
  rest_ = false;
  if (OnTimer) OnTimer(this, lagCount);
  if (rest_) {
    rest_ = false;
    done = true;
    Application.LimitWait(rest_due_);
  }
}

void TDXTimer::Rest(int dueInMs) {
  rest_ = true;
  rest_due_ = dueInMs;
  if (dueInMs < 0) return;
  IBackend* backend = Application.Backend();
  const int rate = backend != nullptr ? backend->RefreshRate() : 60;
  // Whole milliseconds, rounded up: never sooner than the refresh.
  const int refreshMs = rate > 0 ? (1000 + rate - 1) / rate : 17;
  const uint32_t since = Now() - last_tick_;
  if (since < static_cast<uint32_t>(refreshMs)) rest_due_ = std::max(dueInMs, refreshMs - static_cast<int>(since));
}

}  // namespace tarvel
