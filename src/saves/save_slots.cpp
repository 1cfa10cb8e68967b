#include "saves/save_slots.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/path.h"
#include "saves/save_error.h"

namespace tarvel::saves {

namespace {

std::string AutosaveName(int n) { return "auto" + std::to_string(n); }

}  // namespace

std::string SlotPath(const std::string& folder, const std::string& slot) { return folder + "/" + slot + ".sav"; }

std::vector<SlotListing> ListSaves(const std::string& folder) {
  std::vector<SlotListing> listings;
  for (const char* slot : kSlotNames) {
    const std::string path = SlotPath(folder, slot);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    SlotListing listing;
    listing.slot = slot;
    listing.path = path;
    try {
      listing.summary = ReadSaveSummary(path);
    } catch (const ESaveError& error) {
      listing.damaged = true;
      listing.problem = error.what();
    }
    listings.push_back(std::move(listing));
  }
  return listings;
}

const SlotListing* FindSlot(const std::vector<SlotListing>& listings, const std::string& slot) {
  for (const SlotListing& listing : listings) {
    if (listing.slot == slot) return &listing;
  }
  return nullptr;
}

std::string SlotCaption(const SlotListing* listing) {
  if (listing == nullptr) return "Empty";
  if (listing->damaged) return "Damaged";
  // "\xB7" is the middle dot in the game's code page.
  const std::string dot = " \xB7 ";
  std::string caption = "Day " + std::to_string(listing->summary.day) + dot;
  for (size_t i = 0; i < listing->summary.players.size(); ++i) {
    if (i > 0) caption += ", ";
    caption += listing->summary.players[i];
  }
  // "2027-01-02T15:30:00" is shown to the minute: "2027-01-02 15:30".
  const std::string& when = listing->summary.when;
  caption += dot + when.substr(0, 10) + " " + when.substr(11, 5);
  return caption;
}

void SaveToSlot(const std::string& folder, const std::string& slot, const SavedGame& game, const std::string& when,
                TFileWriter& writer) {
  WriteSave(SlotPath(folder, slot), game, when, writer);
}

void Autosave(const std::string& folder, const SavedGame& game, const std::string& when, TFileWriter& writer) {
  const std::string staged = folder + "/auto.sav.new";
  WriteSave(staged, game, when, writer);
  auto fail = [&](const std::string& path) {
    const int error = errno;
    ::unlink(staged.c_str());
    throw ESaveError("Cannot save the game to " + HostSpelling(path) + ": " + std::strerror(error));
  };
  for (int n = kAutosaveCount - 1; n >= 1; --n) {
    const std::string from = SlotPath(folder, AutosaveName(n));
    if (writer.Rename(from, SlotPath(folder, AutosaveName(n + 1))) != 0 && errno != ENOENT) fail(from);
  }
  const std::string newest = SlotPath(folder, AutosaveName(1));
  if (writer.Rename(staged, newest) != 0) fail(newest);
  // Make the renames durable; each file is whole either way.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace tarvel::saves
