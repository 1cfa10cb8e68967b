// Frames into the viewport, pacing, the colour key, the end of the video, stopping, seeking.
#include <gtest/gtest.h>

#include "platform/gfx/surface.h"
#include "video/vstream_thread.h"
#include "video_fixture.h"

namespace tarvel {
namespace {

class VideoStreamPlayback : public VideoTest {
 protected:
  TVStream* Playing(const std::string& file) {
    TVStream* stream = NewStream();
    stream->OnStreamEnd = [this](TObject* sender) {
      ++ends_;
      last_sender_ = sender;
    };
    stream->OpenAndPlay(file);
    EXPECT_TRUE(stream->IsRunning());
    return stream;
  }
  int64_t SampleStart(TVStream* stream) {
    // The frame on show, read back from its colour: 0, 1 or 2 seconds.
    const uint32_t pixel = stream->FrameSurface()->GetPixel(0, 0);
    return pixel == kRed ? 0 : pixel == kGreen ? kSecond : pixel == kBlue ? 2 * kSecond : -1;
  }

  int ends_ = 0;
  TObject* last_sender_ = nullptr;
};

struct ViewportCase {
  TRect viewport;
};

TEST_F(VideoStreamPlayback, FramesAreStretchedIntoTheViewport) {
  const ViewportCase cases[] = {{Bounds(100, 50, 200, 150)}, {Bounds(0, 0, 32, 24)}, {Bounds(700, 500, 64, 48)},
                                {Bounds(-20, -10, 50, 40)}};
  for (const ViewportCase& c : cases) {
    TVStream* stream = Playing(VideoFiles().Colors);
    stream->Viewport()->SetLeft(c.viewport.Left);
    stream->Viewport()->SetTop(c.viewport.Top);
    stream->Viewport()->SetWidth(c.viewport.Width());
    stream->Viewport()->SetHeight(c.viewport.Height());
    ClearBack();
    stream->UpdateFrame();
    const TRect& v = c.viewport;
    const int left = std::max(v.Left, 0);
    const int top = std::max(v.Top, 0);
    EXPECT_EQ(BackPixel(left, top), kRed);
    EXPECT_EQ(BackPixel(v.Right - 1, v.Bottom - 1), kRed);
    EXPECT_EQ(BackPixel((left + v.Right) / 2, (top + v.Bottom) / 2), kRed);
    EXPECT_EQ(BackPixel(v.Right, v.Bottom - 1), kBackground);
    EXPECT_EQ(BackPixel(v.Right - 1, v.Bottom), kBackground);
    if (v.Left > 0) {
      EXPECT_EQ(BackPixel(v.Left - 1, v.Top), kBackground);
    }
    Free(stream);
  }
}

TEST_F(VideoStreamPlayback, EachPollWaitsForTheNextFrame) {
  TVStream* stream = Playing(VideoFiles().Colors);
  const int64_t perFrame = kSecond / ColorsVideo().Fps;
  for (int frame = 0; frame < 25; ++frame) {
    stream->UpdateFrame();
    EXPECT_EQ(stream->StreamPosition(), frame * perFrame) << frame;
    EXPECT_EQ(Backend().TickCount(), static_cast<uint32_t>(frame * 100)) << frame;
    EXPECT_EQ(BackPixel(0, 0), ColorsVideo().ColorOf(frame)) << frame;
  }
}

TEST_F(VideoStreamPlayback, FlipPresentsEveryDrawnFrame) {
  TVStream* stream = Playing(VideoFiles().Colors);
  const int before = Backend().PresentCount();
  stream->UpdateFrame();
  stream->UpdateFrame();
  EXPECT_EQ(Backend().PresentCount(), before + 2);
  EXPECT_EQ(Backend().FrontBuffer().GetPixel(0, 0), kRed);
  stream->SetFlip(false);
  stream->UpdateFrame();
  EXPECT_EQ(Backend().PresentCount(), before + 2);
}

TEST_F(VideoStreamPlayback, LateFramesAreSkippedBySeeking) {
  TVStream* stream = Playing(VideoFiles().Colors);
  stream->UpdateFrame();
  Backend().AdvanceClock(2500);  // the game was busy: 25 frames late
  stream->UpdateFrame();
  EXPECT_EQ(SampleStart(stream), 2 * kSecond);
  EXPECT_EQ(BackPixel(0, 0), kBlue);
  EXPECT_EQ(stream->StreamPosition(), 25 * kSecond / 10);
}

TEST_F(VideoStreamPlayback, SlightlyLateFramesAreDecodedInTurn) {
  TVStream* stream = Playing(VideoFiles().Colors);
  stream->UpdateFrame();
  // Three frames late is not late enough to seek: the frames come one by one, without
  // waiting, until the video has caught up with its clock.
  Backend().AdvanceClock(350);
  for (int frame = 1; frame <= 3; ++frame) {
    stream->UpdateFrame();
    EXPECT_EQ(Backend().TickCount(), 350u) << frame;
    EXPECT_EQ(stream->FrameSurface()->GetPixel(0, 0), kRed);
  }
  stream->UpdateFrame();  // frame 4 is due at 400 ms
  EXPECT_EQ(Backend().TickCount(), 400u);
}

struct KeyCase {
  bool transparent;
  TColor key;
  uint32_t leftHalf;    // what the viewport's left half (black in the video) shows
  uint32_t topRight;    // the right half's upper part (lime in the video)
};

TEST_F(VideoStreamPlayback, TheColourKeyLeavesTheBackSurface) {
  const KeyCase cases[] = {
      {false, clBlack, 0x000000, kLime},
      {true, clBlack, kBackground, kLime},
      {true, clLime, 0x000000, kBackground},
      {true, clRed, 0x000000, kLime},
  };
  for (int bits : {32, 16}) {
    InitDisplay(bits);
    const uint32_t background = BackPixel(0, 0);
    for (const KeyCase& c : cases) {
      TVStream* stream = Playing(VideoFiles().Keyed);
      stream->SetTransparent(c.transparent);
      stream->SetTransparentColor(c.key);
      ClearBack();
      stream->UpdateFrame();
      const uint32_t left = c.leftHalf == kBackground ? background : c.leftHalf;
      const uint32_t topRight = c.topRight == kBackground ? background : c.topRight;
      EXPECT_EQ(BackPixel(50, 50), left) << bits << " " << c.key;
      EXPECT_EQ(BackPixel(350, 50), topRight) << bits << " " << c.key;
      const uint32_t bottomRight = c.key == clRed && c.transparent ? background : kRed;
      EXPECT_EQ(BackPixel(350, 250), bottomRight) << bits << " " << c.key;
      Free(stream);
    }
  }
}

TEST_F(VideoStreamPlayback, WithoutSelfUpdateFramesAreDecodedButNotDrawn) {
  TVStream* stream = Playing(VideoFiles().Colors);
  stream->SetSelfUpdate(false);
  stream->SetLoop(false);
  ClearBack();
  const int presents = Backend().PresentCount();
  stream->UpdateFrame();
  stream->UpdateFrame();
  EXPECT_EQ(stream->StreamPosition(), kSecond / 10);
  RunToEnd(stream, &ends_);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(Backend().PresentCount(), presents);
  EXPECT_EQ(BackPixel(0, 0), kBackground);
  EXPECT_EQ(BackPixel(200, 150), kBackground);
  // The frame surface has the frames all the same: the last one is blue.
  EXPECT_EQ(stream->FrameSurface()->GetPixel(0, 0), kBlue);
  stream->DrawFrame();
  EXPECT_EQ(BackPixel(0, 0), kBlue);
}

TEST_F(VideoStreamPlayback, ALoopingVideoStartsAgainFromItsFirstFrame) {
  TVStream* stream = Playing(VideoFiles().Colors);
  const int polls = RunToEnd(stream, &ends_);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(last_sender_, stream);
  EXPECT_EQ(polls, 31);  // 30 frames and the poll that finds the end
  EXPECT_TRUE(stream->IsRunning());
  EXPECT_EQ(stream->StreamPosition(), 0);
  EXPECT_FALSE(stream->StreamThread()->Suspended());
  stream->UpdateFrame();
  EXPECT_EQ(SampleStart(stream), 0);
  EXPECT_EQ(BackPixel(0, 0), kRed);
  EXPECT_EQ(ends_, 1);
  // And it ends again, once, after another round.
  EXPECT_EQ(RunToEnd(stream, &ends_), 30);
  EXPECT_EQ(ends_, 2);
}

TEST_F(VideoStreamPlayback, WithoutLoopTheVideoEndsOnceAndStopsAtItsBeginning) {
  TVStream* stream = Playing(VideoFiles().Colors);
  stream->SetLoop(false);
  RunToEnd(stream, &ends_);
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(stream->IsRunning());
  EXPECT_TRUE(stream->IsOpen());
  EXPECT_EQ(stream->StreamPosition(), 0);
  EXPECT_TRUE(stream->StreamThread()->Suspended());
  const uint32_t clock = Backend().TickCount();
  for (int i = 0; i < 5; ++i) stream->UpdateFrame();
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(Backend().TickCount(), clock);  // a stopped stream does not wait
  EXPECT_EQ(stream->StreamPosition(), 0);
}

TEST_F(VideoStreamPlayback, StopThenPlayStartsFromTheBeginning) {
  TVStream* stream = Playing(VideoFiles().Colors);
  for (int i = 0; i < 15; ++i) stream->UpdateFrame();
  EXPECT_EQ(BackPixel(0, 0), kGreen);
  stream->Stop();
  EXPECT_FALSE(stream->IsRunning());
  EXPECT_EQ(stream->StreamPosition(), 0);
  Backend().AdvanceClock(5000);
  EXPECT_EQ(stream->StreamPosition(), 0);
  stream->Play();
  stream->UpdateFrame();
  EXPECT_EQ(SampleStart(stream), 0);
  EXPECT_EQ(BackPixel(0, 0), kRed);
  EXPECT_EQ(ends_, 0);
}

TEST_F(VideoStreamPlayback, SeekToGoesToTheFrameOfThatTime) {
  TVStream* stream = Playing(VideoFiles().Colors);
  stream->SeekTo(kSecond + kSecond / 2);
  EXPECT_EQ(stream->StreamPosition(), kSecond + kSecond / 2);
  stream->UpdateFrame();
  EXPECT_EQ(BackPixel(0, 0), kGreen);
  stream->SeekTo(100 * kSecond);  // beyond the end: the end
  EXPECT_EQ(stream->StreamPosition(), stream->StreamDuration());
  stream->UpdateFrame();
  EXPECT_EQ(ends_, 1);
}

TEST_F(VideoStreamPlayback, SeekingALossyVideoDecodesFromTheKeyFrameBefore) {
  TVStream* stream = Playing(VideoFiles().Lossy);
  stream->SeekTo(27 * kSecond / 10);  // frame 27; key frames every 5 frames
  stream->UpdateFrame();
  const uint32_t pixel = BackPixel(30, 20);
  EXPECT_LT(pixel & 0xFFFF00, 0x202000u) << std::hex << pixel;  // blue, within the codec's error
  EXPECT_GT(pixel & 0xFF, 0xE0u) << std::hex << pixel;
  EXPECT_EQ(stream->StreamPosition(), 27 * kSecond / 10);
}

TEST_F(VideoStreamPlayback, PlayWithoutAnOpenStreamDoesNothing) {
  TVStream* stream = NewStream();
  stream->Play();
  EXPECT_FALSE(stream->IsRunning());
  stream->SetAutoPlay(false);
  stream->SetFilename(VideoFiles().Colors);
  stream->Play();  // the name alone opens nothing
  EXPECT_FALSE(stream->IsRunning());
}

}  // namespace
}  // namespace tarvel
