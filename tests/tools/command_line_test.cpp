// The release's command lines: every program prints the release for --version, and the game
// answers --help, --version and a wrong argument without a display, without its data and
// without writing anything.
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tarvel3_version.h"
#include "tools/tool_runner.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;

// No window system to reach: a program that tried to open a window would fail.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

std::string BuiltProgram(const std::string& name) { return std::string(T3_BINARY_DIR) + "/" + name; }

TEST(CommandLine, TheVersionIsTheProjects) {
  EXPECT_TRUE(std::regex_match(kTarvel3Version, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+"))) << kTarvel3Version;
  EXPECT_EQ(std::string(kTarvel3VersionLine), std::string("tarvel3 ") + kTarvel3Version + "\n");
}

TEST(CommandLine, EveryProgramPrintsTheRelease) {
  for (const char* name : {"tarvel3", "tarvel3-data", "tarvel3-replay", "tarvel3-soak", "tarvel3-art", "tarvel3-compose",
                           "tarvel3-match"}) {
    SCOPED_TRACE(name);
    const TToolResult result = RunProgram(BuiltProgram(name), {"--version"}, "", kNoDisplay);
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, kTarvel3VersionLine);
    EXPECT_EQ(result.Err, "");
  }
}

// The game alone in a folder of its own, with its own home: no data beside it or at
// ../share/tarvel3/, so a start that went on past the command line would fail or write.
class GameCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_.Path() / "bin");
    fs::copy_file(BuiltProgram("tarvel3"), game_);
  }

  TToolResult Run(const std::vector<std::string>& args) {
    std::vector<std::string> env = kNoDisplay;
    env.push_back("HOME=" + folder_.File("home"));
    env.push_back("XDG_CONFIG_HOME=" + folder_.File("config"));
    env.push_back("XDG_DATA_HOME=" + folder_.File("data"));
    return RunProgram(game_, args, folder_.Path().string(), env);
  }

  // What the folder holds besides the program.
  std::vector<std::string> Written() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
      if (entry.path() != game_ && entry.path() != folder_.Path() / "bin") found.push_back(entry.path().string());
    }
    return found;
  }

  TToolFolder folder_;
  const std::string game_ = folder_.File("bin/tarvel3");
};

TEST_F(GameCommandLine, HelpAndVersionAnswerOnStandardOutput) {
  const TToolResult help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.rfind("Usage: tarvel3 [--help | --version]\n", 0), 0u) << help.Out;
  EXPECT_NE(help.Out.find("--version"), std::string::npos);
  EXPECT_EQ(help.Err, "");

  const TToolResult version = Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, kTarvel3VersionLine);
  EXPECT_EQ(version.Err, "");

  // Both known options together: the help, which names the version option.
  const TToolResult both = Run({"--version", "--help"});
  EXPECT_EQ(both.Status, 0);
  EXPECT_EQ(both.Out, help.Out);

  EXPECT_EQ(Written(), std::vector<std::string>{});
}

TEST_F(GameCommandLine, AnyOtherArgumentIsNamedOnOneLineWithTheUsage) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Named;  // as the message shows it
  };
  const TCase cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-h"}, "-h"},
      {{"save.sav"}, "save.sav"},
      {{""}, ""},
      {{"--version", "extra"}, "extra"},
      {{"--help", "--help=all"}, "--help=all"},
      // A line break in the argument keeps the message on one line.
      {{"two\nlines\t"}, "two?lines?"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Named);
    const TToolResult result = Run(c.Args);
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, "tarvel3: unknown argument '" + c.Named + "'. Usage: tarvel3 [--help | --version]\n");
  }
  EXPECT_EQ(Written(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tarvel::test
