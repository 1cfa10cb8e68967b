/*
 * Reads a 32-bit millisecond count, widens it to 64 bits across wrap-arounds, and sleeps the
 * thread for what is left until a given tick.
 */
#include "video/stream_clock.h"

#include <chrono>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/system/application.h"

namespace tarvel {

namespace {

uint32_t ApplicationTickCount() {
  if (IBackend* backend = Application.Backend()) return backend->TickCount();
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

int64_t TApplicationClock::Ticks() {
  const uint32_t now = ApplicationTickCount();
  // A count below the last one has wrapped: 4294967290 followed by 5 adds 2^32 and gives
  // 4294967301, 11 ms later.
  if (started_ && now < last_) high_ += int64_t{1} << 32;
  started_ = true;
  last_ = now;
  return high_ + now;
}

void TApplicationClock::WaitUntil(int64_t tick) {
  const int64_t now = Ticks();
  if (tick > now) std::this_thread::sleep_for(std::chrono::milliseconds(tick - now));
}

}  // namespace tarvel
