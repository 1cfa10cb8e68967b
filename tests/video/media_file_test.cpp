// The decoding core: times, frames, seeking and damaged files.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "video/media_file.h"
#include "video/time_math.h"
#include "video_fixture.h"

namespace tarvel {
namespace {

// Reads the top left pixel as a 32-bit word, so the file must have been opened at 32 bits.
uint32_t FirstPixel(const TMediaFile& file) { return *reinterpret_cast<const uint32_t*>(file.Pixels()); }

TEST(VideoMediaFile, FramesCarryTheirTimesAndColours) {
  TMediaFile file;
  file.Open(VideoFiles().Colors, 32, 0, nullptr);
  EXPECT_EQ(file.Width(), 64);
  EXPECT_EQ(file.Height(), 48);
  EXPECT_EQ(file.TimePerFrame(), kSecond / 10);
  EXPECT_FALSE(file.HasAudio());  // no sink: the sound track is not decoded
  int frames = 0;
  while (file.NextFrame()) {
    // The product is 64-bit and is formed before the division, so the times are exact: frame 12
    // starts at 12000000 and ends at 13000000 units.
    EXPECT_EQ(file.FrameStart(), frames * kSecond / 10);
    EXPECT_EQ(file.FrameEnd(), (frames + 1) * kSecond / 10);
    EXPECT_EQ(FirstPixel(file), ColorsVideo().ColorOf(frames)) << frames;
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_TRUE(file.AtEnd());
  EXPECT_FALSE(file.NextFrame());
  EXPECT_EQ(FirstPixel(file), kBlue);  // the last frame stays
}

// The first frame is pure red, and 0xFF0000 keeps its top five red bits as 0xF800. A row takes at
// least 128 bytes but may be padded, hence the lower bound on the pitch.
TEST(VideoMediaFile, SixteenBitFramesAreRgb565) {
  TMediaFile file;
  file.Open(VideoFiles().Colors, 16, 0, nullptr);
  ASSERT_TRUE(file.NextFrame());
  EXPECT_EQ(*reinterpret_cast<const uint16_t*>(file.Pixels()), 0xF800);
  EXPECT_GE(file.Pitch(), 64 * 2);
}

// A frame covers its start but not its end: one unit before 0.1 s still gives frame 0, and 0.1 s
// gives frame 1. A time of 1.5 s plus 5 units gives the frame that starts at 1.5 s, and a negative
// time gives the first frame.
TEST(VideoMediaFile, SeekDeliversTheFrameThatShowsTheTime) {
  struct Case {
    int64_t time;
    int64_t start;
  };
  const Case cases[] = {{0, 0},
                        {kSecond / 10 - 1, 0},
                        {kSecond / 10, kSecond / 10},
                        {15 * kSecond / 10 + 5, 15 * kSecond / 10},
                        {29 * kSecond / 10, 29 * kSecond / 10},
                        {-kSecond, 0}};
  for (const char* path : {"Colors", "Lossy"}) {
    TMediaFile file;
    file.Open(std::string(path) == "Colors" ? VideoFiles().Colors : VideoFiles().Lossy, 32, 0, nullptr);
    // One open file serves all the cases, so the last one also seeks backwards, from 2.9 s to the
    // start.
    for (const Case& c : cases) {
      file.Seek(c.time);
      ASSERT_TRUE(file.NextFrame()) << path << " " << c.time;
      EXPECT_EQ(file.FrameStart(), c.start) << path << " " << c.time;
    }
    // Ten seconds is past the three-second video, so no frame follows. Seeking to 0 must bring the
    // file back from that end.
    file.Seek(10 * kSecond);
    EXPECT_FALSE(file.NextFrame());
    file.Seek(0);
    EXPECT_TRUE(file.NextFrame());
  }
}

// The sink is fed while NextFrame runs, so the frames have to be read to the end. The 22050 Hz
// track is written in blocks of 1024: 65 blocks make 66560 samples, or about 133120 after
// resampling. That is 820 above the ideal 132300 and inside the tolerance of 2205.
TEST(VideoMediaFile, SoundIsResampledToTheSinksRate) {
  TMediaFile file;
  int64_t frames = 0;
  file.Open(VideoFiles().Colors, 32, 44100, [&](const int16_t*, int n) { frames += n; });
  EXPECT_TRUE(file.HasAudio());
  while (file.NextFrame()) {
  }
  EXPECT_NEAR(static_cast<double>(frames), 3 * 44100, 44100 * 0.05);
}

TEST(VideoMediaFile, SoundBeforeASeekTargetIsDropped) {
  TMediaFile file;
  int64_t frames = 0;
  file.Open(VideoFiles().Colors, 32, 44100, [&](const int16_t*, int n) { frames += n; });
  file.Seek(2 * kSecond);
  // The count restarts after the seek, so that only sound delivered by the reads below is
  // measured: the last second, about 44100 samples.
  frames = 0;
  while (file.NextFrame()) {
  }
  EXPECT_NEAR(static_cast<double>(frames), 44100, 44100 * 0.05);
}

// A refused file must leave the object closed but usable: NextFrame answers false and Seek does
// not throw.
TEST(VideoMediaFile, DamagedFilesAreRefused) {
  for (const std::string& path : {VideoFiles().Missing, VideoFiles().Corrupt, VideoFiles().Truncated,
                                   VideoFiles().Folder, std::string()}) {
    TMediaFile file;
    EXPECT_THROW(file.Open(path, 32, 0, nullptr), Exception) << path;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.NextFrame());
    file.Seek(kSecond);  // harmless
  }
}

TEST(VideoMediaFile, AHeaderClaimingAnEnormousDurationSaturatesIt) {
  // A one-pixel raw video whose header claims a million frames of a million seconds each:
  // in 100 ns units the duration does not fit in 64 bits.
  TMediaFile file;
  file.Open(std::string(T3_SOURCE_DIR) + "/tests/fixtures/video/huge_duration.avi", 32, 0, nullptr);
  ASSERT_TRUE(file.IsOpen());
  // A million times a million seconds is 10^19 units, above the 64-bit limit of about 9.22 *
  // 10^18.
  EXPECT_EQ(file.Duration(), std::numeric_limits<int64_t>::max());
  ASSERT_TRUE(file.NextFrame());
  // An end time that wrapped round would fall below the start.
  EXPECT_GE(file.FrameEnd(), file.FrameStart());
  file.Seek(std::numeric_limits<int64_t>::max());  // harmless
}

// Results that do not fit stop at the nearer limit. In the second row kMax / 10 + 1 times 10
// passes kMax by 3, so the product is kMax while the sum and difference stay exact. In the fifth
// row, negating kMin would give kMax + 1, so it also stops at kMax.
TEST(VideoMediaFile, TimeArithmeticSaturates) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t a, b, product, sum, difference;
  } cases[] = {
      {6, 7, 42, 13, -1},
      {kMax / 10 + 1, 10, kMax, kMax / 10 + 11, kMax / 10 - 9},
      {-(kMax / 10) - 1, 10, kMin, -(kMax / 10) + 9, -(kMax / 10) - 11},
      {kMax, 1, kMax, kMax, kMax - 1},
      {kMin, -1, kMax, kMin, kMin + 1},
      {kMax, -2, kMin, kMax - 2, kMax},
      {kMin, 2, kMin, kMin + 2, kMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
}

TEST(VideoMediaFile, DamageInsideTheFileEndsOrSkipsFramesButDoesNotFail) {
  std::ifstream in(VideoFiles().Lossy, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A fixed seed and wrapping unsigned arithmetic damage the same bytes in the same way on every
  // run.
  uint32_t seed = 99;
  // The first third stays intact, and after it every 97th byte is overwritten.
  for (size_t i = bytes.size() / 3; i < bytes.size(); i += 97) {
    seed = seed * 134775813u + 1;
    bytes[i] = static_cast<char>(seed >> 24);
  }
  const std::string damaged = VideoFiles().Folder + "/damaged.avi";
  std::ofstream(damaged, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  TMediaFile file;
  file.Open(damaged, 32, 44100, [](const int16_t*, int) {});
  int frames = 0;
  while (file.NextFrame() && frames < 1000) ++frames;
  // Damage may cost frames but must not add to the original 30. The cap of 1000 in the loop stops
  // a reader that never ends.
  EXPECT_GE(frames, 5);
  EXPECT_LE(frames, 30);
  // Only the absence of an exception matters here; whether a frame comes is left open.
  file.Seek(kSecond);
  file.NextFrame();
}

}  // namespace
}  // namespace tarvel
