// Files that are not good saved games are refused with a message that names the file and says
// what is wrong: damaged, cut, of another format or a newer version, too large, or holding a
// game the rules do not allow. The listing of a folder with such files stays usable.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "random_player.h"
#include "saves/save_error.h"
#include "saves/save_format.h"
#include "saves/save_slots.h"
#include "support/temp_folder.h"

namespace tarvel::saves {
namespace {

using testing::HasSubstr;
using testing::EndsWith;
using testing::StartsWith;

constexpr const char* kFile = "/saves/damaged.sav";
constexpr const char* kWhen = "2027-01-02T15:30:00";

SavedGame SmallGame() {
  SavedGame game{rules::NewGame(test::SetupOf(3, 30, 2, true)), {}};
  game.extras.selectedId = game.state.units.front().id;
  return game;
}

// The body of a file and its summary, to seal a changed body again.
std::string BodyOf(const std::string& file) { return file.substr(file.find('\n', file.find('\n') + 1) + 1); }
SaveSummary SummaryOf(const std::string& file) { return DecodeSummary(file, file.size(), kFile); }
std::string Reseal(const std::string& file, const std::function<void(std::string&)>& change) {
  std::string body = BodyOf(file);
  change(body);
  return SealSave(body, SummaryOf(file));
}
void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
  const size_t at = text.find(what);
  ASSERT_NE(at, std::string::npos) << what;
  text.replace(at, what.size(), with);
}
std::string WithState(const std::function<void(SavedGame&)>& change) {
  SavedGame game = SmallGame();
  change(game);
  return EncodeSave(game, kWhen);
}

std::string Refusal(const std::string& bytes) {
  try {
    DecodeSave(bytes, kFile);
  } catch (const ESaveError& error) {
    return error.what();
  }
  return "(read as a saved game)";
}

const std::string kDamaged = std::string("The saved game ") + kFile + " is damaged: ";

struct DamageCase {
  const char* name;
  std::function<std::string()> make;
  std::string message;  // the refusal's whole text, or its start where it goes on to the detail
  std::string ending = "";  // and how it ends, after a cell the map gives
};

class DamagedFileTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, IsRefusedWithItsMessage) {
  const DamageCase& c = GetParam();
  const std::string refusal = Refusal(c.make());
  EXPECT_THAT(refusal, StartsWith(c.message));
  EXPECT_THAT(refusal, EndsWith(c.ending));
}

const std::string& Good() {
  static const std::string good = EncodeSave(SmallGame(), kWhen);
  return good;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    testing::Values(
        DamageCase{"Empty", [] { return std::string(); }, kDamaged + "the file is empty"},
        DamageCase{"CutInTheFirstLine", [] { return Good().substr(0, 5); }, kDamaged + "the file ends early"},
        DamageCase{"CutInTheBody", [] { return Good().substr(0, Good().size() / 2); }, kDamaged + "the file ends early"},
        DamageCase{"BytesAppended", [] { return Good() + "}"; }, kDamaged + "the file goes on beyond its end"},
        DamageCase{"AnotherFormat", [] { return std::string("PK\x03\x04 not a save\n", 17); },
                   std::string(kFile) + " is not a saved game of TARVEL 3"},
        DamageCase{"GarbageBytes",
                   [] {
                     rules::GameRandom random(99);
                     std::string bytes(4096, '\0');
                     for (char& c : bytes) c = static_cast<char>(random.Below(256));
                     bytes[0] = '\x9F';
                     return bytes;
                   },
                   std::string(kFile) + " is not a saved game of TARVEL 3"},
        DamageCase{"NewerVersion",
                   [] {
                     SaveSummary summary = SummaryOf(Good());
                     summary.version = 2;
                     return SealSave(BodyOf(Good()), summary);
                   },
                   std::string(kFile) +
                       " was saved by a newer version of TARVEL 3 (save format 2; this version reads formats up to 1)"},
        DamageCase{"VersionLineChanged",
                   [] {
                     std::string file = Good();
                     ReplaceFirst(file, "SAVE 1", "SAVE one");
                     return file;
                   },
                   kDamaged + "its first line does not give the format's version"},
        DamageCase{"VersionZero",
                   [] {
                     std::string file = Good();
                     ReplaceFirst(file, "SAVE 1", "SAVE 0");
                     return file;
                   },
                   kDamaged + "its first line gives no version of the format"},
        DamageCase{"AByteChanged",
                   [] {
                     std::string file = Good();
                     file[file.size() - 10] ^= 1;
                     return file;
                   },
                   kDamaged + "its contents do not match their checksum"},
        DamageCase{"SummaryCut",
                   [] {
                     std::string file = Good();
                     file.erase(file.find('\n') + 1, 5);
                     return file;
                   },
                   kDamaged + "its summary line cannot be read"},
        DamageCase{"GarbageBody", [] { return Reseal(Good(), [](std::string& b) { b.replace(0, 20, "\x01\x02garbage{{{"); }); },
                   kDamaged + "its data cannot be read (at byte "},
        DamageCase{"NestedTooDeep", [] { return Reseal(Good(), [](std::string& b) { b = "[[[[[[[[[[1]]]]]]]]]]"; }); },
                   kDamaged + "its data is not a saved game's"},
        DamageCase{"UnknownKind", [] { return Reseal(Good(), [](std::string& b) { ReplaceFirst(b, "\"Druid\"", "\"Dragon\""); }); },
                   kDamaged + "units[2].kind \"Dragon\" is no kind of unit"},
        DamageCase{"AFieldMissing", [] { return Reseal(Good(), [](std::string& b) { ReplaceFirst(b, "\"nextUnitId\"", "\"nextUnit\""); }); },
                   kDamaged + "nextUnitId is missing"},
        DamageCase{"ATextForANumber", [] { return Reseal(Good(), [](std::string& b) { ReplaceFirst(b, "\"hp\": ", "\"hp\": \"many\", \"x0\": "); }); },
                   kDamaged + "units[0].hp is not a whole number"},
        DamageCase{"ATerrainRowShort", [] { return Reseal(Good(), [](std::string& b) {
                                                  const size_t row = b.find("\"", b.find("\"terrain\": [") + 12);
                                                  b.erase(row + 1, 1);
                                                }); },
                   kDamaged + "terrain row 0 is not 30 letters"},
        DamageCase{"AnUnknownThing", [] { return Reseal(Good(), [](std::string& b) {
                                                const size_t row = b.find("\"", b.find("\"things\": [") + 11);
                                                b[row + 1] = 'X';
                                              }); },
                   kDamaged + "things row 0 has an unknown letter at column 0"},
        DamageCase{"ADayTheSummaryDoesNotGive", [] { return Reseal(Good(), [](std::string& b) { ReplaceFirst(b, "\"day\": 1,", "\"day\": 2,"); }); },
                   kDamaged + "its summary gives another day than the game"},
        DamageCase{"ASeatBeyondThePlayers", [] { return WithState([](SavedGame& g) { g.state.units[3].player = 2; }); },
                   kDamaged + "units[3].player is 2, not in 0 to 1"},
        DamageCase{"AUnitOffTheMap", [] { return WithState([](SavedGame& g) { g.state.units[1].cell = {30, 4}; }); },
                   kDamaged + "unit 2 at 30,4: off the map"},
        DamageCase{"AUnitOnAnother", [] { return WithState([](SavedGame& g) { g.state.units[1].cell = g.state.units[0].cell; }); },
                   kDamaged + "unit 2 at ", ": shares its cell"},
        DamageCase{"HpAboveItsMaximum", [] { return WithState([](SavedGame& g) { g.state.units[2].hp = g.state.units[2].maxHp + 1; }); },
                   kDamaged + "unit 3 at ", ": HP 19 out of range"},
        DamageCase{"TheSelectedUnitGone", [] { return WithState([](SavedGame& g) { g.extras.selectedId = 999; }); },
                   kDamaged + "the selected unit 999 is not on the map"},
        DamageCase{"TheViewOffTheMap", [] { return WithState([](SavedGame& g) { g.extras.view = {0, 30}; }); },
                   kDamaged + "view.y is 30, not in 0 to 29"},
        DamageCase{"AnUndoStepOffTheMap",
                   [] {
                     return WithState([](SavedGame& g) { g.state.undo.push_back({g.state.units[0].id, {-1, 0}, 1}); });
                   },
                   kDamaged + "undo[0] puts unit 1 outside the map"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(DamagedFiles, AFileCutAnywhereIsRefusedAndItsSummaryToo) {
  const std::string& good = Good();
  ASSERT_NO_THROW(DecodeSave(good, kFile));
  for (size_t size = 0; size < good.size(); ++size) {
    const std::string cut = good.substr(0, size);
    EXPECT_THAT(Refusal(cut), StartsWith(kDamaged)) << "cut at " << size;
    EXPECT_THROW(DecodeSummary(cut, cut.size(), kFile), ESaveError) << "cut at " << size;
  }
}

// A folder with one good slot beside damaged ones, among them a 100 MB file.
TEST(DamagedFiles, TheListingMarksDamagedFilesAndTheGoodOnesStillLoad) {
  tarvel::test::TTempFolder folder;
  const std::string saves = folder.File("Saves");
  SaveToSlot(saves, "slot2", SmallGame(), kWhen);
  folder.Write("Saves/slot1.sav", Good().substr(0, 300));
  folder.Write("Saves/quick.sav", "");
  // 100 MB: a good start, the rest a hole in the file.
  const std::string huge = folder.Write("Saves/auto1.sav", Good());
  ASSERT_EQ(::truncate(huge.c_str(), 100 << 20), 0);

  const std::vector<SlotListing> listings = ListSaves(saves);
  ASSERT_EQ(listings.size(), 4u);
  EXPECT_EQ(listings[0].slot, "slot1");
  EXPECT_TRUE(listings[0].damaged);
  EXPECT_THAT(listings[0].problem, HasSubstr("slot1.sav is damaged: the file ends early"));
  EXPECT_EQ(listings[1].slot, "slot2");
  EXPECT_FALSE(listings[1].damaged);
  EXPECT_EQ(listings[1].summary.day, 1);
  EXPECT_EQ(listings[2].slot, "quick");
  EXPECT_TRUE(listings[2].damaged);
  EXPECT_EQ(listings[3].slot, "auto1");
  EXPECT_TRUE(listings[3].damaged);
  EXPECT_EQ(listings[3].problem, SlotPath(saves, "auto1") + " is too large to be a saved game (104857600 bytes)");
  EXPECT_EQ(SlotCaption(&listings[0]), "Damaged");

  EXPECT_EQ(ReadSave(listings[1].path), SmallGame());
  try {
    ReadSave(huge);
    ADD_FAILURE() << "a 100 MB file was read";
  } catch (const ESaveError& error) {
    EXPECT_EQ(std::string(error.what()), SlotPath(saves, "auto1") + " is too large to be a saved game (104857600 bytes)");
  }
  EXPECT_THROW(ReadSave(SlotPath(saves, "slot5")), ESaveError);
}

}  // namespace
}  // namespace tarvel::saves
