// The sound of a running video on its way to the audio device: the decoder appends
// interleaved stereo samples on the main thread, the device's mixer takes them on the audio
// thread. It holds at most a few seconds; what would overflow pushes out the oldest sound,
// and a queue that runs dry plays silence.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace tarvel {

class TAudioQueue {
 public:
  // capacity in frames (one frame is a left and a right sample).
  explicit TAudioQueue(int capacityFrames);

  void Push(const int16_t* samples, int frames);
  // Fills out with frames frames: queued sound while playing, silence for the rest.
  void Pull(int16_t* out, int frames);
  // Drops everything queued.
  void Clear();
  // Only a playing queue hands out its sound; a paused one keeps it.
  void SetPlaying(bool playing);
  int QueuedFrames() const;

 private:
  mutable std::mutex mutex_;
  std::vector<int16_t> ring_;  // capacity * 2 samples
  size_t capacity_ = 0;        // frames
  size_t head_ = 0;            // first queued frame
  size_t count_ = 0;           // queued frames
  bool playing_ = false;
};

}  // namespace tarvel
