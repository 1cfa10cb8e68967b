// Writing saves: a full disk and a write that fails part-way leave the old file whole and no
// temporary file behind; autosaves move on by one, the oldest dropped; the folder is made
// when first written; slots are listed and captioned.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "random_player.h"
#include "saves/save_error.h"
#include "saves/save_slots.h"
#include "support/temp_folder.h"

namespace tarvel::saves {
namespace {

using testing::HasSubstr;
using tarvel::test::TTempFolder;

constexpr const char* kWhen = "2027-01-02T15:30:00";

SavedGame Game(uint32_t seed, int size, int players) { return {rules::NewGame(test::SetupOf(seed, size, players, true)), {}}; }

// The names of the files in the folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The host's system calls, but the device fails after failAfter bytes of the file, and the
// renames after renames of them.
class FailingWriter : public TFileWriter {
 public:
  explicit FailingWriter(size_t failAfter, int renames = 1000) : fail_after_(failAfter), renames_(renames) {}
  bool WriteAll(int fd, const char* data, size_t size) override {
    if (size <= fail_after_) return TFileWriter::WriteAll(fd, data, size);
    if (!TFileWriter::WriteAll(fd, data, fail_after_)) return false;
    errno = EIO;
    return false;
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (renames_-- > 0) return TFileWriter::Rename(from, to);
    errno = EIO;
    return -1;
  }

 private:
  size_t fail_after_;
  int renames_;
};

std::string Refusal(const std::function<void()>& save) {
  try {
    save();
  } catch (const ESaveError& error) {
    return error.what();
  }
  return "(saved)";
}

TEST(SaveFiles, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  TTempFolder folder;
  const std::string saves = folder.File("Saves");
  SaveToSlot(saves, "slot1", Game(1, 30, 2), kWhen);
  const std::string path = SlotPath(saves, "slot1");
  const std::string old = TTempFolder::Read(path);
  const SavedGame other = Game(2, 60, 5);
  const size_t size = EncodeSave(other, kWhen).size();
  for (const size_t failAfter : {size_t{0}, size_t{1}, size_t{4096}, size / 2, size - 1}) {
    SCOPED_TRACE(failAfter);
    FailingWriter failing(failAfter);
    EXPECT_EQ(Refusal([&] { SaveToSlot(saves, "slot1", other, kWhen, failing); }),
              "Cannot save the game to " + path + ": " + std::strerror(EIO));
    EXPECT_EQ(TTempFolder::Read(path), old);
    EXPECT_EQ(FilesIn(saves), std::vector<std::string>{"slot1.sav"});
  }
  // A save that went through replaces it.
  SaveToSlot(saves, "slot1", other, kWhen);
  EXPECT_EQ(ReadSave(path), other);
  EXPECT_EQ(FilesIn(saves), std::vector<std::string>{"slot1.sav"});
}

TEST(SaveFiles, AFullDiskLeavesTheOldFileWhole) {
  TTempFolder folder;
  const std::string disk = folder.File("disk");
  std::filesystem::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); needs root";
  }
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount(at.c_str()); }
  } unmount{disk};
  const SavedGame small = Game(1, 30, 1);
  SaveToSlot(disk, "slot1", small, kWhen);
  const std::string path = SlotPath(disk, "slot1");
  const std::string old = TTempFolder::Read(path);
  // A 100 x 100 game of five does not fit in what is left.
  const SavedGame large = Game(4, 100, 5);
  ASSERT_GT(EncodeSave(large, kWhen).size(), 64u << 10);
  EXPECT_EQ(Refusal([&] { SaveToSlot(disk, "slot1", large, kWhen); }),
            "Cannot save the game to " + path + ": " + std::strerror(ENOSPC));
  EXPECT_EQ(TTempFolder::Read(path), old);
  EXPECT_EQ(FilesIn(disk), std::vector<std::string>{"slot1.sav"});
  EXPECT_EQ(ReadSave(path), small);
  // An autosave that does not fit moves none of the others.
  Autosave(disk, small, kWhen);
  EXPECT_THAT(Refusal([&] { Autosave(disk, large, kWhen); }), HasSubstr(std::strerror(ENOSPC)));
  EXPECT_EQ(FilesIn(disk), (std::vector<std::string>{"auto1.sav", "slot1.sav"}));
}

TEST(SaveFiles, AutosavesMoveOnByOneAndTheFifthIsDropped) {
  TTempFolder folder;
  const std::string saves = folder.File("a/b/Saves");
  SavedGame game = Game(3, 30, 2);
  for (int day = 1; day <= 7; ++day) {
    game.state.day = day;
    Autosave(saves, game, kWhen);
  }
  EXPECT_EQ(FilesIn(saves), (std::vector<std::string>{"auto1.sav", "auto2.sav", "auto3.sav", "auto4.sav", "auto5.sav"}));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(ReadSaveSummary(SlotPath(saves, "auto" + std::to_string(n))).day, 8 - n);
  // A failed autosave leaves all five where they were, and nothing beside them.
  FailingWriter failing(100);
  game.state.day = 8;
  EXPECT_THAT(Refusal([&] { Autosave(saves, game, kWhen, failing); }), HasSubstr(std::strerror(EIO)));
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(ReadSaveSummary(SlotPath(saves, "auto" + std::to_string(n))).day, 8 - n);
  EXPECT_EQ(FilesIn(saves).size(), 5u);
  // A move that fails part-way loses no file but the oldest: each is at its old place or one on
  // (the new file's own rename is the first).
  FailingWriter renameFails(SIZE_MAX, 2);
  EXPECT_THAT(Refusal([&] { Autosave(saves, game, kWhen, renameFails); }), HasSubstr("auto3.sav"));
  EXPECT_EQ(FilesIn(saves), (std::vector<std::string>{"auto1.sav", "auto2.sav", "auto3.sav", "auto5.sav"}));
  EXPECT_EQ(ReadSaveSummary(SlotPath(saves, "auto5")).day, 4);
}

TEST(SaveFiles, TheListingGivesThePresentSlotsInOrderWithTheirCaptions) {
  TTempFolder folder;
  const std::string saves = folder.File("Saves");
  EXPECT_TRUE(ListSaves(saves).empty());
  SavedGame game = Game(3, 30, 2);
  game.state.day = 12;
  SaveToSlot(saves, "quick", game, "2027-01-02T15:30:59");
  SaveToSlot(saves, "slot3", game, "2026-12-31T23:05:00");
  Autosave(saves, game, "2027-01-03T08:00:00");
  // What a crash while saving leaves is no slot.
  folder.Write("Saves/slot4.sav.tmp-Ab12Cd", "TARVEL3 SAVE 1\n");
  const std::vector<SlotListing> listings = ListSaves(saves);
  ASSERT_EQ(listings.size(), 3u);
  EXPECT_EQ(listings[0].slot, "slot3");
  EXPECT_EQ(listings[1].slot, "quick");
  EXPECT_EQ(listings[2].slot, "auto1");
  EXPECT_EQ(listings[0].summary, (SaveSummary{1, 12, {"Jana", "Petr"}, "2026-12-31T23:05:00"}));
  EXPECT_EQ(SlotCaption(&listings[1]), "Day 12 \xB7 Jana, Petr \xB7 2027-01-02 15:30");
  EXPECT_EQ(SlotCaption(FindSlot(listings, "slot1")), "Empty");
  EXPECT_EQ(FindSlot(listings, "auto1"), &listings[2]);
}

TEST(SaveFiles, TheTimeOfSavingIsTheLocalTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old != nullptr ? old : "";
  ::setenv("TZ", "CET-1", 1);
  ::tzset();
  EXPECT_EQ(LocalTimeText(1798900200), "2027-01-02T15:30:00");
  if (old != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace tarvel::saves
