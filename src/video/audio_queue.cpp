/*
 * Keeps stereo frames in a ring guarded by one mutex: Push writes behind the newest frame, Pull
 * reads from head_, and both split a copy where it meets the ring's end. head_ stays below
 * capacity_, and count_ never exceeds it.
 */
#include "video/audio_queue.h"

#include <algorithm>
#include <cstring>

namespace tarvel {

// At least one frame, since the index arithmetic divides by capacity_.
TAudioQueue::TAudioQueue(int capacityFrames)
    : ring_(static_cast<size_t>(std::max(capacityFrames, 1)) * 2, 0),
      capacity_(static_cast<size_t>(std::max(capacityFrames, 1))) {}

void TAudioQueue::Push(const int16_t* samples, int frames) {
  if (samples == nullptr || frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = static_cast<size_t>(frames);
  if (n > capacity_) {  // only the newest part fits
    samples += (n - capacity_) * 2;
    n = capacity_;
  }
  // With capacity 8, 6 queued and 4 arriving, overflow is 2: head_ skips the two oldest frames and
  // count_ drops to 4 before the copy.
  const size_t overflow = count_ + n > capacity_ ? count_ + n - capacity_ : 0;
  head_ = (head_ + overflow) % capacity_;
  count_ -= overflow;
  size_t tail = (head_ + count_) % capacity_;
  for (size_t done = 0; done < n;) {
    const size_t run = std::min(n - done, capacity_ - tail);
    std::memcpy(&ring_[tail * 2], samples + done * 2, run * 2 * sizeof(int16_t));
    done += run;
    tail = (tail + run) % capacity_;
  }
  count_ += n;
}

void TAudioQueue::Pull(int16_t* out, int frames) {
  if (out == nullptr || frames <= 0) return;
  const size_t wanted = static_cast<size_t>(frames);
  size_t done = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // While paused this is 0, so head_ and count_ stay put and the output is all silence.
    const size_t available = playing_ ? std::min(wanted, count_) : 0;
    while (done < available) {
      const size_t run = std::min(available - done, capacity_ - head_);
      std::memcpy(out + done * 2, &ring_[head_ * 2], run * 2 * sizeof(int16_t));
      done += run;
      head_ = (head_ + run) % capacity_;
    }
    count_ -= available;
  }
  // Touches only the caller's buffer, so the lock is already released.
  std::memset(out + done * 2, 0, (wanted - done) * 2 * sizeof(int16_t));
}

void TAudioQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // playing_ keeps its value.
  head_ = 0;
  count_ = 0;
}

void TAudioQueue::SetPlaying(bool playing) {
  std::lock_guard<std::mutex> lock(mutex_);
  playing_ = playing;
}

int TAudioQueue::QueuedFrames() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(count_);
}

}  // namespace tarvel
