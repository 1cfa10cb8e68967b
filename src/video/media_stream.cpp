#include "video/media_stream.h"

#include <algorithm>
#include <limits>

#include "platform/media/sound.h"
#include "video/stream_clock.h"

namespace tarvel {

namespace {

constexpr int64_t kUnitsPerTick = 10000;  // 100 ns per millisecond
constexpr int64_t kUnknownDuration = std::numeric_limits<int64_t>::max() / 4;

}  // namespace

TMediaStream::TMediaStream(TStreamClock* clock)
    : clock_(clock), audio_(std::make_unique<TAudioQueue>(TDXSound::kSampleRate * kAudioQueueSeconds)) {}

TMediaStream::~TMediaStream() { SetSound(nullptr); }

int TMediaStream::SourceId() const {
  // One mixer source per stream: an id that no other live stream has and that stays clear
  // of the small ids the music uses.
  return static_cast<int>(0x40000000u | ((reinterpret_cast<uintptr_t>(this) >> 3) & 0x3FFFFFFFu));
}

void TMediaStream::SetSound(TDXSound* sound) {
  if (sound == sound_) return;
  if (sound_) sound_->RemoveSource(SourceId());
  sound_ = sound;
  if (sound_) {
    TAudioQueue* queue = audio_.get();
    sound_->AddSource(SourceId(), [queue](int16_t* samples, int frames) { queue->Pull(samples, frames); });
  }
}

void TMediaStream::OpenFile(const std::string& hostPath, int bitCount, TDXSound* sound) {
  SetState(STREAMSTATE_STOP);
  position_ = 0;
  sample_start_ = sample_end_ = 0;
  audio_->Clear();
  TAudioQueue* queue = audio_.get();
  file_.Open(hostPath, bitCount, sound ? sound->SampleRate() : 0,
             [queue](const int16_t* samples, int frames) { queue->Push(samples, frames); });
  SetSound(sound);
}

void TMediaStream::SetState(TStreamState state) {
  if (state == state_) return;
  if (state == STREAMSTATE_RUN) {
    run_tick_ = clock_->Ticks();
  } else {
    position_ = GetTime();  // the queued sound waits for the next run
  }
  state_ = state;
  audio_->SetPlaying(state == STREAMSTATE_RUN);
}

int64_t TMediaStream::GetTime() {
  if (state_ != STREAMSTATE_RUN) return position_;
  return position_ + (clock_->Ticks() - run_tick_) * kUnitsPerTick;
}

int64_t TMediaStream::GetDuration() const {
  if (!file_.IsOpen()) return 0;
  return file_.Duration() > 0 ? file_.Duration() : kUnknownDuration;
}

void TMediaStream::Seek(int64_t time) {
  if (!file_.IsOpen()) return;
  if (time < 0) time = 0;
  position_ = time;
  run_tick_ = clock_->Ticks();
  audio_->Clear();
  file_.Seek(time);
}

bool TMediaStream::Update() {
  if (!file_.IsOpen() || state_ != STREAMSTATE_RUN) return false;
  if (file_.NextFrame()) {
    sample_start_ = file_.FrameStart();
    sample_end_ = file_.FrameEnd();
    WaitForTime(sample_start_);
    return true;
  }
  WaitForTime(GetDuration());
  return false;
}

void TMediaStream::WaitForTime(int64_t time) {
  const int64_t now = GetTime();
  if (time <= now) return;
  // A frame far ahead of the clock (a gap in the file's times) holds the caller no longer
  // than two frames; the next update waits again.
  const int64_t wait = std::min(time - now, 2 * file_.TimePerFrame());
  clock_->WaitUntil(clock_->Ticks() + (wait + kUnitsPerTick - 1) / kUnitsPerTick);
}

void TMediaStream::GetSampleTimes(int64_t* start, int64_t* end, int64_t* current) {
  if (start) *start = sample_start_;
  if (end) *end = sample_end_;
  if (current) *current = GetTime();
}

}  // namespace tarvel
