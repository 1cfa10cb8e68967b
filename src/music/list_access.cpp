/*
 * Read-only lookups that hand out pointers into the lists instead of copies, so the list entries
 * must outlive what callers receive.
 */
#include "music/list_access.h"

#include "lists/midi_list.h"
#include "lists/text_list.h"

namespace tarvel {

const TStringList* TextLines(const TTextCollectionItem* item) {
  if (item == nullptr || item->Text() == nullptr) return nullptr;
  return &item->Text()->Lines();
}

bool FindMIDSong(const TMIDList* list, const std::string& name, TMIDSong& song) {
  if (list == nullptr) return false;
  const TMIDCollectionItem* entry = list->Items().Find(name);
  if (entry == nullptr || entry->MID() == nullptr) return false;
  song.Name = entry->Name();
  // Points into the entry's own buffer and goes stale once its bytes are replaced.
  song.Data = entry->MID()->Memory();
  song.Size = static_cast<size_t>(entry->MID()->Size());
  return true;
}

}  // namespace tarvel
