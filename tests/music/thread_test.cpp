// The play thread: it has the main thread run CheckEnd while a segment plays, pauses when
// segments stop, and ends cleanly with its player.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "music/midplay.h"
#include "music/play_thread.h"
#include "music/segment.h"
#include "music_fixture.h"
#include "platform/core/thread.h"
#include "smf.h"

namespace tarvel::test {
namespace {

using MusicThread = MusicTest;

TEST_F(MusicThread, PollsInTheMainThreadUntilTheSegmentEnds) {
  TMIDPlay* player = NewPlayer();
  int ends = 0;
  bool onMainThread = true;
  player->EndOfMIDI = [&](TObject*, TSegment*) {
    onMainThread = onMainThread && IsMainThread();
    ++ends;
  };
  TSegment* segment = NewSegment(player, QuickSong(2), true);
  TPlayThread* thread = player->PlayThread();
  ASSERT_TRUE(PumpUntil([&] { return thread->Polls() >= 3; }));
  EXPECT_EQ(ends, 0);

  ASSERT_TRUE(PullToEnd(segment));
  ASSERT_TRUE(PumpUntil([&] { return ends > 0; }));
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(thread->Suspended());
  const uint64_t polls = thread->Polls();
  for (int i = 0; i < 200; ++i) {
    CheckSynchronize();
    std::this_thread::yield();
  }
  EXPECT_EQ(thread->Polls(), polls) << "a suspended thread asks for nothing";
  EXPECT_EQ(ends, 1);

  // A new start resumes it.
  segment->Play();
  EXPECT_FALSE(thread->Suspended());
  ASSERT_TRUE(PumpUntil([&] { return thread->Polls() > polls; }));
}

TEST_F(MusicThread, AStopBetweenRequestAndTurnKeepsCheckEndAway) {
  TMIDPlay* player = NewPlayer();
  int ends = 0;
  player->EndOfMIDI = [&](TObject*, TSegment*) { ++ends; };
  TSegment* segment = NewSegment(player, QuickSong(0), true);  // ended at once
  // The request may already wait; the stop comes first in the main thread.
  segment->Stop();
  for (int i = 0; i < 200; ++i) {
    CheckSynchronize();
    std::this_thread::yield();
  }
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(player->PlayThread()->Polls(), 0u);
}

TEST_F(MusicThread, DestroyingThePlayerEndsItsThreadCleanly) {
  for (int round = 0; round < 5; ++round) {
    TMIDPlay* player = NewPlayer();
    NewSegment(player, QuickSong(50), true);
    TPlayThread* thread = player->PlayThread();
    ASSERT_TRUE(PumpUntil([&] { return thread->Polls() >= 2; }));
    // The thread is most likely waiting for its next CheckEnd now.
    Free(player);
    for (int i = 0; i < 50; ++i) {
      EXPECT_FALSE(CheckSynchronize()) << "nothing of the destroyed player may run";
      std::this_thread::yield();
    }
  }
}

TEST_F(MusicThread, APlayerThatNeverPlayedGoesWithoutItsThreadStarting) {
  TMIDPlay* player = NewPlayer();
  EXPECT_TRUE(player->PlayThread()->Suspended());
  Free(player);
  EXPECT_FALSE(CheckSynchronize());
}

}  // namespace
}  // namespace tarvel::test
