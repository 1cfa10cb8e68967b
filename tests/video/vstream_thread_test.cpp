// The stream thread: it has the main thread poll while the video runs, rests while it is
// stopped, and ends cleanly when the stream is replaced or goes away, also from within a
// poll it asked for.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/thread.h"
#include "video/vstream_thread.h"
#include "video_fixture.h"

namespace tarvel {
namespace {

class VideoStreamThread : public VideoTest {
 protected:
  // Serves the workers' calls until done() holds; false when it did not within the guard
  // time (a hang, not a pace: nothing here waits on the real clock otherwise).
  bool ServeUntil(const std::function<bool()>& done) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > guard) return false;
      if (!CheckSynchronize()) std::this_thread::yield();
    }
    return true;
  }
  // Serves whatever calls arrive during a number of passes.
  void Serve(int passes) {
    for (int i = 0; i < passes; ++i) {
      if (!CheckSynchronize()) std::this_thread::yield();
    }
  }
  int Presents() { return Backend().PresentCount(); }
};

TEST_F(VideoStreamThread, PollsThroughTheMainThreadWhileRunning) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  EXPECT_FALSE(stream->StreamThread()->Suspended());
  const int before = Presents();
  ASSERT_TRUE(ServeUntil([&] { return Presents() >= before + 12; }));
  EXPECT_GE(stream->StreamPosition(), 11 * kSecond / 10);
  EXPECT_EQ(BackPixel(0, 0), kGreen);
}

TEST_F(VideoStreamThread, AStoppedStreamsThreadRests) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  const int before = Presents();
  ASSERT_TRUE(ServeUntil([&] { return Presents() >= before + 3; }));
  stream->Stop();
  EXPECT_TRUE(stream->StreamThread()->Suspended());
  const int stopped = Presents();
  Serve(2000);
  EXPECT_LE(Presents(), stopped + 1);  // at most a poll that was asked for already
  EXPECT_EQ(stream->StreamPosition(), 0);
  stream->Play();
  ASSERT_TRUE(ServeUntil([&] { return Presents() >= stopped + 5; }));
}

TEST_F(VideoStreamThread, ALoopingVideoKeepsPollingAcrossItsEnd) {
  TVStream* stream = NewStream();
  int ends = 0;
  stream->OnStreamEnd = [&](TObject*) { ++ends; };
  stream->OpenAndPlay(VideoFiles().Keyed);  // one second
  ASSERT_TRUE(ServeUntil([&] { return ends >= 2; }));
  EXPECT_TRUE(stream->IsRunning());
}

TEST_F(VideoStreamThread, DestroyingTheStreamEndsItsThread) {
  for (int round = 0; round < 5; ++round) {
    TVStream* stream = NewStream();
    stream->OpenAndPlay(VideoFiles().Colors);
    Serve(round * 3);  // destroyed at different moments of the worker's loop
    Free(stream);
    const int after = Presents();
    Serve(200);
    EXPECT_EQ(Presents(), after) << round;  // no poll reaches the stream that is gone
  }
}

TEST_F(VideoStreamThread, FreedByItsOwnEndHandler) {
  TVStream* stream = NewStream();
  stream->SetLoop(false);
  stream->OnStreamEnd = [&](TObject* sender) {
    EXPECT_EQ(sender, stream);
    Free(stream);
    stream = nullptr;
  };
  stream->OpenAndPlay(VideoFiles().Keyed);
  ASSERT_TRUE(ServeUntil([&] { return stream == nullptr; }));
  const int after = Presents();
  Serve(200);
  EXPECT_EQ(Presents(), after);
}

TEST_F(VideoStreamThread, ReplacedByItsOwnEndHandler) {
  TVStream* stream = NewStream();
  int ends = 0;
  stream->OnStreamEnd = [&](TObject*) {
    if (++ends == 1) stream->OpenAndPlay(VideoFiles().Colors);
  };
  stream->OpenAndPlay(VideoFiles().Keyed);
  ASSERT_TRUE(ServeUntil([&] { return ends == 1; }));
  EXPECT_FALSE(stream->StreamThread()->Suspended());
  ASSERT_TRUE(ServeUntil([&] { return BackPixel(0, 0) == kGreen; }));
  EXPECT_EQ(stream->StreamThread()->Stream(), stream);
}

TEST_F(VideoStreamThread, ADisplayRemadeWhileRunningGetsANewThread) {
  TVStream* stream = NewStream();
  stream->OpenAndPlay(VideoFiles().Colors);
  const int before = Presents();
  ASSERT_TRUE(ServeUntil([&] { return Presents() >= before + 3; }));
  InitDisplay(16);
  EXPECT_TRUE(stream->IsRunning());
  const int remade = Presents();
  ASSERT_TRUE(ServeUntil([&] { return Presents() >= remade + 3; }));
  EXPECT_EQ(stream->FrameSurface()->BitCount(), 16);
}

}  // namespace
}  // namespace tarvel
