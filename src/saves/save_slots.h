// The save files of the game's folder of saves: eight slots the player chooses, one quick save
// and five autosaves (auto1 the newest), and what the windows show of each.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "saves/save_file.h"

namespace tarvel::saves {

inline constexpr int kSlotCount = 8;
inline constexpr int kAutosaveCount = 5;
// Every slot by its name, the name of its file without ".sav": slot1..slot8, quick, auto1..auto5.
inline constexpr std::array<const char*, kSlotCount + 1 + kAutosaveCount> kSlotNames = {
    "slot1", "slot2", "slot3", "slot4", "slot5", "slot6", "slot7",
    "slot8", "quick", "auto1", "auto2", "auto3", "auto4", "auto5"};

// "FOLDER/SLOT.sav".
std::string SlotPath(const std::string& folder, const std::string& slot);

// A save file that is there.
struct SlotListing {
  std::string slot;     // "slot1", "quick", "auto1", ...
  std::string path;
  bool damaged = false;  // its summary cannot be read; problem says why
  std::string problem;
  SaveSummary summary;   // when not damaged
};

// The files present in the folder, in the order of kSlotNames; each read only as far as its
// summary. A folder that is not there has none.
std::vector<SlotListing> ListSaves(const std::string& folder);
// The listing of the slot among them; nullptr when its file is not there.
const SlotListing* FindSlot(const std::vector<SlotListing>& listings, const std::string& slot);

// What a slot's button says, in the game's code page: "Empty" for none, "Damaged" for a damaged
// one, else "Day 12 · Jana, Petr · 2027-01-02 15:30".
std::string SlotCaption(const SlotListing* listing);

// Saves the game into the slot (any of kSlotNames).
void SaveToSlot(const std::string& folder, const std::string& slot, const SavedGame& game, const std::string& when,
                TFileWriter& writer = HostFileWriter());
// Saves the game as auto1, the older autosaves moving on by one and the fifth dropped. The new
// file is written whole (as "auto.sav.new") before any of them moves; a failure to write it
// leaves them all as they were.
void Autosave(const std::string& folder, const SavedGame& game, const std::string& when,
              TFileWriter& writer = HostFileWriter());

}  // namespace tarvel::saves
