// dump: the JSON of each kind of data file, the fixtures written by another implementation
// of the format, and the failures (message on standard error, status 1, nothing on standard
// output).
#include <gtest/gtest.h>

#include "support/json_subset.h"
#include "tools/tool_runner.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;

// The parameter is the name of a fixture file, and its extension tells dump which kind of data to
// read.
class DumpFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(DumpFixture, HoldsWhatTheExpectFileSays) {
  const std::string name = GetParam();
  const TToolResult result = RunTool({"dump", StreamFixture(name)});
  ASSERT_EQ(result.Status, 0) << result.Err;
  // The stem ends at the first dot, so small_texts.vtx is checked against small_texts.expect.json.
  // A new fixture needs such a file beside it.
  const std::string stem = name.substr(0, name.find('.'));
  const json expected = json::parse(ReadText(StreamFixture(stem + ".expect.json")));
  // An empty string means that no difference was found; otherwise the text appears in the failure.
  EXPECT_EQ(JsonSubsetDifference(expected, result.Json()), "");
}

INSTANTIATE_TEST_SUITE_P(Streams, DumpFixture,
                         ::testing::Values("small_layout.vwp", "small_texts.vtx", "small_midi.vml"));

TEST(Dump, ExtensionIsMatchedWithoutRegardToCase) {
  TToolFolder folder;
  // The copy has an extension in mixed case, so comparing with only the small or only the capital
  // spelling would not be enough.
  const std::string upper = folder.Write("LAYOUT.VwP", ReadText(StreamFixture("small_layout.vwp")));
  const TToolResult result = RunTool({"dump", upper});
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_EQ(result.Json()["kind"], "layout");
}

TEST(Dump, LayoutPropertiesHoldEveryStreamedPropertyWithItsDefault) {
  const json dump = RunTool({"dump", StreamFixture("small_layout.vwp")}).Json();
  const json& button = dump["windows"][0]["controls"][0];
  // The checks below depend on the position of this control in the fixture, so a different control
  // must stop the test at once.
  ASSERT_EQ(button["name"], "Btn_X");
  const json& p = button["properties"];
  // Not all of these are stored in the fixture; absent ones show the constructor's values.
  EXPECT_EQ(p["Caption"], "X");
  // For these properties only the JSON type is checked, not the value.
  EXPECT_TRUE(p["Visible"].is_boolean());
  EXPECT_TRUE(p["Left"].is_number_integer());
  // In 32 bits the number is 0xFF00000F: -16777216 + 15 = -16777201. It stays negative in the JSON
  // because it is written as signed.
  EXPECT_EQ(p["Color"], -16777201);  // clBtnFace, as a signed 32-bit number
  EXPECT_TRUE(p["Font"].contains("Charset"));
  EXPECT_TRUE(p["Font"]["Style"].is_array());
  EXPECT_TRUE(p["Gradient"].is_object());
  // References to other components are left out; parts stand in "parts".
  const json& textBox = dump["windows"][0]["controls"][2];
  EXPECT_FALSE(textBox["properties"].contains("VertScrollBar"));
  EXPECT_EQ(textBox["parts"].size(), 2u);
}

// The comment line disappears, the spaces around "=" and the quotes around a value are dropped,
// and values stay strings: "800" and not 800.
TEST(Dump, IniSectionsAndValuesAsTheGameReadsThem) {
  TToolFolder folder;
  const std::string ini = folder.Write("CONFIG.INI",
                                       "; a comment\r\n[Graphic]\r\nWidth = 800\r\nFullScreen=\"1\"\r\n"
                                       "Bits=16\r\n\r\n[MIDI]\r\nPlayMIDI=0\r\n");
  const TToolResult result = RunTool({"dump", ini});
  ASSERT_EQ(result.Status, 0) << result.Err;
  const json expected = json::parse(R"({"kind": "ini", "sections": {
      "Graphic": {"Width": "800", "FullScreen": "1", "Bits": "16"}, "MIDI": {"PlayMIDI": "0"}}})");
  EXPECT_EQ(result.Json(), expected);
}

// One refused file. The name matters twice: its extension selects the reader, and the whole of it,
// with dots replaced, names the test.
struct BadFile {
  const char* name;
  std::string bytes;
  const char* message;
};

class DumpRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(DumpRefuses, WithTheSystemsTextAndNothingOnStandardOutput) {
  TToolFolder folder;
  const std::string path = folder.Write(GetParam().name, GetParam().bytes);
  const TToolResult result = RunTool({"dump", path});
  EXPECT_EQ(result.Status, 1);
  // Output must stay empty even when the fault lies deep in the file, so nothing may be printed
  // before the reading has succeeded.
  EXPECT_EQ(result.Out, "");
  EXPECT_NE(result.Err.find(GetParam().message), std::string::npos) << result.Err;
}

// The header of a layout with one window and empty names, up to the first window record.
std::string OneWindowHeader() {
  // Both lengths are given because the literals are full of zero bytes, and a string made from the
  // pointer alone would end at the first. Together they are 8 + 13 = 21 bytes, and a case appends
  // its window record right after them.
  return std::string("\0\0\0\0\x01\0\0\0", 8) + std::string("\x06\0\x06\0\x06\0\x06\0\x06\0\x06\0\0", 13);
}

// Gives the first bytes of a fixture. If the size is not smaller than the fixture, substr returns
// the whole of it and nothing is cut, so the sizes used below must stay under the fixtures'
// lengths.
std::string Truncated(const std::string& name, size_t size) { return ReadText(StreamFixture(name)).substr(0, size); }

// The layout is cut at two depths, after 40 and after 5000 bytes. "signature" spoils the last
// character of the TPF0 that opens a window record. "class" has a good TVForm record first and the
// unknown TVFoo in the record inside it, so the reader must get through the window before it
// fails; its length of 36 has to follow any change to the literal. "notes.txt" is refused as a
// kind of file, not for a fault in its format.
INSTANTIATE_TEST_SUITE_P(
    Files, DumpRefuses,
    ::testing::Values(BadFile{"short.vwp", Truncated("small_layout.vwp", 40), "Stream read error"},
                      BadFile{"cut.vwp", Truncated("small_layout.vwp", 5000), "Stream read error"},
                      BadFile{"signature.vwp", OneWindowHeader() + "TPFX", "Invalid stream format"},
                      BadFile{"class.vwp", OneWindowHeader() + std::string("TPF0\x06TVForm\x05WIN_A\0\0\x01\0\0\0TPF0\x05TVFoo\0\0\0", 36), "Class TVFoo not found"},
                      BadFile{"marker.vtx", "\xFE\x0A\x00X\0\0\0\0\0\0\0", "Invalid stream format"},
                      BadFile{"short.vml", Truncated("small_midi.vml", 60), "Stream read error"},
                      BadFile{"junk.vtl", "TVTL\x02\0\0\0\0\0\0\0", "Invalid stream format"},
                      BadFile{"junk.vsl", "TVSL", "Invalid stream format"},
                      BadFile{"notes.txt", "hello", "Unknown kind of data file"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so short.vwp
      // becomes short_vwp. The extension stays in the name and keeps it apart from short_vml.
      std::string n = info.param.name;
      for (char& c : n) c = c == '.' ? '_' : c;
      return n;
    });

TEST(Dump, MissingFileIsNamedAsGiven) {
  TToolFolder folder;
  // The tool runs inside the folder, so the path is relative, and the message must show it exactly
  // as it was typed.
  const TToolResult result = RunTool({"dump", "data/x.vwp"}, folder.Path().string());
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "Cannot open file data/x.vwp\n");
}

TEST(Dump, SameInputGivesTheSameBytes) {
  const TToolResult a = RunTool({"dump", StreamFixture("small_layout.vwp")});
  const TToolResult b = RunTool({"dump", StreamFixture("small_layout.vwp")});
  ASSERT_EQ(a.Status, 0);
  // The raw text is compared, not the parsed JSON, so the order of keys and the spacing must
  // repeat as well.
  EXPECT_EQ(a.Out, b.Out);
}

// In turn: an unknown command, an unknown option, -o with no value after it, and no arguments at
// all.
TEST(Tool, UnknownCommandsAndOptionsAreRefused) {
  EXPECT_EQ(RunTool({"frobnicate"}).Status, 1);
  EXPECT_EQ(RunTool({"dump", "--bogus", "x.vwp"}).Status, 1);
  EXPECT_EQ(RunTool({"build-layout", "x.txt", "-o"}).Status, 1);
  EXPECT_EQ(RunTool({}).Status, 1);
}

TEST(Tool, HelpDocumentsEveryCommand) {
  const TToolResult help = RunTool({"--help"});
  ASSERT_EQ(help.Status, 0);
  // The last two are options, not commands, and must be in the help too.
  for (const char* command : {"dump", "build-layout", "layout-text", "build-texts", "build-midi", "build-images",
                              "build-sounds", "render", "--size", "--all"}) {
    EXPECT_NE(help.Out.find(command), std::string::npos) << command;
  }
}

}  // namespace
}  // namespace tarvel::test
