// The few things the play list reads from the named resource lists: the lines of a text
// entry and the bytes of a MIDI entry found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvel {

class TMIDList;
class TStringList;
class TTextCollectionItem;

struct TMIDSong {
  std::string Name;  // as the MIDI list writes it
  const uint8_t* Data = nullptr;  // not owned: the list entry's bytes
  size_t Size = 0;
};

// The lines of a text entry; nullptr without an entry.
const TStringList* TextLines(const TTextCollectionItem* item);
// The entry the name finds in list (without regard to case); false when none has it.
bool FindMIDSong(const TMIDList* list, const std::string& name, TMIDSong& song);

}  // namespace tarvel
