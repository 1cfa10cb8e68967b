// The sound track on the sound component's mixer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "video_fixture.h"

namespace tarvel {
namespace {

using VideoStreamSound = VideoTest;

int Peak(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Sign changes of the left channel: twice the tone's frequency per second.
int Crossings(const std::vector<int16_t>& samples) {
  int crossings = 0;
  for (size_t i = 2; i < samples.size(); i += 2) {
    if ((samples[i - 2] < 0) != (samples[i] < 0)) ++crossings;
  }
  return crossings;
}

std::vector<int16_t> Pull(TDXSound* sound, int frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
  sound->Mix(samples.data(), frames);
  return samples;
}

TEST_F(VideoStreamSound, TheToneOfARunningVideoReachesTheMixer) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  EXPECT_EQ(sound_->SourceCount(), 1);
  for (int i = 0; i < 5; ++i) stream->UpdateFrame();
  const std::vector<int16_t> tone = Pull(sound_, TDXSound::kSampleRate / 10);
  EXPECT_GT(Peak(tone), 6000);
  EXPECT_NEAR(Crossings(tone), 2 * 440 / 10, 3);
  // Left and right carry the same mono track.
  EXPECT_EQ(tone[100], tone[101]);
}

TEST_F(VideoStreamSound, AStoppedVideoIsSilent) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  stream->UpdateFrame();
  stream->Stop();
  EXPECT_EQ(Peak(Pull(sound_, 4410)), 0);
  stream->Play();
  stream->UpdateFrame();
  EXPECT_GT(Peak(Pull(sound_, 4410)), 6000);
}

TEST_F(VideoStreamSound, TheSourceGoesWithTheStream) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  EXPECT_EQ(sound_->SourceCount(), 1);
  stream->OpenAndPlay(VideoFiles().Colors);  // replaced, not added
  EXPECT_EQ(sound_->SourceCount(), 1);
  stream->SetDXSound(nullptr);
  EXPECT_EQ(sound_->SourceCount(), 0);
  stream->SetDXSound(sound_);
  EXPECT_EQ(sound_->SourceCount(), 1);
  Free(stream);
  EXPECT_EQ(sound_->SourceCount(), 0);
  EXPECT_EQ(Peak(Pull(sound_, 1000)), 0);
}

TEST_F(VideoStreamSound, WithoutASoundComponentTheVideoPlaysSilently) {
  TVStream* stream = NewStream();
  stream->SetDXSound(nullptr);
  stream->OpenAndPlay(VideoFiles().Colors);
  EXPECT_TRUE(stream->IsRunning());
  stream->UpdateFrame();
  EXPECT_EQ(BackPixel(0, 0), kRed);
  EXPECT_EQ(sound_->SourceCount(), 0);
}

}  // namespace
}  // namespace tarvel
