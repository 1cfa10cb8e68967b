/*
 * Turns lines of text into playable entries and steps through them. Loading replaces the old
 * entries, then Reset rewinds and Next picks an entry and has PlayCurrent start it. From there the
 * play thread's poll drives the list: the player's CheckEnd calls Next when the current segment
 * has ended. The Played flags, not the index alone, decide what is left in a round.
 */
#include "music/playlist.h"

#include <vector>

#include "draw/helpers.h"
#include "music/list_access.h"
#include "music/midplay.h"
#include "music/music_platform.h"
#include "music/play_thread.h"
#include "music/seg_list.h"
#include "music/segment.h"

namespace tarvel {

// The segment must outlive its entry, as it is stopped here.
TPListItem::~TPListItem() {
  if (Segment) Segment->Stop();
}

TMIDPlayList::TMIDPlayList(TMIDPlay* player) : player_(player) {}

// Clear reaches into the player's segment list, so the player destroys this list before that one.
TMIDPlayList::~TMIDPlayList() { Clear(); }

void TMIDPlayList::LoadFromItem(const TTextCollectionItem* item, int sourceKind, bool start) {
  if (item == nullptr) return;
  if (sourceKind == plFiles) {
    LoadFromFiles(TextLines(item), start);
  } else if (sourceKind == plMIDList) {
    LoadFromStrings(TextLines(item), start);
  }
}

void TMIDPlayList::LoadFromStrings(const TStringList* lines, bool start) {
  LoadFromMIDList(lines, store_list_, start);
}

void TMIDPlayList::LoadFromMIDList(const TStringList* lines, const TMIDList* list, bool start) {
  // Without lines or a song list the present entries stay and go on playing.
  if (lines == nullptr || list == nullptr) return;
  Clear();
  for (int i = 0; i < lines->Count(); ++i) {
    TMIDSong song;
    if (!FindMIDSong(list, lines->Strings(i), song)) continue;
    auto* segment = new TSegment(player_);
    segment->LoadFromMemory(song.Data, song.Size, false);
    Append(song.Name, segment);
  }
  if (start) Reset(true);
}

void TMIDPlayList::LoadFromFiles(const TStringList* lines, bool start) {
  if (lines == nullptr) return;
  Clear();
  for (int i = 0; i < lines->Count(); ++i) {
    const std::string& line = lines->Strings(i);
    std::string path;
    if (MusicFileExists(line)) {
      path = line;
    } else if (MusicFileExists(ExeDir() + line)) {
      path = ExeDir() + line;
    } else {
      continue;
    }
    auto* segment = new TSegment(player_);
    segment->LoadFromFile(path, false);
    Append(path, segment);
  }
  if (start) Reset(true);
}

void TMIDPlayList::Next() {
  // Marked before AllPlayed is asked, so that the entry just finished counts as done.
  if (current_item_) current_item_->Played = true;
  if (entries_.Count() == 0) {
    Reset(false);  // nothing to play: a restart would come straight back here
    return;
  }
  if (AllPlayed()) {
    Reset(options_.Contains(poContinuous));
    return;
  }
  // AllPlayed was false, so a shuffle that keeps drawing played entries finds an open one in the
  // end. In order, the index goes from -1 after a Reset to 0, then 1, and passes over played
  // entries.
  for (;;) {
    if (options_.Contains(poShuffle)) {
      current_index_ = RandomBelow(entries_.Count());
    } else {
      ++current_index_;
    }
    if (current_index_ > entries_.Count() - 1) {
      Reset(options_.Contains(poContinuous));
      return;
    }
    TPListItem* item = Items(current_index_);
    if (item->Played) continue;
    if (current_segment_) current_segment_->Stop();
    current_segment_ = item->Segment;
    current_item_ = item;
    PlayCurrent();
    return;
  }
}

void TMIDPlayList::Reset(bool restart) {
  if (current_segment_) current_segment_->Stop();
  current_item_ = nullptr;
  for (int i = 0; i < entries_.Count(); ++i) Items(i)->Played = false;
  current_index_ = -1;
  // Next and Reset call each other, but not endlessly: the flags are clear now, so Next finds an
  // entry to play, or none at all and calls Reset(false).
  if (restart) Next();
}

void TMIDPlayList::PlayCurrent() {
  if (current_segment_ == nullptr) return;
  current_segment_->Play();
  // In this mode CheckEnd answers the end of the segment with Next instead of just stopping it.
  if (player_ && player_->PlayThread()) player_->PlayThread()->SetMode(pmPlayList);
}

void TMIDPlayList::Clear() {
  current_item_ = nullptr;
  current_segment_ = nullptr;
  current_index_ = -1;
  // The segments go with their entries: a list loaded at every return to the menu would
  // otherwise keep every song it ever loaded, on the synthesizer too.
  std::vector<TSegment*> segments;
  // Collected first, because the entries hold the pointers and are gone before the segments are
  // freed.
  for (int i = 0; i < entries_.Count(); ++i) segments.push_back(Items(i)->Segment);
  entries_.Clear();  // each entry stops its segment
  TSegList* owner = player_ ? player_->SegList() : nullptr;
  for (TSegment* segment : segments) {
    if (owner != nullptr && owner->Remove(segment) >= 0) {
      // An owning list is left to destroy what it removes; a second Free would hit a dead segment.
      if (!owner->OwnsObjects()) Free(segment);
    }
  }
}

void TMIDPlayList::Append(const std::string& name, TSegment* segment) {
  // Append takes the segment over: it is either listed or freed here, so callers must not touch it
  // afterwards.
  if (!segment->Loaded() || player_ == nullptr || player_->SegList() == nullptr) {
    Free(segment);
    return;
  }
  // The player's list holds the segment while an entry of this list uses it; Clear takes it
  // out again.
  player_->SegList()->Add(segment);
  entries_.Add(new TPListItem(name, segment));
}

bool TMIDPlayList::AllPlayed() const {
  for (int i = 0; i < entries_.Count(); ++i) {
    if (!Items(i)->Played) return false;
  }
  return true;
}

}  // namespace tarvel
