// build-layout and layout-text: the text form compiled through the game's reader and the
// component writer, printed back, and the round trip between the two.
#include <gtest/gtest.h>

#include "tools/tool_runner.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;

// Builds text into folder/out.vwp, run in the folder; the tool's result.
TToolResult Build(const TToolFolder& folder, const std::string& text, const std::string& out = "out.vwp") {
  // The source is passed by its bare name with the folder as working folder, so messages begin
  // with "layout.txt" and not with a temporary path that changes from run to run.
  folder.Write("layout.txt", text);
  return RunTool({"build-layout", "layout.txt", "-o", out}, folder.Path().string());
}

// Reads a compiled layout back through the dump command. The status is checked with EXPECT because
// GoogleTest's ASSERT macros cannot be used in a function that returns a value.
json DumpOf(const std::string& path) {
  const TToolResult result = RunTool({"dump", path});
  EXPECT_EQ(result.Status, 0) << result.Err;
  return result.Json();
}

// The reference points into dump, which has to outlive it. The window, the control and their keys
// must exist, because a const lookup does not add what is missing.
const json& Control(const json& dump, int window, int control) { return dump["windows"][window]["controls"][control]; }

TEST(BuildLayout, HeaderWindowsControlsAndPartsInFileOrder) {
  TToolFolder folder;
  const TToolResult built = RunTool({"build-layout", LayoutSource("menu.txt"), "-o", folder.File("menu.vwp")});
  ASSERT_EQ(built.Status, 0) << built.Err;
  // A successful build is silent on standard output.
  EXPECT_EQ(built.Out, "");
  const json dump = DumpOf(folder.File("menu.vwp"));
  EXPECT_EQ(dump["name"], "MENU");
  EXPECT_EQ(dump["imageLibrary"], json::parse(R"({"name": "MENUPICS", "folder": "GFX"})"));
  EXPECT_EQ(dump["soundLibrary"], json::parse(R"({"name": "MENUSFX", "folder": "SFX"})"));
  // ASSERT stops the test here if windows are missing, before the lookups below index into the
  // array.
  ASSERT_EQ(dump["windows"].size(), 3u);
  EXPECT_EQ(dump["windows"][0]["name"], "DESK");
  // A window without controls still has the key, with an empty array.
  EXPECT_EQ(dump["windows"][2]["controls"], json::array());
  const json& controls = dump["windows"][1]["controls"];
  // The names are compared as a list, so the order of the controls counts as well as their
  // presence.
  std::vector<std::string> names;
  for (const json& c : controls) names.push_back(c["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Btn_EXIT", "Lab_TITLE", "TB_STORY", "SE_PLAYERS"}));
  const json& spinEdit = controls[3];
  ASSERT_EQ(spinEdit["parts"].size(), 2u);
  EXPECT_EQ(spinEdit["parts"][0]["class"], "TVSpin");
  // Parts nest: the first part of the spin edit has a part of its own. A part without a name is
  // dumped with an empty one, not left out.
  EXPECT_EQ(spinEdit["parts"][0]["parts"][0]["name"], "");
  EXPECT_EQ(spinEdit["parts"][0]["parts"][0]["properties"]["Caption"], "up");
  EXPECT_EQ(spinEdit["parts"][1]["properties"]["Text"], "3");
  EXPECT_EQ(controls[0]["parts"], json::array());
}

TEST(BuildLayout, EveryKindOfValue) {
  TToolFolder folder;
  ASSERT_EQ(RunTool({"build-layout", LayoutSource("menu.txt"), "-o", folder.File("menu.vwp")}).Status, 0);
  const json dump = DumpOf(folder.File("menu.vwp"));
  const json& window = dump["windows"][1]["properties"];
  EXPECT_EQ(window["Left"], 250);
  // The numbers cover a negative value and one that does not fit in 16 bits.
  EXPECT_EQ(window["Top"], -20);
  EXPECT_EQ(window["Height"], 70000);
  EXPECT_EQ(window["ShowCentered"], true);
  // Colours come back as plain numbers, whether a number or a name such as clNavy (8388608 =
  // 0x800000) is expected.
  EXPECT_EQ(window["Color"], 0x336699);
  EXPECT_EQ(window["Tile"]["Caption"], "Main menu");
  // A set is dumped as an array of member names, and the comparison depends on their order.
  EXPECT_EQ(window["Font"]["Style"], json::parse(R"(["fsBold", "fsItalic"])"));
  EXPECT_EQ(dump["windows"][0]["properties"]["Color"], 8388608);  // clNavy
  EXPECT_EQ(dump["windows"][0]["properties"]["Tile"]["Visible"], false);

  const json& button = Control(dump, 1, 0)["properties"];
  EXPECT_EQ(button["Caption"], "Don't go!");
  EXPECT_EQ(button["BackGround"], "bkGradient");
  EXPECT_EQ(button["Alignment"], "taLeftJustify");
  EXPECT_EQ(button["Gradient"]["StartColor"], 8388608);
  // UTF-8 in the source, character codes, an empty set.
  EXPECT_EQ(Control(dump, 1, 1)["properties"]["Caption"], "Příliš žluťoučký kůň\r\ncafé");
  EXPECT_EQ(Control(dump, 1, 1)["properties"]["Font"]["Style"], json::array());
  // The empty line in the middle is kept, so line numbers within the text do not shift.
  EXPECT_EQ(Control(dump, 1, 2)["properties"]["Lines"], json::parse(R"(["First line", "", "Třetí"])"));
}

TEST(BuildLayout, TextIsStoredInWindows1250) {
  TToolFolder folder;
  // The quoted letters are converted from UTF-8, while #138 goes in as the single byte 138 = 0x8A.
  ASSERT_EQ(Build(folder, "layout 'L'\nobject W: TVForm\n  Tile.Caption = 'žé'#138\nend\n").Status, 0);
  // The string searched for is given its length, 18: one byte for the name's length, 12 for the
  // name, one each for the kind and the text's length, and 3 for the text.
  const std::string bytes = ReadText(folder.File("out.vwp"));
  // "Tile.Caption", kind 6, length 3, then the code page's bytes for ž, é and Š.
  EXPECT_NE(bytes.find(std::string("\x0CTile.Caption\x06\x03\x9E\xE9\x8A", 18)), std::string::npos);
}

TEST(BuildLayout, IntegersTakeTheSmallestKind) {
  TToolFolder folder;
  // One value for each width: 100 fits one byte (kind 2, 64), -300 needs two (kind 3, 0xFED4
  // stored as D4 FE) and 70000 needs four (kind 4, 0x00011170 stored as 70 11 01 00).
  ASSERT_EQ(Build(folder, "layout 'L'\nobject W: TVForm\n  Left = 100\n  Top = -300\n  Width = 70000\nend\n").Status, 0);
  const std::string bytes = ReadText(folder.File("out.vwp"));
  // The lengths are explicit because the bytes of 70000 end in a zero, at which a string made from
  // the bare literal would stop. They count the length byte, the name, the kind and the value: 1 +
  // 5 + 1 + 4 = 11 for Width.
  for (const std::string& expected : {std::string("\x04Left\x02\x64", 7), std::string("\x03Top\x03\xD4\xFE", 7),
                                      std::string("\x05Width\x04\x70\x11\x01\x00", 11)}) {
    // The message skips the length byte and so starts with the property's name.
    EXPECT_NE(bytes.find(expected), std::string::npos) << expected.substr(1, 5);
  }
}

TEST(BuildLayout, SameTextGivesTheSameBytes) {
  TToolFolder folder;
  ASSERT_EQ(RunTool({"build-layout", LayoutSource("menu.txt"), "-o", folder.File("a.vwp")}).Status, 0);
  ASSERT_EQ(RunTool({"build-layout", LayoutSource("menu.txt"), "-o", folder.File("b.vwp")}).Status, 0);
  // Two separate runs are compared byte for byte, so nothing that varies between runs, such as a
  // time or the output's name, may get into the file.
  EXPECT_EQ(folder.Read("a.vwp"), folder.Read("b.vwp"));
}

TEST(BuildLayout, EmptyLayoutHasNoWindows) {
  TToolFolder folder;
  ASSERT_EQ(RunTool({"build-layout", LayoutSource("empty.txt"), "-o", folder.File("e.vwp")}).Status, 0);
  const json dump = DumpOf(folder.File("e.vwp"));
  EXPECT_EQ(dump["name"], "EMPTY");
  EXPECT_EQ(dump["windows"], json::array());
}

// One faulty text and what the tool must say about it. Where the message itself carries the line,
// line is 0; otherwise the line has to turn up somewhere in standard error.
struct BadLayout {
  const char* label;
  const char* text;
  const char* message;  // the whole first line of standard error
  int line;             // the line the message points at; 0: none
};

class BuildLayoutRefuses : public ::testing::TestWithParam<BadLayout> {};

TEST_P(BuildLayoutRefuses, NamingTheFaultAndItsLineAndWritingNothing) {
  TToolFolder folder;
  // An output file is put there beforehand, so the test can tell a build that leaves it alone from
  // one that empties or removes it before failing.
  const std::string old = folder.Write("out.vwp", "previous contents");
  const TToolResult result = Build(folder, GetParam().text);
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Out, "");
  // Without a line break find gives npos, and substr then takes the whole text.
  const std::string first = result.Err.substr(0, result.Err.find('\n'));
  EXPECT_EQ(first, GetParam().message) << result.Err;
  if (GetParam().line > 0) {
    EXPECT_NE(result.Err.find("line " + std::to_string(GetParam().line)), std::string::npos) << result.Err;
  }
  // The file that was there stays as it was, and no temporary file is left.
  EXPECT_EQ(ReadText(old), "previous contents");
  // The two entries are layout.txt, written by Build, and the old out.vwp; a third would be a
  // leftover of the failed run.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 2);
}

constexpr const char* kHead = "layout 'L'\nobject WIN_A: TVForm\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, BuildLayoutRefuses,
    ::testing::Values(
        BadLayout{"UnknownProperty", "layout 'L'\nobject WIN_A: TVForm\n  object Btn_X: TVButton\n    Colour = clRed\n  end\nend\n",
                  "Error reading Btn_X.Colour: Property does not exist", 4},
        BadLayout{"UnknownPathStep", "layout 'L'\nobject WIN_A: TVForm\n  Tile.Shade.Color = 1\nend\n",
                  "Error reading WIN_A.Tile.Shade.Color: Property does not exist", 3},
        BadLayout{"UnknownClass", "layout 'L'\nobject WIN_A: TVForm\n  object Btn_X: TVFoo\n  end\nend\n",
                  "Class TVFoo not found", 3},
        BadLayout{"WrongKind", "layout 'L'\nobject WIN_A: TVForm\n  Left = 'ten'\nend\n",
                  "Error reading WIN_A.Left: Invalid property value", 3},
        BadLayout{"UnknownEnumValue", "layout 'L'\nobject WIN_A: TVForm\n\n  BackGround = bkPlaid\nend\n",
                  "Error reading WIN_A.BackGround: Invalid property value", 4},
        BadLayout{"UnknownColour", "layout 'L'\nobject WIN_A: TVForm\n  Color = clPlaid\nend\n",
                  "Error reading WIN_A.Color: Invalid property value", 3},
        BadLayout{"UnknownSetMember", "layout 'L'\nobject WIN_A: TVForm\n  Font.Style = [fsBold, fsWavy]\nend\n",
                  "Error reading WIN_A.Font.Style: Invalid property value", 3},
        BadLayout{"SameWindowTwice", "layout 'L'\nobject WIN_A: TVForm\nend\nobject win_a: TVForm\nend\n",
                  "A component named win_a already exists", 4},
        BadLayout{"WindowNamedDesktop", "layout 'L'\nobject Desktop: TVForm\nend\n",
                  "A component named Desktop already exists", 2},
        BadLayout{"MissingEquals", "layout 'L'\nobject WIN_A: TVForm\n  Left 5\nend\n",
                  "layout.txt line 3: a property, 'object' or 'end' is expected in WIN_A (found Left)", 0},
        BadLayout{"MissingEnd", "layout 'L'\nobject WIN_A: TVForm\n  Left = 5\n",
                  "layout.txt line 4: 'end' is missing for the object WIN_A of line 2", 0},
        BadLayout{"UnclosedString", "layout 'L'\nobject WIN_A: TVForm\n  Tile.Caption = 'abc\nend\n",
                  "layout.txt line 3: the string has no closing quote", 0},
        BadLayout{"NoHeader", "object WIN_A: TVForm\nend\n",
                  "layout.txt line 1: the text begins with: layout 'NAME' (found object)", 0},
        BadLayout{"Fraction", "layout 'L'\nobject WIN_A: TVForm\n  Left = 1.5\nend\n",
                  "layout.txt line 3: only whole numbers are stored in a layout", 0},
        BadLayout{"BeyondInt32", "layout 'L'\nobject WIN_A: TVForm\n  Left = 4294967296\nend\n",
                  "layout.txt line 3: the number is out of the 32-bit range", 0},
        BadLayout{"NotInCodePage", "layout 'L'\nobject WIN_A: TVForm\n  Tile.Caption = '\xE2\x82\xAC \xE6\x97\xA5'\nend\n",
                  "layout.txt line 3: the character U+65E5 cannot be stored in Windows-1250", 0},
        BadLayout{"NotUtf8", "layout 'L'\nobject WIN_A: TVForm\n  Tile.Caption = '\xC3('\nend\n",
                  "layout.txt line 3: the text is not valid UTF-8", 0}),
    [](const auto& info) { return std::string(info.param.label); });

// The class named for a top-level object does not decide what is made: TVPanel brings a warning on
// standard error, yet the status stays 0 and the property is still read.
TEST(BuildLayout, AWindowIsReadAsATVFormWhateverClassTheTextNames) {
  TToolFolder folder;
  const TToolResult result = Build(folder, "layout 'L'\nobject WIN_A: TVPanel\n  Left = 7\nend\n");
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Err.find("line 2: warning: the window WIN_A is read as a TVForm"), std::string::npos) << result.Err;
  const json dump = DumpOf(folder.File("out.vwp"));
  EXPECT_EQ(dump["windows"][0]["class"], "TVForm");
  EXPECT_EQ(dump["windows"][0]["properties"]["Left"], 7);
}

TEST(BuildLayout, EveryRegisteredControlClassCanBeNamed) {
  TToolFolder folder;
  // Two of the controls also set a property, which shows that the named class is really made and
  // takes values; the other two are empty and only have to be accepted.
  const TToolResult result = Build(folder,
                                   "layout 'L'\nobject WIN_A: TVForm\n"
                                   "  object TB_PLAIN: TVCustomTextBox\n    LineBreak = 3\n  end\n"
                                   "  object Box: TVContainer\n    Left = 12\n  end\n"
                                   "  object Ctl: TVGraphControl\n  end\n"
                                   "  object Any: TVControl\n  end\n"
                                   "end\n");
  ASSERT_EQ(result.Status, 0) << result.Err;
  const json dump = DumpOf(folder.File("out.vwp"));
  const json& controls = dump["windows"][0]["controls"];
  // The count comes first because the checks below index up to 3.
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_EQ(controls[0]["class"], "TVCustomTextBox");
  EXPECT_EQ(controls[0]["properties"]["LineBreak"], 3);
  EXPECT_EQ(controls[1]["class"], "TVContainer");
  EXPECT_EQ(controls[1]["properties"]["Left"], 12);
  EXPECT_EQ(controls[2]["class"], "TVGraphControl");
  EXPECT_EQ(controls[3]["class"], "TVControl");
}

TEST(BuildLayout, MissingSourceIsNamedAsGiven) {
  TToolFolder folder;
  // The second argument is the folder the tool runs in. The message must repeat the relative name
  // as it was typed, not a full path.
  const TToolResult result = RunTool({"build-layout", "nope.txt", "-o", "out.vwp"}, folder.Path().string());
  EXPECT_EQ(result.Status, 1);
  EXPECT_EQ(result.Err, "Cannot open file nope.txt\n");
  // A source that cannot be opened must not leave an output file behind.
  EXPECT_FALSE(folder.Exists("out.vwp"));
}

TEST(BuildLayout, OutputPathsAreTakenFromTheWorkingFolder) {
  TToolFolder folder;
  folder.Write("src/l.txt", "layout 'REL'\n");
  // The test makes the output's folder itself, so it does not show whether the tool would create
  // one.
  std::filesystem::create_directories(folder.Path() / "out");
  // Both paths are relative to the tool's working folder, not to that of the test program. The
  // source is a header alone, which is a complete layout.
  const TToolResult result = RunTool({"build-layout", "src/l.txt", "-o", "out/l.vwp"}, folder.Path().string());
  ASSERT_EQ(result.Status, 0) << result.Err;
  EXPECT_TRUE(folder.Exists("out/l.vwp"));
}

TEST(LayoutText, PrintsWhatTheWriterStores) {
  TToolFolder folder;
  // The source leaves out the sounds line and sets one property to its default, so that the
  // printed text has to differ from it in both places.
  ASSERT_EQ(Build(folder,
                  "layout 'L'\n  images 'PICS' in 'GFX'\nobject WIN_A: TVForm\n  Left = 10\n  Top = 77\n"
                  "  Tile.Caption = 'It''s'#9'x'\n  object Btn_X: TVButton\n    Caption = 'Go'\n  end\nend\n")
                .Status,
            0);
  // The sounds line appears with empty names although the source had none. The apostrophe is
  // printed doubled and the tab as #9, the same notation that build-layout reads.
  const TToolResult text = RunTool({"layout-text", folder.File("out.vwp")});
  ASSERT_EQ(text.Status, 0) << text.Err;
  // Left = 10 is the default, so the writer leaves it out.
  EXPECT_EQ(text.Out,
            "layout 'L'\n  images 'PICS' in 'GFX'\n  sounds '' in ''\n\nobject WIN_A: TVForm\n  Top = 77\n"
            "  Tile.Caption = 'It''s'#9'x'\n  object Btn_X: TVButton\n    Caption = 'Go'\n  end\nend\n");
}

// The parameter is a file name: one ending in .txt is a layout source, any other a compiled stream
// fixture.
class RoundTrip : public ::testing::TestWithParam<const char*> {};

// layout-text of a file, compiled again, dumps to the same JSON; and a second round gives
// the same text and bytes.
TEST_P(RoundTrip, TextOfAFileBuildsToTheSameDump) {
  TToolFolder folder;
  std::string original = GetParam();
  // layout-text reads the compiled form, so a source is built first and original then names the
  // result. From there on both kinds of parameter take the same path.
  if (original.ends_with(".txt")) {
    ASSERT_EQ(RunTool({"build-layout", LayoutSource(original), "-o", folder.File("original.vwp")}).Status, 0);
    original = folder.File("original.vwp");
  } else {
    original = StreamFixture(original);
  }
  const TToolResult text = RunTool({"layout-text", original});
  ASSERT_EQ(text.Status, 0) << text.Err;
  // Write returns the path of the file it made, which goes straight to the tool as its argument.
  const TToolResult rebuilt = RunTool({"build-layout", folder.Write("again.txt", text.Out), "-o", folder.File("again.vwp")});
  // The generated text is added to the failure message, because the temporary folder does not
  // outlast the test.
  ASSERT_EQ(rebuilt.Status, 0) << rebuilt.Err << "\n" << text.Out;
  // The first round compares dumps and not bytes, since only the content has to survive.
  // ordered_json compares members in order, so a changed order of properties would fail too.
  EXPECT_EQ(DumpOf(original), DumpOf(folder.File("again.vwp")));

  const TToolResult text2 = RunTool({"layout-text", folder.File("again.vwp")});
  EXPECT_EQ(text2.Out, text.Out);
  ASSERT_EQ(RunTool({"build-layout", folder.Write("third.txt", text2.Out), "-o", folder.File("third.vwp")}).Status, 0);
  // again.vwp and third.vwp both come from build-layout, so here the bytes themselves must agree:
  // after one round the form is settled.
  EXPECT_EQ(folder.Read("third.vwp"), folder.Read("again.vwp"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RoundTrip, ::testing::Values("small_layout.vwp", "menu.txt", "empty.txt"),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the extension is cut off: "menu.txt" becomes "menu". Two
                           // files that differ only in extension would get the same name and
                           // clash.
                           std::string n = info.param;
                           return n.substr(0, n.find('.'));
                         });

TEST(LayoutText, RefusesABrokenFile) {
  TToolFolder folder;
  // The cut only breaks the file while the fixture is longer than 3000 bytes; a shorter one would
  // pass through substr whole.
  const std::string path = folder.Write("cut.vwp", ReadText(StreamFixture("small_layout.vwp")).substr(0, 3000));
  const TToolResult result = RunTool({"layout-text", path});
  EXPECT_EQ(result.Status, 1);
  // The start of the file is intact, yet no part of its text may be printed before the error is
  // found.
  EXPECT_EQ(result.Out, "");
  EXPECT_EQ(result.Err, "Stream read error\n");
}

}  // namespace
}  // namespace tarvel::test
