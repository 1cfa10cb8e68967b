// The window table over a layout that lacks some of the game's windows and controls: the
// game says which at start, in one message box, and goes on without them.
#include <gtest/gtest.h>

#include "controls/vsurf_drawer.h"
#include "controls/vwin_control.h"
#include "game/win_ctrl.h"
#include "game_fixture.h"
#include "platform/system/application.h"

namespace tarvel {
namespace {

using Names = std::vector<std::string>;

TEST_F(GameTest, ACompleteLayoutFillsEveryEntryOfTheTable) {
  Start();
  const TWinCtrl& w = *game->WinCtrl;
  EXPECT_EQ(w.Desk, Window("DESK"));
  EXPECT_EQ(w.WinCredits, Window("WIN_CREDITS"));
  EXPECT_EQ(static_cast<TVControl*>(w.SdSurface), Control("WIN_MAINVIEW", "SD_SURFACE"));
  EXPECT_NE(w.SdUnit, nullptr);
  EXPECT_NE(w.SdPlayer, nullptr);
  EXPECT_NE(w.SdCredits, nullptr);
  EXPECT_TRUE(MissingLayoutParts(w).empty());
}

TEST_F(GameTest, MissingWindowsAndControlsAreToldOnceAndTheGameGoesOn) {
  WriteData({"WIN_NEWGAME_MAIN", "WIN_CREDITS", "WIN_OPT_GFX/CB_Full", "WIN_MAINVIEW/SD_SURFACE"});
  Start();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(backend->MessageBoxes().size(), 1u);
  const std::string& box = backend->MessageBoxes()[0];
  for (const char* part : {"WIN_NEWGAME_MAIN", "WIN_CREDITS", "WIN_OPT_GFX/CB_Full", "WIN_MAINVIEW/SD_SURFACE"}) {
    EXPECT_NE(box.find(part), std::string::npos) << part << " in " << box;
  }
  // The credits' drawer is not named on its own: its window is missing.
  EXPECT_EQ(box.find("SD_CREDITS"), std::string::npos) << box;
  EXPECT_EQ(game->WinCtrl->SdCredits, nullptr);

  // What needs the missing parts does nothing; the rest works.
  Click("WIN_MAINMENU", "Btn_NEWGAME");
  EXPECT_EQ(game->State, kStateNewGame);
  Click("WIN_MAINMENU", "Btn_INFO");
  Click("WIN_INFO", "Btn_Credits");
  Click("WIN_MAINMENU", "Btn_OPTIONS");
  Click("WIN_OPTIONS", "Btn_GFX");
  Change("WIN_OPT_GFX", "Btn_1024x32");
  game->SetState(kStateInGame);
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINVIEW", "WIN_STATUS1", "WIN_STATUS2", "WIN_STATUS3"}));
  for (int i = 0; i < 3; ++i) Application.RunOnePass();
}

TEST_F(GameTest, ADrawerNameOnAControlOfAnotherClassCountsAsMissing) {
  WriteData({}, {"WIN_STATUS1/SD_UNIT"});
  Start();
  ASSERT_NE(Control("WIN_STATUS1", "SD_UNIT"), nullptr);
  EXPECT_EQ(game->WinCtrl->SdUnit, nullptr);
  ASSERT_EQ(backend->MessageBoxes().size(), 1u);
  EXPECT_NE(backend->MessageBoxes()[0].find("WIN_STATUS1/SD_UNIT"), std::string::npos);
}

TEST_F(GameTest, AMissingLayoutFileIsToldByTheControllerAlone) {
  WriteData();
  std::filesystem::remove(root / "DATA" / "TARVEL3.VWP");
  Start();
  ASSERT_EQ(backend->MessageBoxes().size(), 1u);
  EXPECT_NE(backend->MessageBoxes()[0].find("TARVEL3.VWP"), std::string::npos);
  EXPECT_EQ(game->WinCtrl->WinMainMenu, nullptr);
  game->SetState(kStateNewGame);
  game->SetState(kStateInGame);
  game->SetState(kStateMainMenu);
  for (int i = 0; i < 3; ++i) Application.RunOnePass();
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

TEST_F(GameTest, AWindowThatGoesAwayLeavesItsEntryEmpty) {
  Start();
  Free(Window("WIN_CREDITS"));
  EXPECT_EQ(game->WinCtrl->WinCredits, nullptr);
  EXPECT_EQ(game->WinCtrl->SdCredits, nullptr);  // its drawer went with it
  Click("WIN_MAINMENU", "Btn_INFO");
  Click("WIN_INFO", "Btn_Credits");
  EXPECT_TRUE(Window("WIN_INFO")->Visible());
  for (int i = 0; i < 3; ++i) Application.RunOnePass();
}

}  // namespace
}  // namespace tarvel
