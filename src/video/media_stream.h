// The multimedia stream a video player reads: a file decoded by TMediaFile, a stream clock
// that runs while the stream is in the run state, and the sample, the pixel buffer that
// holds the frame on show. Times are in 100-nanosecond units. The sound track goes to the
// sound component's mixer while the stream runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/types.h"
#include "video/audio_queue.h"
#include "video/media_file.h"

namespace tarvel {

class TDXSound;
class TStreamClock;

enum TStreamState { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };

class TMediaStream {
 public:
  // Time that a sound track may run ahead of its picture.
  static constexpr int kAudioQueueSeconds = 2;

  // clock: not owned; it must outlive the stream.
  explicit TMediaStream(TStreamClock* clock);
  ~TMediaStream();
  TMediaStream(const TMediaStream&) = delete;
  TMediaStream& operator=(const TMediaStream&) = delete;

  // Opens the file (a host path) with frames in bitCount bits; the sound track plays on
  // sound when one is given. Raises Exception when the file cannot be opened or decoded.
  // The stream is then stopped at time 0 with a black sample.
  void OpenFile(const std::string& hostPath, int bitCount, TDXSound* sound);

  // The sound component the sound track plays on; nullptr: silent. The stream leaves the
  // old one's mixer first.
  void SetSound(TDXSound* sound);
  TDXSound* Sound() const { return sound_; }

  void SetState(TStreamState state);
  TStreamState GetState() const { return state_; }
  // The stream clock: where the stream is now.
  int64_t GetTime();
  // The file's length; while the file does not say, a time no clock reaches.
  int64_t GetDuration() const;
  int64_t GetTimePerFrame() const { return file_.TimePerFrame(); }
  // Moves the clock to time (0 or later) and the file to the frame that shows it.
  void Seek(int64_t time);

  // The sample. Update, while the stream runs, puts the next frame into the pixels and
  // returns when the clock has reached that frame's start, or, at the end of the file, the
  // end of the stream (false then). A stopped stream is left as it is (false).
  bool Update();
  void GetSampleTimes(int64_t* start, int64_t* end, int64_t* current);
  TRect FrameRect() const { return TRect{0, 0, file_.Width(), file_.Height()}; }
  uint8_t* Pixels() { return file_.Pixels(); }
  int Pitch() const { return file_.Pitch(); }
  int BitCount() const { return file_.BitCount(); }
  bool IsOpen() const { return file_.IsOpen(); }

  // The sound waiting for the device (for tests).
  const TAudioQueue& AudioQueue() const { return *audio_; }

 private:
  // Waits (bounded) until the clock shows time.
  void WaitForTime(int64_t time);
  int SourceId() const;

  TStreamClock* clock_;  // not owned
  TMediaFile file_;
  std::unique_ptr<TAudioQueue> audio_;  // shared with the sound component's mixer
  TDXSound* sound_ = nullptr;           // not owned
  TStreamState state_ = STREAMSTATE_STOP;
  int64_t position_ = 0;  // stream time at run_tick_ (or where it stopped)
  int64_t run_tick_ = 0;  // clock tick when the stream last started or sought
  int64_t sample_start_ = 0;
  int64_t sample_end_ = 0;
};

}  // namespace tarvel
