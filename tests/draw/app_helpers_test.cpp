/*
 * Exercises small helpers between the drawing code and the platform layer: comparing names,
 * finding a display or sound among an owner's components, copying picture lists, and acting
 * through the global Application. Most tests need no backend. ApplicationHelpers installs a
 * headless one and reads back from it what the helpers did. The program folder and the backend are
 * shared by the whole process, so the folder is put back at the end of its test and the backend is
 * removed after each test that installs one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "draw/helpers.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/component.h"
#include "platform/core/path.h"
#include "platform/media/imagelist.h"
#include "platform/media/sound.h"
#include "platform/system/application.h"
#include "platform/system/display.h"

namespace tarvel {
namespace {

TEST(Names, SameNameIgnoresCaseByTheWindowsTable) {
  // The third row needs the Windows table, as folding ASCII letters alone would leave 0xC8 and
  // 0xE8 different. Its A is written \x41 because a plain A after \xC8 would be read as one more
  // hex digit.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Btn_EXIT", "btn_exit", true},
      {"WIN_MAINMENU", "Win_MainMenu", true},
      {"\xC8\x41S", "\xE8\x61s", true},  // C with caron in both cases
      {"Btn_EXIT", "Btn_EXIT2", false},
      {"Lab_A", "Lab_B", false},
      {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Names, NameInListLooksAtEveryElement) {
  EXPECT_FALSE(NameInList("Btn_OK", std::vector<std::string>{}));
  EXPECT_FALSE(NameInList("Btn_OK", {}));
  EXPECT_TRUE(NameInList("btn_ok", std::vector<std::string>{"Btn_Cancel", "BTN_OK", "Btn_Help"}));
  EXPECT_TRUE(NameInList("Btn_Help", {"Btn_Cancel", "BTN_OK", "btn_help"}));
  // Whole names must match; a common beginning is not enough.
  EXPECT_FALSE(NameInList("Btn_", {"Btn_Cancel", "BTN_OK"}));
}

TEST(ProgramFolder, ExeDirEndsWithABackslash) {
  const std::string saved = ProgramFolder();
  SetProgramFolder("/opt/game");
  EXPECT_EQ(ExeDir(), "/opt/game\\");
  SetProgramFolder(saved);
  EXPECT_EQ(ExeDir(), saved + "\\");
}

TEST(FindComponents, TheLastDisplayAndSoundOfTheOwner) {
  TComponent owner(nullptr);
  EXPECT_EQ(FindDXDraw(&owner), nullptr);
  EXPECT_EQ(FindDXSound(&owner), nullptr);
  EXPECT_EQ(FindDXDraw(nullptr), nullptr);
  EXPECT_EQ(FindDXSound(nullptr), nullptr);

  auto* first = new TDXDraw(&owner);
  auto* sound = new TDXSound(&owner);
  auto* second = new TDXDraw(&owner);
  // Added last and neither display nor sound, so the search has to pass over it instead of taking
  // the owner's last component.
  new TComponent(&owner);
  EXPECT_EQ(FindDXDraw(&owner), second);
  EXPECT_NE(FindDXDraw(&owner), first);
  EXPECT_EQ(FindDXSound(&owner), sound);
}

TEST(CopyImageList, AppendsCopiesInOrder) {
  TComponent owner(nullptr);
  auto* source = new TDXImageList(&owner);
  auto* dest = new TDXImageList(&owner);
  for (const char* name : {"GRASS", "DIRT"}) {
    TPictureCollectionItem* item = source->Items().Add();
    item->SetName(name);
    item->SetPatternWidth(12);
    item->SetTransparent(false);
  }
  // Already in the target, so it must keep its place ahead of the copies.
  dest->Items().Add()->SetName("ROCKYSAND");

  EXPECT_EQ(CopyImageList(dest, source), dest);
  ASSERT_EQ(dest->Count(), 3);
  EXPECT_EQ(dest->Items().Items(0)->Name(), "ROCKYSAND");
  EXPECT_EQ(dest->Items().Items(1)->Name(), "GRASS");
  EXPECT_EQ(dest->Items().Items(2)->Name(), "DIRT");
  EXPECT_EQ(dest->Items().Items(2)->PatternWidth(), 12);
  EXPECT_FALSE(dest->Items().Items(2)->Transparent());
  // A copy has to be an object of its own, not the source's item shared between two lists.
  EXPECT_NE(dest->Items().Items(1), source->Items().Items(0));
  EXPECT_EQ(source->Count(), 2);

  // Into itself: every picture once more, and the copy ends.
  CopyImageList(source, source);
  ASSERT_EQ(source->Count(), 4);
  EXPECT_EQ(source->Items().Items(3)->Name(), "DIRT");
  EXPECT_EQ(CopyImageList(nullptr, source), nullptr);
}

class ApplicationHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<THeadlessBackend>();
    // Taken before the move, which leaves the unique_ptr empty. The tests use it to set and
    // inspect the backend that Application works with.
    headless = backend.get();
    Application.SetBackend(std::move(backend));
  }
  void TearDown() override { Application.SetBackend(nullptr); }
  THeadlessBackend* headless = nullptr;
};

TEST_F(ApplicationHelpers, CursorMessageBoxAndTermination) {
  headless->SetCursorPos(321, 123);
  EXPECT_EQ(CursorPos(), Point(321, 123));

  ShowMessageBox("Cannot open file DATA\\TARVEL3.VWP");
  ASSERT_EQ(headless->MessageBoxes().size(), 1u);
  EXPECT_EQ(headless->MessageBoxes()[0], "Message: Cannot open file DATA\\TARVEL3.VWP");

  EXPECT_FALSE(Application.Terminated());
  TerminateApp();
  EXPECT_TRUE(Application.Terminated());
}

}  // namespace
}  // namespace tarvel
