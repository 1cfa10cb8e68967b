// The play list: turns a list of song names into segments of the music player and plays
// them one after another, in load order or shuffled, once or over and over.
#pragma once

#include <string>

#include "music/option_set.h"
#include "platform/core/classes.h"
#include "platform/core/component.h"

namespace tarvel {

class TMIDPlay;
class TMIDList;
class TSegment;
class TTextCollectionItem;

enum TPLOptFlags : unsigned { poShuffle, poContinuous };
using TPLOptions = TOptionSet<TPLOptFlags>;

// Where LoadFromItem takes its songs from.
enum : int { plFiles = 0, plMIDList = 1 };

// One song of a play list. Destroying it stops its segment.
class TPListItem : public TObject {
 public:
  TPListItem(const std::string& name, TSegment* segment) : Name(name), Segment(segment) {}
  ~TPListItem() override;

  bool Played = false;
  std::string Name;             // the MIDI list entry's name, or the file's path
  TSegment* Segment = nullptr;  // not owned: it belongs to the player's segment list
};

class TMIDPlayList : public TPersistent {
 public:
  explicit TMIDPlayList(TMIDPlay* player);  // player: not owned
  ~TMIDPlayList() override;

  // The MIDI list song names are looked up in (not owned).
  TMIDList* StoreList() const { return store_list_; }
  void SetStoreList(TMIDList* list) { store_list_ = list; }
  TPLOptions& Options() { return options_; }
  const TPLOptions& Options() const { return options_; }

  // Without an entry nothing happens. Source kind plFiles: LoadFromFiles of the entry's
  // lines; plMIDList: LoadFromStrings; any other kind: nothing.
  void LoadFromItem(const TTextCollectionItem* item, int sourceKind, bool start);
  // LoadFromMIDList with StoreList.
  void LoadFromStrings(const TStringList* lines, bool start);
  // Replaces the entries by the songs the lines name in list (lines without an entry are
  // skipped); with start, Reset(true). Nothing without lines or list.
  void LoadFromMIDList(const TStringList* lines, const TMIDList* list, bool start);
  // The same with files: a line is the file's name as it stands or in the program's folder.
  void LoadFromFiles(const TStringList* lines, bool start);

  // Marks the current entry played and plays an unplayed one (the next in order, or a
  // random one with poShuffle); when every entry has played, resets, going on with
  // poContinuous.
  void Next();
  // Stops the current segment, forgets the current entry, clears every played flag and the
  // index; with restart, Next.
  void Reset(bool restart);
  // Plays the current segment as a play-list song (thread mode 1).
  void PlayCurrent();

  int Count() const { return entries_.Count(); }
  TPListItem* Items(int index) const { return entries_.ItemAs<TPListItem>(index); }
  TPListItem* CurrentItem() const { return current_item_; }
  TSegment* CurrentSegment() const { return current_segment_; }
  int CurrentIndex() const { return current_index_; }
  TMIDPlay* Player() const { return player_; }

 private:
  // Removes every entry (stopping its segment) and forgets the current one.
  void Clear();
  // Appends an entry for a segment the player's segment list takes; a segment the player
  // cannot play is dropped instead, since it would stall the list.
  void Append(const std::string& name, TSegment* segment);
  bool AllPlayed() const;

  TMIDPlay* player_;                    // not owned
  TObjectList entries_{true};           // owns its TPListItem entries, in load order
  TMIDList* store_list_ = nullptr;      // not owned
  TPLOptions options_{poContinuous};
  TSegment* current_segment_ = nullptr;  // not owned
  TPListItem* current_item_ = nullptr;   // not owned: one of entries_
  int current_index_ = -1;
};

}  // namespace tarvel
