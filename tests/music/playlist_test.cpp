// The play list over files: load order, shuffling, continuous play, skipped names, and the
// play thread's mode while a list song plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "draw/helpers.h"
#include "music/midplay.h"
#include "music/play_thread.h"
#include "music/playlist.h"
#include "music/seg_list.h"
#include "music/segment.h"
#include "music_fixture.h"
#include "platform/core/classes.h"
#include "smf.h"

namespace tarvel::test {
namespace {

// Plays lists of song files from a temporary folder and follows which entry sounds after each end.
// Song writes a file and returns its path, which is also the entry's name once loaded; Lines wraps
// such paths for LoadFromFiles. EndCurrent then pulls audio to the end of the current segment,
// calls CheckEnd and reports the next entry through Playing. The last test leaves CheckEnd out and
// lets the play thread ask for the change instead.
class MusicPlayList : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    char pattern[] = "/tmp/tarvel3-playlist-XXXXXX";
    // ASSERT_NE returns from SetUp on failure, so player_ and list_ stay null and the test body is
    // not run.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    player_ = NewPlayer();
    list_ = player_->PlayList();
  }
  void TearDown() override {
    // Frees the player before its song files and folder are deleted.
    MusicTest::TearDown();
    for (const std::string& file : files_) std::remove(file.c_str());
    std::remove(folder_.c_str());
  }

  // Writes a quick song of `notes` notes as folder/name and returns its path.
  std::string Song(const std::string& name, int notes = 1) {
    const std::string path = folder_ + "/" + name;
    std::vector<uint8_t> bytes = QuickSong(notes);
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    files_.push_back(path);
    return path;
  }

  // A list of lines that lives as long as the test.
  TStringList& Lines(const std::vector<std::string>& lines) {
    // The vector holds pointers, so a list keeps its address when a later call makes the vector
    // grow, and references returned earlier stay valid.
    auto& list = *line_lists_.emplace_back(std::make_unique<TStringList>());
    for (const std::string& line : lines) list.Add(line);
    return list;
  }

  // The name of the entry playing now, or "" when none.
  std::string Playing() const {
    TPListItem* item = list_->CurrentItem();
    // A current entry whose segment has stopped also counts as not playing and gives an empty
    // name.
    return item && item->Segment->IsPlaying() ? item->Name : std::string();
  }

  // Lets the current song end and the player handle it; returns the next entry playing.
  std::string EndCurrent() {
    // Taken before CheckEnd, which may move the player on to another segment.
    TSegment* segment = player_->CurrentSegment();
    EXPECT_NE(segment, nullptr);
    // The function returns a value, so ASSERT_NE cannot be used here; this return keeps a null
    // segment from reaching PullToEnd.
    if (!segment) return "";
    EXPECT_TRUE(PullToEnd(segment));
    // Handles the end on the test's own thread, so the next entry is known at once without waiting
    // for the play thread.
    player_->CheckEnd();
    return Playing();
  }

  std::string folder_;
  std::vector<std::string> files_;
  TMIDPlay* player_ = nullptr;
  TMIDPlayList* list_ = nullptr;
  std::vector<std::unique_ptr<TStringList>> line_lists_;
};

TEST_F(MusicPlayList, ConstructedContinuousAndEmpty) {
  EXPECT_TRUE(list_->Options().Contains(poContinuous));
  EXPECT_FALSE(list_->Options().Contains(poShuffle));
  EXPECT_EQ(list_->Count(), 0);
  EXPECT_EQ(list_->CurrentIndex(), -1);
  EXPECT_EQ(list_->StoreList(), nullptr);
}

TEST_F(MusicPlayList, PlaysInLoadOrderAndStartsOverWhenContinuous) {
  const std::string a = Song("a.mid"), b = Song("b.mid"), c = Song("c.mid");
  TStringList& lines = Lines({a, b, c});
  list_->LoadFromFiles(&lines, true);
  ASSERT_EQ(list_->Count(), 3);
  EXPECT_EQ(Playing(), a);
  EXPECT_EQ(player_->PlayThread()->Mode(), pmPlayList);
  EXPECT_EQ(EndCurrent(), b);
  EXPECT_EQ(EndCurrent(), c);
  EXPECT_EQ(EndCurrent(), a) << "continuous: a new cycle";
  EXPECT_EQ(EndCurrent(), b);
}

TEST_F(MusicPlayList, WithoutContinuousItStopsAfterTheLast) {
  list_->Options().Exclude(poContinuous);
  const std::string a = Song("a.mid"), b = Song("b.mid");
  TStringList& lines = Lines({a, b});
  list_->LoadFromFiles(&lines, true);
  EXPECT_EQ(EndCurrent(), b);
  // The empty name means that nothing plays after b; the list does not wrap round to a.
  EXPECT_EQ(EndCurrent(), "");
  EXPECT_EQ(list_->CurrentItem(), nullptr);
  EXPECT_EQ(list_->CurrentIndex(), -1);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_TRUE(player_->PlayThread()->Suspended());
  // Reset(true) starts it again from the first entry.
  list_->Reset(true);
  EXPECT_EQ(Playing(), a);
}

TEST_F(MusicPlayList, ShuffledContinuousPlaysEveryEntryOncePerCycle) {
  list_->Options().Include(poShuffle);
  std::vector<std::string> names;
  for (const char* n : {"a.mid", "b.mid", "c.mid", "d.mid", "e.mid"}) names.push_back(Song(n));
  TStringList& lines = Lines(names);
  // Fixed before loading, because a load with start set already picks the first shuffled song.
  RandSeed = 0;
  list_->LoadFromFiles(&lines, true);
  std::vector<std::string> order = {Playing()};
  // With the song already playing this gives 20 names, four cycles of five.
  for (int i = 1; i < 20; ++i) order.push_back(EndCurrent());
  for (int cycle = 0; cycle < 4; ++cycle) {
    // Takes names 0 to 4, 5 to 9 and so on. A set drops duplicates, so five different names with
    // no blank among them mean that each song played once in that cycle.
    std::set<std::string> seen(order.begin() + cycle * 5, order.begin() + cycle * 5 + 5);
    EXPECT_EQ(seen.size(), 5u) << "cycle " << cycle;
    EXPECT_EQ(seen.count(""), 0u);
  }
  // Not simply the load order (the generator's sequence is fixed, so this is deterministic).
  EXPECT_NE(std::vector<std::string>(order.begin(), order.begin() + 5), names);
}

TEST_F(MusicPlayList, LinesNamingNoFileAreSkipped) {
  const std::string a = Song("a.mid");
  // A blank line, a missing file and an unknown path with backslashes surround the one real song,
  // so skipping is tried before and after it.
  TStringList& lines = Lines({"", folder_ + "/missing.mid", a, "DATA\\NONE.MID"});
  list_->LoadFromFiles(&lines, true);
  ASSERT_EQ(list_->Count(), 1);
  EXPECT_EQ(list_->Items(0)->Name, a);
  EXPECT_EQ(Playing(), a);
}

TEST_F(MusicPlayList, ASongThatCannotBeLoadedMakesNoPlayListEntry) {
  // Kept so: an entry that can never play would stall the list at its turn.
  const std::string a = Song("a.mid");
  const std::string broken = folder_ + "/broken.mid";
  std::ofstream(broken) << "this is not music";
  const std::string empty = folder_ + "/empty.mid";
  // The braces matter: with parentheses this would declare a variable called empty instead of
  // creating the file.
  std::ofstream{empty};
  // These two files were not written by Song, so they must be listed here for TearDown to delete
  // them.
  files_.push_back(broken);
  files_.push_back(empty);
  // The broken file comes first, so the start must fall on a although it is the second line.
  TStringList& lines = Lines({broken, a, empty});
  list_->LoadFromFiles(&lines, true);
  ASSERT_EQ(list_->Count(), 1);
  EXPECT_EQ(list_->Items(0)->Name, a);
  EXPECT_EQ(Playing(), a);
}

TEST_F(MusicPlayList, ListWithNothingFoundPlaysNothing) {
  TStringList& lines = Lines({"nothing.mid", "nowhere.mid"});
  list_->LoadFromFiles(&lines, true);
  EXPECT_EQ(list_->Count(), 0);
  // Neither stepping on nor restarting may pick an entry when there is none.
  list_->Next();
  list_->Reset(true);
  EXPECT_EQ(list_->CurrentItem(), nullptr);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_TRUE(player_->PlayThread()->Suspended());
}

TEST_F(MusicPlayList, LoadingWithoutStartLeavesItIdle) {
  const std::string a = Song("a.mid"), b = Song("b.mid");
  TStringList& lines = Lines({a, b});
  list_->LoadFromFiles(&lines, false);
  EXPECT_EQ(list_->Count(), 2);
  EXPECT_EQ(list_->CurrentItem(), nullptr);
  EXPECT_FALSE(player_->IsPlaying());
  // The load left the entries ready, so Reset can start them without loading again.
  list_->Reset(true);
  EXPECT_EQ(Playing(), a);
}

TEST_F(MusicPlayList, LoadingAnewStopsTheOldSongsAndFreesTheirSegments) {
  // Eight notes are 768 ticks and no audio is pulled here, so the first song is still in mid-play
  // when the second list replaces it.
  const std::string a = Song("a.mid", 8), b = Song("b.mid");
  TStringList& first = Lines({a});
  list_->LoadFromFiles(&first, true);
  TSegment* old = list_->Items(0)->Segment;
  ASSERT_TRUE(old->IsPlaying());
  TStringList& second = Lines({b});
  // Start is false, so a play thread still running afterwards could only be serving the old song.
  // The pointer old is not used from here on, as its segment is freed by this load.
  list_->LoadFromFiles(&second, false);
  EXPECT_EQ(list_->Count(), 1);
  EXPECT_EQ(player_->SegList()->Count(), 1) << "only the segments the entries use stay";
  EXPECT_EQ(player_->SegList()->Items(0), list_->Items(0)->Segment);
  EXPECT_TRUE(player_->PlayThread()->Suspended());
}

TEST_F(MusicPlayList, NoLinesOrNoItemChangeNothing) {
  const std::string a = Song("a.mid");
  TStringList& lines = Lines({a});
  list_->LoadFromFiles(&lines, true);
  // A null list is ignored and the playing song goes on, unlike an empty list, which would replace
  // the entries.
  list_->LoadFromFiles(nullptr, true);
  list_->LoadFromStrings(&lines, true);  // no StoreList
  list_->LoadFromMIDList(nullptr, nullptr, true);
  list_->LoadFromItem(nullptr, plMIDList, true);
  list_->LoadFromItem(nullptr, plFiles, true);
  // Start was true in all five calls, so one remaining entry that still plays shows that none of
  // them took effect.
  ASSERT_EQ(list_->Count(), 1);
  EXPECT_EQ(Playing(), a);
}

TEST_F(MusicPlayList, PlayListSongsAreAdvancedByThePlayThread) {
  const std::string a = Song("a.mid"), b = Song("b.mid");
  TStringList& lines = Lines({a, b});
  list_->LoadFromFiles(&lines, true);
  // Brings the first song to its end without calling CheckEnd, which is left to the play thread.
  ASSERT_TRUE(PullToEnd(player_->CurrentSegment()));
  // The thread's request runs on this thread inside PumpUntil, which allows ten seconds. No audio
  // is pulled meanwhile, so b stays at its beginning and cannot end before it is seen.
  ASSERT_TRUE(PumpUntil([&] { return Playing() == b; }));
}

}  // namespace
}  // namespace tarvel::test
