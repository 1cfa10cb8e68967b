// The music player: its own song, segments, the end of a segment found by CheckEnd, and
// rebuilding the synthesizer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "music/midplay.h"
#include "music/play_thread.h"
#include "music/seg_list.h"
#include "music/segment.h"
#include "music_fixture.h"
#include "platform/media/sound.h"
#include "smf.h"

namespace tarvel::test {
namespace {

// Drives a real player against the headless backend and checks its state after each step of a
// song's life. A test loads a song either from a temporary file through WriteFile and SetFileName,
// or from bytes through NewSegment, then moves time on by pulling frames or by advancing the
// backend's clock. Position follows that time, and the tests call CheckEnd themselves instead of
// pumping the play thread's requests, so the moment an end is handled is fixed. CountEnds has to
// be installed before that call for ends_ and last_ended_ to record it.
class MusicPlayer : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tarvel3-music-XXXXXX";
    // A failure here skips the test body but TearDown still runs, then with no files and an empty
    // folder name.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    // The base goes first: it frees the owner and with it the players, so the song files are
    // deleted after their users are gone.
    MusicTest::TearDown();
    for (const std::string& file : files_) std::remove(file.c_str());
    // A directory can be removed only when empty, hence the files before it.
    std::remove(folder_.c_str());
  }

  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder_ + "/" + name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller hands the path to the player.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    files_.push_back(path);
    return path;
  }

  // Counts EndOfMIDI calls and remembers the segment told.
  void CountEnds(TMIDPlay* player) {
    // The handler keeps raw pointers to the fixture and the player. Both outlive its use, because
    // the player is freed in TearDown while the fixture still exists.
    player->EndOfMIDI = [this, player](TObject* sender, TSegment* segment) {
      EXPECT_EQ(sender, player);
      last_ended_ = segment;
      ++ends_;
    };
  }

  std::string folder_;
  // Paths to delete in TearDown; a file left out would also keep the folder from being removed.
  std::vector<std::string> files_;
  int ends_ = 0;
  TSegment* last_ended_ = nullptr;
};

TEST_F(MusicPlayer, ConstructedWithItsDefaultsAndNothingOfTheSynthesizer) {
  TMIDPlay* player = NewPlayer(false);
  EXPECT_TRUE(player->Options().Contains(moAutoInit));
  EXPECT_TRUE(player->Options().Contains(moAutoPlay));
  EXPECT_FALSE(player->Options().Contains(moUseDXSound));
  EXPECT_FALSE(player->Options().Contains(moLoop));
  EXPECT_FALSE(player->Initialized());
  EXPECT_EQ(player->Synth(), nullptr);
  ASSERT_NE(player->PlayList(), nullptr);
  ASSERT_NE(player->PlayThread(), nullptr);
  EXPECT_TRUE(player->PlayThread()->Suspended());
  EXPECT_TRUE(player->SegList()->OwnsObjects());
  EXPECT_EQ(player->Port()->Number(), 1);
  EXPECT_EQ(player->Port()->PortRef(), nullptr);
  // Without a synthesizer nothing loads.
  std::vector<uint8_t> song = QuickSong();
  // Asks for immediate play, so the null current segment below shows that a failed load does not
  // become current either.
  TSegment* segment = NewSegment(player, song, true);
  EXPECT_FALSE(segment->Loaded());
  EXPECT_EQ(player->CurrentSegment(), nullptr);
}

TEST_F(MusicPlayer, StopCurrentWithNothingStartedDoesNothing) {
  TMIDPlay* player = NewPlayer();
  EXPECT_TRUE(player->Initialized());
  player->StopCurrent();
  player->CheckEnd();
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->CurrentSegment(), nullptr);
}

TEST_F(MusicPlayer, OwnSongPlaysIsHeardAndItsEndIsHandledOnce) {
  TMIDPlay* player = NewPlayer();
  // With no sound component and a device available, the player feeds the backend directly, so Pull
  // is what moves the song on.
  ASSERT_EQ(player->Output().Route(), TMusicRoute::mrBackend);
  CountEnds(player);
  SongSpec spec;
  spec.notes = 2;
  // Slower than QuickSong: the 192 ticks last 0.2 s, or 8820 frames, which leaves room to look at
  // the song midway.
  spec.usPerQuarter = 100000;  // 96 ticks in a tenth of a second
  player->SetFileName(WriteFile("own.mid", MakeSong(spec)));
  ASSERT_TRUE(player->OwnSegment()->Loaded());
  EXPECT_EQ(player->CurrentSegment(), player->OwnSegment());
  EXPECT_EQ(player->PlayThread()->Mode(), pmOwnSong);
  EXPECT_FALSE(player->PlayThread()->Suspended());
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(player->OwnSegment()->SegmentLength(), 192);

  // 2205 frames are 50 ms, about 48 of the 192 ticks, so the CheckEnd below falls well before the
  // end.
  std::vector<int16_t> heard = Pull(2205);
  // Without the sound font loudness is not checked, but the position and end checks still apply.
  if (SoundFontInstalled()) {
    EXPECT_GT(Peak(heard), 300);
  }
  player->CheckEnd();
  EXPECT_EQ(ends_, 0) << "not at its end yet";

  ASSERT_TRUE(PullToEnd(player->OwnSegment()));
  player->CheckEnd();
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(last_ended_, player->OwnSegment());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->PlayThread()->Suspended());
  // Polled again (a request that was already on its way), the stopped song is not at an end.
  Pull(4410);
  player->CheckEnd();
  EXPECT_EQ(ends_, 1);
}

TEST_F(MusicPlayer, LoopRestartsTheOwnSongAndToldAtEveryEnd) {
  TMIDPlay* player = NewPlayer();
  // Set before the song is loaded, since loading starts it at once under the default moAutoPlay.
  player->Options().Include(moLoop);
  CountEnds(player);
  player->SetFileName(WriteFile("loop.mid", QuickSong(2)));
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(PullToEnd(player->OwnSegment())) << round;
    player->CheckEnd();
    EXPECT_EQ(ends_, round);
    EXPECT_TRUE(player->IsPlaying()) << "it starts again";
    EXPECT_EQ(player->OwnSegment()->PlayPosition(), 0) << "from its beginning";
    EXPECT_FALSE(player->PlayThread()->Suspended());
    // The restart put the position back to 0, so a second poll finds no end and the count must
    // stay at round.
    player->CheckEnd();
    EXPECT_EQ(ends_, round) << "one end, one call";
  }
}

TEST_F(MusicPlayer, SegmentOfLengthZeroEndsAtTheFirstPoll) {
  TMIDPlay* player = NewPlayer();
  CountEnds(player);
  // No notes give 0 * 96 = 0 ticks, so the song is at its end without a single frame pulled.
  TSegment* segment = NewSegment(player, QuickSong(0), true);
  ASSERT_TRUE(segment->Loaded());
  EXPECT_EQ(segment->SegmentLength(), 0);
  EXPECT_EQ(player->CurrentSegment(), segment);
  EXPECT_EQ(player->PlayThread()->Mode(), pmSegment);
  player->CheckEnd();
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(last_ended_, segment);
  EXPECT_TRUE(player->PlayThread()->Suspended()) << "mode 2 stops the segment";
}

TEST_F(MusicPlayer, StopThenPlayStartsFromTheBeginning) {
  TMIDPlay* player = NewPlayer();
  TSegment* segment = NewSegment(player, QuickSong(8), true);
  // 1764 frames are 40 ms, four quarters of 10 ms, hence 4 * 96 = 384 ticks. The check for more
  // than 300 leaves slack for block rounding.
  Pull(1764);  // 384 of its 768 ticks
  const int halfway = segment->PlayPosition();
  EXPECT_GT(halfway, 300);
  segment->Stop();
  EXPECT_FALSE(segment->IsPlaying());
  EXPECT_TRUE(player->PlayThread()->Suspended());
  segment->Play();
  EXPECT_EQ(segment->PlayPosition(), 0);
  EXPECT_FALSE(player->PlayThread()->Suspended());
  Pull(441);
  EXPECT_LT(segment->PlayPosition(), halfway);
  // 441 frames are one quarter, 96 ticks. Had Play resumed at the old place, the position would be
  // near 480.
  EXPECT_NEAR(segment->PlayPosition(), 96, 25);
}

TEST_F(MusicPlayer, InitMusicAgainStopsAndRebuilds) {
  TMIDPlay* player = NewPlayer();
  TSegment* segment = NewSegment(player, QuickSong(8), true);
  Pull(441);
  ASSERT_TRUE(player->IsPlaying());
  // Kept as a bare address for comparison and not dereferenced after InitMusic, which replaces the
  // synthesizer.
  const TMidiSynth* before = player->Synth().get();
  player->InitMusic();
  EXPECT_TRUE(player->Initialized());
  EXPECT_NE(player->Synth().get(), before);
  EXPECT_FALSE(segment->IsPlaying());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->PlayThread()->Suspended());
  // The segment still plays on the new synthesizer, from its beginning.
  segment->Play();
  EXPECT_TRUE(segment->IsPlaying());
  EXPECT_EQ(segment->PlayPosition(), 0);
  Pull(441);
  EXPECT_NEAR(segment->PlayPosition(), 96, 25);
}

TEST_F(MusicPlayer, ImagesItCannotReadStayUnloaded) {
  TMIDPlay* player = NewPlayer();
  // 64 equal bytes lack the MThd header that a Standard MIDI File starts with.
  std::vector<uint8_t> junk(64, 0x42);
  TSegment* segment = NewSegment(player, junk, true);
  EXPECT_FALSE(segment->Loaded());
  EXPECT_EQ(segment->SegmentLength(), 0);
  EXPECT_EQ(player->CurrentSegment(), nullptr);
  EXPECT_TRUE(player->PlayThread()->Suspended());

  // Loading a broken image over a good one leaves the segment unloaded, not half loaded.
  TSegment* good = NewSegment(player, QuickSong(2), false);
  // Guards the point of the next step: the segment must hold a good song before the junk is loaded
  // over it.
  ASSERT_TRUE(good->Loaded());
  good->LoadFromMemory(junk.data(), junk.size(), true);
  EXPECT_FALSE(good->Loaded());
  good->LoadFromFile(folder_ + "/missing.mid", true);
  EXPECT_FALSE(good->Loaded());
}

TEST_F(MusicPlayer, MissingOwnSongPlaysNothingAndStartsNoPolling) {
  TMIDPlay* player = NewPlayer();
  // SetFileName would normally play at once, so a stopped player and a suspended thread show that
  // the failed load was noticed.
  player->SetFileName("NO\\SUCH\\SONG.MID");
  EXPECT_FALSE(player->OwnSegment()->Loaded());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_TRUE(player->PlayThread()->Suspended());
}

TEST_F(MusicPlayer, ANewFileNameReplacesTheOwnSong) {
  TMIDPlay* player = NewPlayer();
  player->SetFileName(WriteFile("first.mid", QuickSong(2)));
  EXPECT_EQ(player->OwnSegment()->SegmentLength(), 192);
  // Loaded while the first song is still playing. The length goes from 2 * 96 = 192 to 5 * 96 =
  // 480, which tells the two songs apart.
  player->SetFileName(WriteFile("second.mid", QuickSong(5)));
  EXPECT_EQ(player->OwnSegment()->SegmentLength(), 480);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(MusicPlayer, LoadedInitialisesAndPlaysUnlessItWaitsForTheSoundComponent) {
  TMIDPlay* player = NewPlayer(false);
  player->Loaded();
  EXPECT_TRUE(player->Initialized());

  TMIDPlay* waiting = NewPlayer(false);
  // moAutoInit is still set by default; moUseDXSound is what holds Loaded back from initialising.
  waiting->Options().Include(moUseDXSound);
  waiting->Loaded();
  EXPECT_FALSE(waiting->Initialized());
}

TEST_F(MusicPlayer, WithoutADeviceTheClockAdvancesTheSilentSong) {
  // Taken away before NewPlayer, so that InitMusic already runs without a device.
  backend_->SetAudioAvailable(false);
  TMIDPlay* player = NewPlayer();
  ASSERT_TRUE(player->Initialized());
  EXPECT_EQ(player->Output().Route(), TMusicRoute::mrClock);
  EXPECT_FALSE(player->Output().Audible());
  CountEnds(player);
  SongSpec spec;  // 384 ticks, two seconds
  TSegment* segment = NewSegment(player, MakeSong(spec), true);
  EXPECT_EQ(segment->PlayPosition(), 0);
  backend_->AdvanceClock(1000);
  // Half of the two seconds gives half of the 384 ticks; the tolerance is 3 ticks.
  EXPECT_NEAR(segment->PlayPosition(), 192, 3);
  player->CheckEnd();
  EXPECT_EQ(ends_, 0);
  // Brings the total to 2100 ms, 100 ms beyond the song's end.
  backend_->AdvanceClock(1100);
  player->CheckEnd();
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(MusicPlayer, SoundComponentOfTheOwnerMixesTheMusic) {
  // Created under the same owner and initialised before the player; the player is never told of it
  // by SetDXSound, yet takes the mrSound route.
  auto* sound = new TDXSound(owner_);
  sound->Initialize();
  ASSERT_TRUE(sound->HasDevice());
  TMIDPlay* player = NewPlayer();
  EXPECT_EQ(player->Output().Route(), TMusicRoute::mrSound);
  EXPECT_EQ(sound->SourceCount(), 1);
  TSegment* segment = NewSegment(player, QuickSong(8), true);
  std::vector<int16_t> mixed = Pull(441);  // the device pulls the sound component's mixer
  EXPECT_NEAR(segment->PlayPosition(), 96, 25);
  if (SoundFontInstalled()) {
    EXPECT_GT(Peak(mixed), 300);
  }
  // Freed by hand ahead of the owner, so the source count can be read while the sound component is
  // still alive.
  Free(player);
  EXPECT_EQ(sound->SourceCount(), 0) << "the player removes its source when it goes";
}

TEST_F(MusicPlayer, UseDXSoundWaitsForTheSoundComponentsInitialisation) {
  auto* sound = new TDXSound(owner_);
  TMIDPlay* player = NewPlayer(false);
  player->Options().Include(moUseDXSound);
  player->SetDXSound(sound);
  EXPECT_FALSE(player->Initialized());
  // Initialising the component is what initialises the waiting player; SetDXSound alone did not.
  sound->Initialize();
  EXPECT_TRUE(player->Initialized());
  EXPECT_EQ(player->Output().Sound(), sound);
  // The component going away leaves the player working, driven by the clock.
  Free(sound);
  EXPECT_EQ(player->DXSound(), nullptr);
  EXPECT_EQ(player->Output().Route(), TMusicRoute::mrClock);
  TSegment* segment = NewSegment(player, QuickSong(2), true);
  // The 192 ticks need 20 ms, so 50 ms of clock time carries the song to its length.
  backend_->AdvanceClock(50);
  EXPECT_GE(segment->PlayPosition(), 192);
}

}  // namespace
}  // namespace tarvel::test
