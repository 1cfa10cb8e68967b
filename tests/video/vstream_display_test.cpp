// What a video does when its display is made anew.
#include <gtest/gtest.h>

#include "platform/gfx/surface.h"
#include "video_fixture.h"

namespace tarvel {
namespace {

using VideoStreamDisplay = VideoTest;

TEST_F(VideoStreamDisplay, ARunningVideoContinuesAtTheSameTime) {
  // The first pass keeps the colour depth and the second changes it from 32 to 16 bits.
  for (int bits : {32, 16}) {
    TVStream* stream = NewStream();
    stream->OpenAndPlay(VideoFiles().Colors);
    for (int i = 0; i < 15; ++i) stream->UpdateFrame();
    const int64_t position = stream->StreamPosition();
    // Fifteen updates show frames 0 to 14, and the position is the start of the last one, 1.4 s.
    ASSERT_EQ(position, 14 * kSecond / 10);
    InitDisplay(bits);
    EXPECT_TRUE(stream->IsRunning()) << bits;
    EXPECT_EQ(stream->StreamPosition(), position) << bits;
    ASSERT_NE(stream->FrameSurface(), nullptr) << bits;
    EXPECT_EQ(stream->FrameSurface()->BitCount(), bits);
    // This update draws frame 14 again instead of moving on. InitDisplay had filled the back
    // surface with the background, so green (14 / 10 = 1, the second colour) proves a fresh
    // drawing.
    stream->UpdateFrame();
    EXPECT_EQ(BackPixel(0, 0), kGreen) << bits;
    EXPECT_EQ(stream->StreamPosition(), position) << bits;
    // Freed here so that the stream of the next pass has the display to itself.
    Free(stream);
  }
}

TEST_F(VideoStreamDisplay, AStoppedVideoStaysStopped) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  for (int i = 0; i < 15; ++i) stream->UpdateFrame();
  stream->Stop();
  InitDisplay(16);
  EXPECT_FALSE(stream->IsRunning());
  EXPECT_TRUE(stream->IsOpen());
  EXPECT_EQ(stream->StreamPosition(), 0);
  EXPECT_EQ(stream->FrameSurface(), nullptr);  // it went with the old display
  // Played again, it draws on the new display from its beginning.
  stream->Play();
  stream->UpdateFrame();
  EXPECT_EQ(BackPixel(0, 0), kRed);
  // The far corner of a 400 x 300 area is red too, so the 64 x 48 picture is stretched over it.
  EXPECT_EQ(BackPixel(399, 299), kRed);
}

TEST_F(VideoStreamDisplay, AFinalisedDisplayIsNotDrawnOn) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  stream->UpdateFrame();
  // Counted after one normal update, so that any later present shows up as a difference.
  const int presents = Backend().PresentCount();
  draw_->Finalize();
  EXPECT_EQ(stream->FrameSurface(), nullptr);
  EXPECT_NO_THROW(stream->UpdateFrame());
  EXPECT_EQ(Backend().PresentCount(), presents);
  // Losing the display does not stop the video; the update just presents nothing.
  EXPECT_TRUE(stream->IsRunning());
}

}  // namespace
}  // namespace tarvel
