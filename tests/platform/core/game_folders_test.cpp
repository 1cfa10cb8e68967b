// Where the game finds its data and keeps its settings: a build folder, an installed prefix,
// a folder that cannot be written, with and without $XDG_CONFIG_HOME and $XDG_DATA_HOME.
#include "platform/core/game_folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/path.h"
#include "support/temp_folder.h"

namespace tarvel {
namespace {

class GameFoldersTest : public testing::Test {
 protected:
  // The host's facts, with the program in root/PROGRAM and the environment as given.
  TFolderFacts Facts(const std::string& program, const std::string& xdg, const std::string& home) {
    TFolderFacts facts = HostFolderFacts();
    facts.ProgramDir = Root() + "/" + program;
    facts.XdgConfigHome = xdg;
    facts.XdgDataHome.clear();
    facts.Home = home;
    return facts;
  }
  std::string Root() const { return folder_.Path().string(); }

  test::TTempFolder folder_;
};

TEST_F(GameFoldersTest, ABuildFolderKeepsDataAndSettingsBesideTheProgram) {
  folder_.Write("build/tarvel3", "");
  folder_.Write("build/DATA/TARVEL3.VWP", "");
  for (const std::string xdg : {"", "/elsewhere/config"}) {
    SCOPED_TRACE(xdg);
    const TGameFolders f = LocateGameFolders(Facts("build", xdg, "/home/player"));
    ASSERT_TRUE(f.Found);
    EXPECT_EQ(f.Data, Root() + "/build");
    EXPECT_EQ(f.Settings, Root() + "/build");
    EXPECT_EQ(f.Saves, Root() + "/build/Saves");
  }
  // "data/" counts as DATA/, as every system name matches without regard to case.
  folder_.Write("copy/data/TARVEL3.VWP", "");
  EXPECT_EQ(LocateGameFolders(Facts("copy", "", "/home/player")).Data, Root() + "/copy");
}

TEST_F(GameFoldersTest, AnInstalledGameTakesItsDataFromShareAndItsSettingsFromThePlayersFolder) {
  folder_.Write("usr/bin/tarvel3", "");
  folder_.Write("usr/share/tarvel3/DATA/TARVEL3.VWP", "");
  TGameFolders f = LocateGameFolders(Facts("usr/bin", "", "/home/player"));
  ASSERT_TRUE(f.Found);
  EXPECT_EQ(f.Data, Root() + "/usr/share/tarvel3");
  EXPECT_EQ(f.Settings, "/home/player/.config/tarvel3");
  EXPECT_EQ(f.Saves, "/home/player/.local/share/tarvel3/saves");
  // $XDG_CONFIG_HOME and $XDG_DATA_HOME when set to an absolute path; a relative one is ignored.
  TFolderFacts facts = Facts("usr/bin", "/home/player/cfg/", "/home/player");
  facts.XdgDataHome = "/home/player/share/";
  f = LocateGameFolders(facts);
  EXPECT_EQ(f.Settings, "/home/player/cfg/tarvel3");
  EXPECT_EQ(f.Saves, "/home/player/share/tarvel3/saves");
  facts = Facts("usr/bin", "cfg", "/home/player");
  facts.XdgDataHome = "share";
  f = LocateGameFolders(facts);
  EXPECT_EQ(f.Settings, "/home/player/.config/tarvel3");
  EXPECT_EQ(f.Saves, "/home/player/.local/share/tarvel3/saves");
  // Without a home the installed folder is all there is.
  f = LocateGameFolders(Facts("usr/bin", "", ""));
  EXPECT_EQ(f.Settings, Root() + "/usr/share/tarvel3");
  EXPECT_EQ(f.Saves, Root() + "/usr/share/tarvel3/Saves");
}

TEST_F(GameFoldersTest, AFolderThatCannotBeWrittenSendsTheSettingsToThePlayersFolder) {
  folder_.Write("opt/game/tarvel3", "");
  folder_.Write("opt/game/DATA/TARVEL3.VWP", "");
  TFolderFacts facts = Facts("opt/game", "", "/home/player");
  // The file system's answer is replaced: a privileged test run may write anywhere.
  facts.IsWritable = [](const std::string&) { return false; };
  const TGameFolders f = LocateGameFolders(facts);
  ASSERT_TRUE(f.Found);
  EXPECT_EQ(f.Data, Root() + "/opt/game");
  EXPECT_EQ(f.Settings, "/home/player/.config/tarvel3");
  EXPECT_EQ(f.Saves, "/home/player/.local/share/tarvel3/saves");
  facts.XdgConfigHome = "/run/cfg";
  EXPECT_EQ(LocateGameFolders(facts).Settings, "/run/cfg/tarvel3");
}

TEST_F(GameFoldersTest, WithoutDataTheLookupSaysWhereItLooked) {
  folder_.Write("bin/tarvel3", "");
  const TGameFolders f = LocateGameFolders(Facts("bin", "", "/home/player"));
  EXPECT_FALSE(f.Found);
  EXPECT_EQ(MissingDataText(f),
            "Cannot find the game's data (DATA) in " + Root() + "/bin or " + Root() + "/share/tarvel3");
}

TEST_F(GameFoldersTest, TheSettingsAndSavesFoldersFollowTheProgramFolderUntilSet) {
  const std::string savedProgram = ProgramFolder();
  SetSettingsFolder("");
  SetSavesFolder("");
  SetProgramFolder(Root());
  EXPECT_EQ(SettingsFolder(), Root());
  EXPECT_EQ(SavesFolder(), Root() + "/Saves");
  TGameFolders f;
  f.Data = Root() + "/data-here";
  f.Settings = Root() + "/settings-here/";
  f.Saves = Root() + "/saves-here/";
  UseGameFolders(f);
  EXPECT_EQ(ProgramFolder(), Root() + "/data-here");
  EXPECT_EQ(SettingsFolder(), Root() + "/settings-here");
  EXPECT_EQ(SavesFolder(), Root() + "/saves-here");
  SetSettingsFolder("");
  SetSavesFolder("");
  SetProgramFolder(savedProgram);
  EXPECT_TRUE(MakeFolders(Root() + "/a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(Root() + "/a/b/c"));
}

TEST_F(GameFoldersTest, SettingsAreKeptWhereTheyCanBeWrittenAndReadFromThere) {
  const std::string player = Root() + "/player";
  struct {
    const char* Name;
    void (*Make)(const std::string& path);
    bool Beside;     // the file beside the program is used
    bool Seeded;     // the player's file starts from it
    const char* Why;  // the note's end
  } cases[] = {
      {"none yet", [](const std::string&) {}, true, false, ""},
      {"a regular file", [](const std::string& p) { std::ofstream(p) << "[A]\n"; }, true, false, ""},
      {"a read-only file",
       [](const std::string& p) {
         std::ofstream(p) << "[A]\n";
         ::chmod(p.c_str(), 0444);
       },
       false, true, " cannot be written"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, false, false,
       " is not a regular file and cannot be read"},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, false, false,
       " is not a regular file and cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string folder = Root() + "/" + c.Name;
    std::filesystem::create_directories(folder);
    const std::string beside = folder + "/CONFIG.INI";
    c.Make(beside);
    const TSettingsFile chosen = ChooseSettingsFile(beside, player);
    EXPECT_EQ(chosen.Path, c.Beside ? beside : player + "/CONFIG.INI");
    EXPECT_EQ(chosen.Seed, c.Seeded ? beside : "");
    EXPECT_EQ(chosen.Note, c.Beside ? "" : "CONFIG.INI: " + beside + c.Why + "; the settings are kept in " + chosen.Path);
    // Without a player's folder, or when it is that very folder, nothing else is chosen.
    EXPECT_EQ(ChooseSettingsFile(beside, "").Path, beside);
    EXPECT_EQ(ChooseSettingsFile(beside, folder + "/").Path, beside);
  }
}

}  // namespace
}  // namespace tarvel
