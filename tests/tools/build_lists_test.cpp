// build-texts and build-midi: each source file one entry named by its base name, read back
// by the game's lists.
#include <gtest/gtest.h>

#include "lists/sha256.h"
#include "tools/tool_runner.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;

// A Standard MIDI File with one empty track (and `extra` bytes of padding in the track).
std::string SmallMidi(int extra = 0) {
  // The four bytes are a delta time of 0 and the end-of-track event FF 2F 00. The length is passed
  // because the text starts with a zero byte, at which a plain literal would end.
  std::string track = std::string(static_cast<size_t>(extra), '\0') + std::string("\x00\xFF\x2F\x00", 4);
  // The 18 bytes are the whole MThd chunk, with format 0, one track and 96 ticks to the quarter
  // note, and then the tag of the track chunk. The track's length must follow directly.
  std::string smf("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk", 18);
  const auto size = static_cast<uint32_t>(track.size());
  // MIDI lengths are stored high byte first, unlike those in a WAV file. With 300 extra bytes the
  // track has 304 (0x130), written as 00 00 01 30.
  smf += static_cast<char>(size >> 24);
  smf += static_cast<char>(size >> 16);
  smf += static_cast<char>(size >> 8);
  smf += static_cast<char>(size);
  return smf + track;
}

// The names are not in alphabetical order, so a list that sorted its entries would fail.
TEST(BuildTexts, EntriesInArgumentOrderWithTheirLines) {
  TToolFolder folder;
  const std::string menu = folder.Write("texts/PLY_MAINMENU.txt", "MainTheme\r\nGreenwood\r\n");
  // Mixes line ends in one file: LF, a lone CR and an empty line between two LFs, with no break
  // after the last line. The leading EF BB BF is a byte order mark and must not reach the first
  // line. The literal is split after \x8C because the "e" that follows is a hex digit and would be
  // taken into the escape.
  const std::string story = folder.Write("Story.text", "\xEF\xBB\xBFKapitola \xC4\x8C" "ern\xC3\xA1\nlone LF\rlone CR\n\nlast");
  // An empty file still makes an entry, one with no lines, rather than an error or a single empty
  // line.
  const std::string none = folder.Write("EMPTY.txt", "");
  const TToolResult built = RunTool({"build-texts", "-o", folder.File("TEXTS.VTX"), menu, story, none});
  ASSERT_EQ(built.Status, 0) << built.Err;
  const json expected = json::parse(R"({"kind": "texts", "entries": [
      {"name": "PLY_MAINMENU", "lines": ["MainTheme", "Greenwood"]},
      {"name": "Story", "lines": ["Kapitola Černá", "lone LF", "lone CR", "", "last"]},
      {"name": "EMPTY", "lines": []}]})");
  // The whole document is compared, so an unexpected field or entry fails too. A final line break
  // adds no empty line: the two CRLFs of the menu end two lines.
  EXPECT_EQ(RunTool({"dump", folder.File("TEXTS.VTX")}).Json(), expected);
}

TEST(BuildTexts, SameSourcesGiveTheSameBytes) {
  TToolFolder folder;
  const std::string a = folder.Write("A.txt", "one\ntwo\n");
  ASSERT_EQ(RunTool({"build-texts", "-o", folder.File("1.vtx"), a}).Status, 0);
  ASSERT_EQ(RunTool({"build-texts", "-o", folder.File("2.vtx"), a}).Status, 0);
  EXPECT_EQ(folder.Read("1.vtx"), folder.Read("2.vtx"));
}

// One refused set of sources, written in the order of the vector. The contents are std::string so
// that a zero byte can be part of them.
struct BadSources {
  const char* label;
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
  const char* message;                                     // a part of standard error
};

class BuildTextsRefuses : public ::testing::TestWithParam<BadSources> {};

TEST_P(BuildTextsRefuses, AndWritesNothing) {
  TToolFolder folder;
  std::vector<std::string> args{"build-texts", "-o", folder.File("out.vtx")};
  // Write gives back the path of the file, which goes straight into the arguments, so the order of
  // the sources is the order in the table.
  for (const auto& [name, bytes] : GetParam().files) args.push_back(folder.Write(name, bytes));
  const TToolResult result = RunTool(args);
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find(GetParam().message), std::string::npos) << result.Err;
  EXPECT_FALSE(folder.Exists("out.vtx"));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BuildTextsRefuses,
    ::testing::Values(BadSources{"NotInCodePage", {{"A.txt", "ok\n\xE6\x97\xA5\n"}}, "A.txt line 2: the character U+65E5"},
                      BadSources{"NotUtf8", {{"A.txt", "\xFF\xFE"}}, "A.txt line 1: the text is not valid UTF-8"},
                      BadSources{"ZeroByte", {{"A.txt", std::string("a\0b", 3)}}, "the text holds a zero byte"},
                      BadSources{"SameNameTwice", {{"x/A.txt", "1"}, {"y/a.text", "2"}}, "given twice"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BuildTexts, NeedsSourcesAndAnOutput) {
  TToolFolder folder;
  // An output but no source, then a source but no output: both must be refused.
  EXPECT_EQ(RunTool({"build-texts", "-o", folder.File("out.vtx")}).Status, 1);
  EXPECT_EQ(RunTool({"build-texts", folder.Write("A.txt", "a")}).Status, 1);
  // The second argument is the folder the tool runs in, so the relative names are looked up there.
  // The message must repeat gone.txt as typed and not as a full path.
  const TToolResult missing = RunTool({"build-texts", "-o", "out.vtx", "gone.txt"}, folder.Path().string());
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(missing.Err, "Cannot open file gone.txt\n");
  EXPECT_FALSE(folder.Exists("out.vtx"));
}

TEST(BuildMidi, BytesAreStoredUnchanged) {
  TToolFolder folder;
  const std::string theme = SmallMidi(0);
  // The file has 18 + 4 + 304 = 326 bytes, against 26 for the theme, so the two entries differ in
  // length.
  const std::string march = SmallMidi(300);
  const TToolResult built = RunTool({"build-midi", "-o", folder.File("MIDI.VML"), folder.Write("songs/MainTheme.mid", theme),
                                     folder.Write("Marchlands.MID", march)});
  ASSERT_EQ(built.Status, 0) << built.Err;
  const json dump = RunTool({"dump", folder.File("MIDI.VML")}).Json();
  ASSERT_EQ(dump["entries"].size(), 2u);
  EXPECT_EQ(dump["entries"][0]["name"], "MainTheme");
  EXPECT_EQ(dump["entries"][0]["size"], theme.size());
  // The dump shows a hash in place of the bytes, so equal hashes of source and entry stand for
  // unchanged contents.
  EXPECT_EQ(dump["entries"][0]["sha256"], Sha256Hex(reinterpret_cast<const uint8_t*>(theme.data()), theme.size()));
  EXPECT_EQ(dump["entries"][1]["name"], "Marchlands");
  EXPECT_EQ(dump["entries"][1]["size"], march.size());
}

TEST(BuildMidi, RefusesWhatIsNotAMidiFile) {
  TToolFolder folder;
  // A wrong signature, a header cut after the track count and before the time division, and an
  // empty file. The same song.mid is written anew for each.
  for (const std::string& bytes : {std::string("RIFF....WAVE"), SmallMidi().substr(0, 12), std::string()}) {
    const TToolResult result = RunTool({"build-midi", "-o", folder.File("out.vml"), folder.Write("song.mid", bytes)});
    EXPECT_EQ(result.Status, 1);
    EXPECT_NE(result.Err.find("not a Standard MIDI File"), std::string::npos) << result.Err;
    EXPECT_FALSE(folder.Exists("out.vml"));
  }
}

}  // namespace
}  // namespace tarvel::test
