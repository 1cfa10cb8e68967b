// The play list over the MIDI list: names found without regard to case and stored as the
// list writes them, unknown names skipped, and loading from a text entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/midi_list.h"
#include "lists/text_list.h"
#include "music/midplay.h"
#include "music/play_thread.h"
#include "music/playlist.h"
#include "music/segment.h"
#include "music_fixture.h"
#include "platform/core/classes.h"
#include "smf.h"

namespace tarvel::test {
namespace {

// Loads play lists whose songs come from an in-memory MIDI list and checks which entries, segments
// and synthesizer songs result. SetUp fills the MIDI list with three one-note songs and makes it
// the play list's store, which LoadFromStrings and LoadFromItem rely on; LoadFromMIDList is given
// its list directly. Names then reads back the entries in play order. The player and both lists
// belong to owner_, so the base TearDown frees them together.
class MusicPlayListMID : public MusicTest {
 protected:
  void SetUp() override {
    MusicTest::SetUp();
    player_ = NewPlayer();
    list_ = player_->PlayList();
    midi_ = new TMIDList(owner_);
    texts_ = new TTextList(owner_);
    for (const char* name : {"Battle_Drums", "Quiet_Night", "Market"}) AddSong(name);
    list_->SetStoreList(midi_);
  }

  void AddSong(const std::string& name) {
    auto* entry = static_cast<TMIDCollectionItem*>(midi_->Items().Add());
    entry->SetName(name);
    // One note of 96 ticks, which 441 pulled frames play through.
    entry->MID()->SetBytes(QuickSong(1));
  }

  TTextCollectionItem* AddText(const std::string& name, const std::vector<std::string>& lines) {
    auto* entry = static_cast<TTextCollectionItem*>(texts_->Items().Add());
    entry->SetName(name);
    for (const std::string& line : lines) entry->Text()->Lines().Add(line);
    return entry;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < list_->Count(); ++i) names.push_back(list_->Items(i)->Name);
    return names;
  }

  TMIDPlay* player_ = nullptr;
  TMIDPlayList* list_ = nullptr;
  TMIDList* midi_ = nullptr;    // owned by owner_
  TTextList* texts_ = nullptr;  // owned by owner_
};

TEST_F(MusicPlayListMID, NamesMatchWithoutCaseAndAreStoredAsTheListWritesThem) {
  TStringList lines;
  // The entries follow the order of these lines, not of the MIDI list, where Battle_Drums comes
  // first. The unknown name and the blank line leave no gap, so five lines make three entries.
  for (const char* line : {"quiet_night", "NO_SUCH_SONG", "BATTLE_DRUMS", "", "market"}) lines.Add(line);
  list_->LoadFromStrings(&lines, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Quiet_Night", "Battle_Drums", "Market"}));
  ASSERT_NE(list_->CurrentItem(), nullptr);
  EXPECT_EQ(list_->CurrentItem()->Name, "Quiet_Night");
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_EQ(player_->PlayThread()->Mode(), pmPlayList);
}

TEST_F(MusicPlayListMID, SongsPlayTheMIDIListsBytes) {
  TStringList lines;
  lines.Add("Market");
  list_->LoadFromMIDList(&lines, midi_, true);
  TSegment* segment = list_->CurrentSegment();
  ASSERT_NE(segment, nullptr);
  // 96 ticks is the one-note song from AddSong, so the bytes did come from the MIDI list.
  EXPECT_EQ(segment->SegmentLength(), 96);
  ASSERT_TRUE(PullToEnd(segment));
  player_->CheckEnd();  // continuous: the one song again
  EXPECT_EQ(list_->CurrentItem()->Name, "Market");
  EXPECT_TRUE(segment->IsPlaying());
  EXPECT_EQ(segment->PlayPosition(), 0);
}

TEST_F(MusicPlayListMID, LoadFromItemTakesTheTextsLinesAsSongNames) {
  TTextCollectionItem* menu = AddText("PLY_MAINMENU", {"market", "battle_drums"});
  // The text entry is found in lower case although it was stored in upper case.
  list_->LoadFromItem(texts_->Items().Find("ply_mainmenu"), plMIDList, true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Market", "Battle_Drums"}));
  EXPECT_EQ(list_->CurrentItem()->Name, "Market");

  // No entry, or a source kind that is neither files nor the MIDI list: nothing changes.
  struct Case {
    const TTextCollectionItem* item;
    int kind;
  } unchanged[] = {{nullptr, plMIDList}, {nullptr, plFiles}, {menu, 2}, {menu, -1}, {menu, 99}};
  for (const Case& c : unchanged) {
    // Start is false on purpose: a load that went through would give the same names again but
    // leave nothing playing, so the current entry and IsPlaying are what reveal it.
    list_->LoadFromItem(c.item, c.kind, false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Market", "Battle_Drums"})) << c.kind;
    EXPECT_EQ(list_->CurrentItem()->Name, "Market");
    EXPECT_TRUE(player_->IsPlaying());
  }
}

TEST_F(MusicPlayListMID, ATextNamingNothingLoadsAnEmptyList) {
  // Two lines, one of them containing a space; neither is a name in the MIDI list.
  TTextCollectionItem* text = AddText("PLY_INGAME", {"nothing", "at all"});
  list_->LoadFromItem(text, plMIDList, true);
  EXPECT_EQ(list_->Count(), 0);
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_TRUE(player_->PlayThread()->Suspended());
}

TEST_F(MusicPlayListMID, LoadingAgainKeepsOnlyTheSongsTheEntriesUse) {
  // A play list loaded at every return to the menu and every new game, as the game does.
  TTextCollectionItem* menu = AddText("PLY_MAINMENU", {"market", "battle_drums"});
  TTextCollectionItem* game = AddText("PLY_INGAME", {"quiet_night"});
  ASSERT_NE(player_->Synth(), nullptr);
  // The loads alternate between two songs and one, so a segment that was kept would already show
  // at the second load, as 3 instead of 1.
  for (int cycle = 0; cycle < 50; ++cycle) {
    list_->LoadFromItem(menu, plMIDList, true);
    ASSERT_EQ(player_->SegList()->Count(), 2) << cycle;
    // The synthesizer's own song count must fall along with the segment list, or songs would pile
    // up there unseen. ASSERT stops at the first cycle that goes wrong.
    ASSERT_EQ(player_->Synth()->SongCount(), 2) << cycle;
    list_->LoadFromItem(game, plMIDList, true);
    ASSERT_EQ(player_->SegList()->Count(), 1) << cycle;
    ASSERT_EQ(player_->Synth()->SongCount(), 1) << cycle;
  }
  // The song of the last load still plays, and the player's own segments are untouched.
  EXPECT_EQ(list_->CurrentItem()->Name, "Quiet_Night");
  EXPECT_TRUE(player_->IsPlaying());
  EXPECT_EQ(player_->SegList()->Items(0), list_->CurrentSegment());

  TStringList none;
  // An empty list is a valid load that clears everything, current segment included.
  list_->LoadFromStrings(&none, true);
  EXPECT_EQ(player_->SegList()->Count(), 0);
  EXPECT_EQ(player_->Synth()->SongCount(), 0);
  EXPECT_EQ(player_->CurrentSegment(), nullptr);
  EXPECT_TRUE(player_->PlayThread()->Suspended());
}

TEST_F(MusicPlayListMID, SegmentsAddedBesideThePlayListStay) {
  // Added straight to the segment list, so no play list entry refers to it.
  TSegment* own = NewSegment(player_, QuickSong(1));
  TStringList lines;
  lines.Add("market");
  for (int i = 0; i < 5; ++i) list_->LoadFromMIDList(&lines, midi_, true);
  // The own segment plus the one from the latest load; without freeing, five loads would leave 6.
  EXPECT_EQ(player_->SegList()->Count(), 2);
  // It was added first, so index 0 shows that the reloads neither removed nor moved it.
  EXPECT_EQ(player_->SegList()->IndexOf(own), 0);
  EXPECT_TRUE(own->Loaded());
}

}  // namespace
}  // namespace tarvel::test
