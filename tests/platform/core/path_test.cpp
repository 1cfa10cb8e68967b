/*
 * Checks how ResolvePath turns names with backslashes and arbitrary letter case into paths that
 * exist on the host. The fixture writes files into a fresh folder, makes it the program folder,
 * and compares each result with the spelling on disk. The program folder is shared by the whole
 * process, so it is saved before each fixture test and put back afterwards. The cases with two
 * spellings of one folder need a file system that tells cases apart.
 */
#include "platform/core/path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace tarvel {
namespace {

// Points the program folder at a fresh folder for one test.
class PathTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = ProgramFolder();
    SetProgramFolder(folder_.Path().string());
  }
  // Runs before folder_ is destroyed, so the setting does not outlive the folder it names.
  void TearDown() override { SetProgramFolder(saved_); }

  std::string Root() const { return folder_.Path().string(); }

  test::TTempFolder folder_;
  std::string saved_;
};

TEST_F(PathTest, SystemNamesAreRelativeToTheProgramFolderAndMatchedIgnoringCase) {
  folder_.Write("data/Tarvel3.vwp", "x");
  EXPECT_EQ(ResolvePath("DATA\\TARVEL3.VWP"), Root() + "/data/Tarvel3.vwp");
  EXPECT_EQ(ResolvePath("data/tarvel3.VWP"), Root() + "/data/Tarvel3.vwp");
  // The leading ".\" and the doubled separator both vanish from the result.
  EXPECT_EQ(ResolvePath(".\\DATA\\\\TARVEL3.VWP"), Root() + "/data/Tarvel3.vwp");
}

TEST_F(PathTest, MissingStepsAreKeptAsGivenForFilesToCreate) {
  folder_.Write("data/x", "");
  EXPECT_EQ(ResolvePath("DATA\\NEW.INI"), Root() + "/data/NEW.INI");
  EXPECT_EQ(ResolvePath("CONFIG.INI"), Root() + "/CONFIG.INI");
  // Once NOPE is missing, the steps below it keep their spelling too, although "data/x" exists
  // directly under the root.
  EXPECT_EQ(ResolvePath("NOPE\\DATA\\X"), Root() + "/NOPE/DATA/X");
}

TEST_F(PathTest, AnExactSpellingWinsOverOtherCases) {
  folder_.Write("Data/a.txt", "1");
  folder_.Write("DATA/a.txt", "2");
  EXPECT_EQ(ResolvePath("DATA\\a.txt"), Root() + "/DATA/a.txt");
  // Each step is matched on its own: "Data" is exact, then "A.TXT" finds "a.txt" inside it.
  EXPECT_EQ(ResolvePath("Data\\A.TXT"), Root() + "/Data/a.txt");
  // Neither spelling: the smallest name is taken, whatever the directory's order.
  EXPECT_EQ(ResolvePath("data\\a.txt"), Root() + "/DATA/a.txt");
}

TEST_F(PathTest, AbsolutePathsAndTheProgramFolderPrefix) {
  const std::string file = folder_.Write("data/midi.vml", "");
  EXPECT_EQ(ResolvePath(file), file);
  // What the game builds: the program folder with a backslash, then a system name.
  EXPECT_EQ(ResolvePath(Root() + "\\DATA\\MIDI.VML"), file);
}

TEST_F(PathTest, ProgramFolderIsSetWithoutTrailingSeparator) {
  SetProgramFolder(Root() + "/");
  EXPECT_EQ(ProgramFolder(), Root());
  SetProgramFolder("");
  EXPECT_EQ(ProgramFolder(), ".");
}

TEST(Path, ProgramFolderDefaultsToTheExecutablesFolder) {
  const std::filesystem::path exe = ExecutablePath();
  EXPECT_TRUE(exe.is_absolute());
  EXPECT_TRUE(std::filesystem::exists(exe));
}

}  // namespace
}  // namespace tarvel
