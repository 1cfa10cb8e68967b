// The time a video stream runs by, in milliseconds, and the wait for a later moment that
// paces its frames. The application clock reads the backend's tick count, so a video keeps
// to the same time as everything else the program does; headless runs, whose clock moves
// only when told, give the stream a clock of their own.
#pragma once

#include <cstdint>

namespace tarvel {

class TStreamClock {
 public:
  virtual ~TStreamClock() = default;
  // Milliseconds; never goes back.
  virtual int64_t Ticks() = 0;
  // Returns when Ticks() has reached tick (at once when it has already).
  virtual void WaitUntil(int64_t tick) = 0;
};

// The application's tick count, widened to 64 bits; waiting sleeps the calling thread.
// Without an application backend it counts from a steady clock of the host.
class TApplicationClock : public TStreamClock {
 public:
  int64_t Ticks() override;
  void WaitUntil(int64_t tick) override;

 private:
  uint32_t last_ = 0;   // the last 32-bit tick count read
  int64_t high_ = 0;    // wrap-arounds of the tick count, times 2^32
  bool started_ = false;
};

}  // namespace tarvel
