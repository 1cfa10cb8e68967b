// The built play lists, songs, picture libraries, sounds and font in DATA/.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data_files.h"
#include "lists/midi_list.h"

namespace tarvel::test {
namespace {

using nlohmann::json;

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The key picks the array to search: "entries" in text and MIDI lists, "pictures" in image
// libraries. The result points into the list, so the dump must be held in a variable that outlives
// it.
const json* Entry(const json& list, const char* key, const std::string& name) {
  for (const json& e : list[key])
    if (SameName(e["name"], name)) return &e;
  return nullptr;
}

TEST(MusicData, PlayListsNameSongsOfTheMidiList) {
  const json texts = Dump(DataPath("TEXTS.VTX"));
  const json midi = Dump(DataPath("MIDI.VML"));
  ASSERT_FALSE(texts.is_null());
  ASSERT_FALSE(midi.is_null());
  for (const char* playList : {"PLY_MAINMENU", "PLY_INGAME"}) {
    const json* entry = Entry(texts, "entries", playList);
    ASSERT_NE(entry, nullptr) << playList;
    // Counts lines, so a song listed twice counts twice.
    EXPECT_GE((*entry)["lines"].size(), 3u) << playList;
    for (const json& line : (*entry)["lines"]) {
      // Each line is converted to a string for the lookup; a line of another JSON type would throw
      // and fail the test.
      EXPECT_NE(Entry(midi, "entries", line), nullptr) << playList << " names " << line << ", which MIDI.VML lacks";
    }
  }
}

TEST(MusicData, EverySongIsAStandardMidiFileOfAtLeast45Seconds) {
  TMIDList list(nullptr);
  list.Items().LoadFromFile(DataPath("MIDI.VML"));  // the game's own reader
  ASSERT_GE(list.Items().Count(), 6);
  for (int i = 0; i < list.Items().Count(); ++i) {
    const TMIDCollectionItem* item = list.Items().Items(i);
    const TMidiFacts facts = ReadMidi(item->MID()->Bytes());
    const std::string name = item->Name();
    // Fatal, since the length and the counts mean nothing for a file that could not be read.
    ASSERT_TRUE(facts.Valid) << name << ": " << facts.Problem;
    EXPECT_GE(facts.Seconds, 45.0) << name;
    EXPECT_GT(facts.NoteOns, 50) << name;
    EXPECT_GE(facts.Channels.size(), 3u) << name << " should be played by several instruments";
    // Programs holds no repeats, so three changes to the same instrument count as one.
    EXPECT_GE(facts.Programs.size(), 3u) << name << " should choose several General MIDI instruments";
  }
}

// A broken file is told apart from a good one, so the test above means something.
TEST(MusicData, MidiReaderRejectsDamagedFiles) {
  TMIDList list(nullptr);
  list.Items().LoadFromFile(DataPath("MIDI.VML"));
  ASSERT_GT(list.Items().Count(), 0);
  const std::vector<uint8_t> good = list.Items().Items(0)->MID()->Bytes();
  ASSERT_TRUE(ReadMidi(good).Valid);
  // The first half still begins with an intact header, so the reader has to notice the missing end
  // of the data: of 1000 bytes, 0 to 499 remain.
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  EXPECT_FALSE(ReadMidi(cut).Valid);
  std::vector<uint8_t> noHeader = good;
  // A Standard MIDI File begins with the bytes "MThd"; changing the first is enough to make it
  // something else.
  noHeader[0] = 'X';
  EXPECT_FALSE(ReadMidi(noHeader).Valid);
  EXPECT_FALSE(ReadMidi({}).Valid);
}

TEST(PictureData, GameLibrariesHoldTheirPicturesInMapCells) {
  const struct {
    const char* file;
    std::vector<const char*> names;
    bool transparent;
  } libraries[] = {
      {"TERRAIN.VTL", {"GRASS", "DIRT", "ROCKYSAND"}, false},
      {"CHARS.VTL",
       {"Red Mage", "Blue Mage", "Green Mage", "Gold Mage", "Violet Mage", "Necromancer", "Druid", "Knight", "Elf"},
       true},
      {"OBJ.VTL",
       {"OAK", "PINE", "BOULDER", "CHEST", "REACH", "TARGET", "PATH", "PATHEND", "SPENT", "FOGDARK", "FOGDIM", "MARK0",
        "MARK9", "RING0", "RING9"},
       true},
      {"SPELLS.VTL", {}, true},
  };
  for (const auto& lib : libraries) {
    const json dump = Dump(DataPath(lib.file));
    ASSERT_FALSE(dump.is_null()) << lib.file;
    ASSERT_FALSE(dump["pictures"].empty()) << lib.file;
    for (const char* name : lib.names) {
      EXPECT_NE(Entry(dump, "pictures", name), nullptr) << lib.file << " lacks " << name;
    }
    for (const json& p : dump["pictures"]) {
      const std::string where = std::string(lib.file) + " " + p["name"].get<std::string>();
      EXPECT_EQ(p["patternWidth"], 48) << where;
      EXPECT_EQ(p["patternHeight"], 48) << where;
      EXPECT_GT(p["width"].get<int>(), 0) << where;
      EXPECT_EQ(p["width"].get<int>() % 48, 0) << where;
      EXPECT_EQ(p["height"].get<int>() % 48, 0) << where;
      EXPECT_EQ(p["transparent"], lib.transparent) << where;
      if (lib.transparent) {
        EXPECT_EQ(p["transparentColor"], 0) << where;  // black
      }
    }
  }
}

// The path is written out here and not read from the layout, so a new sound library name there has
// to be changed here too.
TEST(SoundData, LibraryTheLayoutNamesHoldsWaves) {
  const json sounds = Dump(DataPath("SFX/TARVEL3.vsl"));
  ASSERT_FALSE(sounds.is_null());
  ASSERT_GE(sounds["waves"].size(), 1u);
  for (const json& w : sounds["waves"]) EXPECT_GT(w["size"].get<int>(), 0) << w["name"];
}

TEST(FontData, AmherstLoadsAsATrueTypeFace) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  // Fatal, because all checks below read through the face. Index 0 takes the first face in the
  // file.
  ASSERT_EQ(FT_New_Face(library, DataPath("AMHERST.TTF").c_str(), 0, &face), 0);
  EXPECT_STREQ(FT_Get_Font_Format(face), "TrueType");
  EXPECT_TRUE(FT_IS_SFNT(face));
  EXPECT_TRUE(FT_IS_SCALABLE(face));
  ASSERT_NE(face->family_name, nullptr);
  EXPECT_STREQ(face->family_name, "Liberation Serif");  // the face the layout names
  // The letters of the game's Czech-flavoured texts.
  for (FT_ULong c : {0x159UL /* ř */, 0x10DUL /* č */, 0x11BUL /* ě */, 0xE1UL /* á */}) {
    // FreeType returns glyph index 0 for a character the font lacks. The codes are Unicode, which
    // fits the character map that FT_New_Face selects by default when the font has one.
    EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << std::hex << c;
  }
  // The face goes before the library, since closing the library also destroys the faces opened
  // from it.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

// Building again from the same sources gives the same bytes.
std::vector<char> Bytes(const std::string& path) {
  // Binary mode keeps line ends untranslated. A file that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DataBuild, SameSourcesGiveTheSameBytes) {
  const char* sourceDir = std::getenv("T3_SOURCE_DIR");
  // The environment wins over the compiled-in folder unless it is unset or empty.
  const std::string source = sourceDir != nullptr && *sourceDir != '\0' ? sourceDir : T3_SOURCE_DIR;
  const std::string bin = BinaryDir();
  // The process id keeps test programs that run at the same time out of each other's folder.
  const std::filesystem::path temp = std::filesystem::temp_directory_path() / ("tarvel3-data-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(temp / "art");
  const std::string t = temp.string();
  const std::string song = source + "/data/songs/MainTheme.song";
  // The steps are chained with &&, so the first failure stops the rest and shows in the exit
  // status. The art comes first because build-images works in that folder, on a copy of CHARS.txt
  // placed beside the drawn pictures. The single quotes keep paths with spaces whole.
  const std::string commands =
      "'" + bin + "/tarvel3-art' --font '" + DataPath("AMHERST.TTF") + "' '" + t + "/art' && cp '" + source +
      "/data/images/CHARS.txt' '" + t + "/art/' && '" + bin + "/tarvel3-data' build-images '" + t +
      "/art/CHARS.txt' -o '" + t + "/CHARS.VTL' && '" + bin + "/tarvel3-compose' midi '" + song + "' -o '" + t +
      "/MainTheme.mid' > /dev/null && '" + bin + "/tarvel3-data' build-layout '" + source +
      "/data/layout/tarvel3.txt' -o '" + t + "/TARVEL3.VWP'";
  // A failure leaves the test here, before the clean-up, so the folder stays with whatever was
  // built.
  ASSERT_EQ(std::system(commands.c_str()), 0) << commands;
  EXPECT_EQ(Bytes(t + "/CHARS.VTL"), Bytes(DataPath("CHARS.VTL")));
  EXPECT_EQ(Bytes(t + "/TARVEL3.VWP"), Bytes(DataPath("TARVEL3.VWP")));
  // The built song is taken from the build's data/songs folder, not from DATA like the other two.
  EXPECT_EQ(Bytes(t + "/MainTheme.mid"), Bytes(bin + "/data/songs/MainTheme.mid"));
  std::filesystem::remove_all(temp);
}

}  // namespace
}  // namespace tarvel::test
