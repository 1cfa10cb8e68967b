// The new-game windows: kind of game, number of players, one page per player, and the way
// forward into the game or back to the menu.
#include <gtest/gtest.h>

#include "controls/vcheckbox.h"
#include "controls/vedit.h"
#include "controls/vpanel.h"
#include "controls/vspin_edit.h"
#include "controls/vwin_control.h"
#include "game/player_colors.h"
#include "game_fixture.h"

namespace tarvel {
namespace {

using Names = std::vector<std::string>;

// Starts the real game, clicks into the new-game state and then walks the setup windows as a
// player would, from WIN_NEWGAME_MAIN through the pages of WIN_NEWGAME_CHAR to the story or map
// window. Clicks and changes go to the game as messages, and the tests read back window
// visibility, control values and the game's own fields. The helpers look a control up by window
// and name at each call and keep no state of their own. What a click does depends on the page
// shown, so the order and number of clicks in a test matter.
class NewGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Start();
    // Leaves the game in the new-game state with WIN_NEWGAME_MAIN on top, which is where the tests
    // begin.
    Click("WIN_MAINMENU", "Btn_NEWGAME");
  }
  TVCheckBox* Box(const std::string& window, const std::string& name) {
    return dynamic_cast<TVCheckBox*>(Control(window, name));
  }
  // A click on a check box: it toggles, then reports the change.
  void Toggle(const std::string& window, const std::string& name) {
    // The box is set before the message goes out, so that the game finds the new value when it
    // handles the change.
    TVCheckBox* box = Box(window, name);
    box->SetChecked(!box->Checked());
    Change(window, name);
  }
  // Needs no Change call: setting the value is enough for game->PlayerCount to follow.
  void SetPlayers(int count) { dynamic_cast<TVSpinEdit*>(Control("WIN_NEWGAME_MAIN", "SE_Players"))->SetValue(count); }
  bool Visible(const std::string& window) { return Window(window)->Visible(); }
  std::string PageTitle() { return dynamic_cast<TVPanel*>(Control("WIN_NEWGAME_CHAR", "Pan_Player"))->Caption(); }
  TVEdit* NameBox() { return dynamic_cast<TVEdit*>(Control("WIN_NEWGAME_CHAR", "Ed_Name")); }
  // Reads the colour from the panel and not from the player record, so that a test can compare the
  // two.
  TColor PageColour() { return dynamic_cast<TVGraphControl*>(Control("WIN_NEWGAME_CHAR", "Pan_Color"))->Color(); }
};

// With one player there is a single page, so one Btn_NEXT leaves WIN_NEWGAME_CHAR; game->Campaign
// then decides between story and map.
TEST_F(NewGameTest, OnePlayerGoesStraightOnToTheStoryOrTheMap) {
  EXPECT_TRUE(Box("WIN_NEWGAME_MAIN", "CB_Camp")->Checked());
  EXPECT_FALSE(Box("WIN_NEWGAME_MAIN", "CB_Custom")->Checked());
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  EXPECT_FALSE(Visible("WIN_NEWGAME_MAIN"));
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  EXPECT_TRUE(Visible("WIN_NEWGAME_STORY"));
  EXPECT_FALSE(Visible("WIN_NEWGAME_CHAR"));

  // Back to the first window, then the custom game.
  Click("WIN_NEWGAME_STORY", "Btn_PREV");
  EXPECT_TRUE(Visible("WIN_NEWGAME_CHAR"));
  EXPECT_FALSE(Visible("WIN_NEWGAME_STORY"));
  Click("WIN_NEWGAME_CHAR", "Btn_PREV");
  EXPECT_TRUE(Visible("WIN_NEWGAME_MAIN"));
  // Checking CB_Custom must also clear CB_Camp and game->Campaign, or the next walk would end at
  // the story again.
  Toggle("WIN_NEWGAME_MAIN", "CB_Custom");
  EXPECT_FALSE(Box("WIN_NEWGAME_MAIN", "CB_Camp")->Checked());
  EXPECT_FALSE(game->Campaign);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  EXPECT_TRUE(Visible("WIN_NEWGAME_MAP"));
  Click("WIN_NEWGAME_MAP", "Btn_PREV");
  EXPECT_TRUE(Visible("WIN_NEWGAME_CHAR"));
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_MAP", "Btn_NEXT");
  EXPECT_EQ(game->State, kStateInGame);
}

TEST_F(NewGameTest, ThreePlayersVisitThreePagesThenTheStory) {
  SetPlayers(3);
  EXPECT_EQ(game->PlayerCount, 3);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  EXPECT_EQ(PageTitle(), "Hr\xE1\xE8 \xC8\xEDslo [1]");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  // EditPlayer counts from 1 while Players counts from 0, so page 2 shows Players[1], whose
  // default colour is blue.
  EXPECT_EQ(game->EditPlayer, 2);
  EXPECT_TRUE(Visible("WIN_NEWGAME_CHAR"));
  EXPECT_EQ(PageColour(), clBlue);
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  EXPECT_EQ(PageTitle(), "Hr\xE1\xE8 \xC8\xEDslo [3]");
  // Only the first player starts as human, so page 3 comes up with CB_CPU checked.
  EXPECT_FALSE(Box("WIN_NEWGAME_CHAR", "CB_Human")->Checked());
  EXPECT_TRUE(Box("WIN_NEWGAME_CHAR", "CB_CPU")->Checked());
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  EXPECT_TRUE(Visible("WIN_NEWGAME_STORY"));
  // Going on to the story does not move EditPlayer past the last page or back to 1.
  EXPECT_EQ(game->EditPlayer, 3);
}

// In a pair one box is always checked: clearing either one makes the game check its partner and
// store the result in the player shown.
TEST_F(NewGameTest, TheCheckBoxPairsActLikeRadioButtonsAndStoreTheShownPlayerOnly) {
  SetPlayers(2);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  Toggle("WIN_NEWGAME_CHAR", "CB_Human");  // unchecks it
  EXPECT_TRUE(Box("WIN_NEWGAME_CHAR", "CB_CPU")->Checked());
  EXPECT_FALSE(game->Players[0].Human);
  Toggle("WIN_NEWGAME_CHAR", "CB_CPU");  // unchecks it: the other is checked again
  EXPECT_TRUE(Box("WIN_NEWGAME_CHAR", "CB_Human")->Checked());
  EXPECT_TRUE(game->Players[0].Human);
  Toggle("WIN_NEWGAME_CHAR", "CB_Random");
  EXPECT_TRUE(game->Players[0].Random);
  // Page 2 was never opened, so the second player still has the defaults after three changes on
  // page 1.
  EXPECT_FALSE(game->Players[1].Human);
  EXPECT_FALSE(game->Players[1].Random);
}

// The walk starts at red: the first step gives blue, the tenth gives red again, and one step back
// from red wraps round to olive.
TEST_F(NewGameTest, TenNextColoursComeBackToTheStartAndPreviousStepsBack) {
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  for (int i = 0; i < 10; ++i) {
    Click("WIN_NEWGAME_CHAR", "Btn_Next_CL");
    EXPECT_EQ(PageColour(), game->Players[0].Color);
    if (i == 0) {
      EXPECT_EQ(game->Players[0].Color, clBlue);
    }
  }
  EXPECT_EQ(game->Players[0].Color, clRed);
  Click("WIN_NEWGAME_CHAR", "Btn_Prev_CL");
  EXPECT_EQ(game->Players[0].Color, clOlive);
  EXPECT_EQ(PageColour(), clOlive);
}

TEST_F(NewGameTest, ATypedNameIsKeptAcrossPagesAndAcrossNewGames) {
  SetPlayers(2);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  NameBox()->SetText("Arthur");
  // SetText only fills the box; this message makes the game take the name over.
  Change("WIN_NEWGAME_CHAR", "Ed_Name");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  EXPECT_EQ(NameBox()->Text(), "Nezn\xE1m\xFD Hrdina");
  Click("WIN_NEWGAME_CHAR", "Btn_PREV");
  EXPECT_EQ(NameBox()->Text(), "Arthur");
  // From page 1 of 2, the first click opens page 2 and the second one the story.
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_STORY", "Btn_NEXT");
  Click("WIN_STATUS3", "Btn_Menu");

  // The second setup shows the same choices and opens at the page last shown.
  Click("WIN_MAINMENU", "Btn_NEWGAME");
  EXPECT_EQ(dynamic_cast<TVSpinEdit*>(Control("WIN_NEWGAME_MAIN", "SE_Players"))->Value(), 2);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  // EditPlayer was 2 when the first setup was left, and a new setup does not reset it.
  EXPECT_EQ(PageTitle(), "Hr\xE1\xE8 \xC8\xEDslo [2]");
  Click("WIN_NEWGAME_CHAR", "Btn_PREV");
  EXPECT_EQ(NameBox()->Text(), "Arthur");
}

TEST_F(NewGameTest, FewerPlayersThanTheLastPageLeadStraightOnFromThatPage) {
  SetPlayers(3);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  // The clicks that follow are counted from page 3: three steps back lead over pages 2 and 1 to
  // the first window.
  ASSERT_EQ(game->EditPlayer, 3);
  Click("WIN_NEWGAME_CHAR", "Btn_PREV");
  Click("WIN_NEWGAME_CHAR", "Btn_PREV");
  Click("WIN_NEWGAME_CHAR", "Btn_PREV");
  ASSERT_TRUE(Visible("WIN_NEWGAME_MAIN"));
  // Back on page 1 after stepping back; go forward to page 3 again and leave from there.
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_STORY", "Btn_NEXT");
  Click("WIN_STATUS3", "Btn_Menu");
  Click("WIN_MAINMENU", "Btn_NEWGAME");
  // Lowering the count to 1 leaves EditPlayer at 3. Page 3 is therefore shown once more, and as 3
  // is not below 1, the next click goes on to the story.
  SetPlayers(1);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  EXPECT_EQ(PageTitle(), "Hr\xE1\xE8 \xC8\xEDslo [3]");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  EXPECT_TRUE(Visible("WIN_NEWGAME_STORY"));
}

TEST_F(NewGameTest, APlayerCountOutsideOneToFiveIsHeldAtTheNearestEnd) {
  auto* players = dynamic_cast<TVSpinEdit*>(Control("WIN_NEWGAME_MAIN", "SE_Players"));
  // The control's own limits are widened to 0 and 9 so that 8 and 0 get through to the game, whose
  // limits are tested here: 8 becomes 5 and 0 becomes 1, in PlayerCount and in the control alike.
  players->SetMinValue(0);
  players->SetMaxValue(9);
  players->SetValue(8);
  EXPECT_EQ(game->PlayerCount, 5);
  EXPECT_EQ(players->Value(), 5);
  players->SetValue(0);
  EXPECT_EQ(game->PlayerCount, 1);
  EXPECT_EQ(players->Value(), 1);
}

TEST_F(NewGameTest, BackFromTheFirstWindowHidesTheSetupAndShowsTheMenu) {
  Click("WIN_NEWGAME_MAIN", "Btn_PREV");
  EXPECT_EQ(game->State, kStateMainMenu);
  // The parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINMENU"}));
}

}  // namespace
}  // namespace tarvel
