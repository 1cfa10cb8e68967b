// Computer players in the game: a game of computer players only plays itself to its end,
// shown or not, every shown unit where the rules have it; input during a shown computer turn
// hurries it; [Game] ComputerMoves is read and written.
#include <gtest/gtest.h>

#include <utility>

#include "engine/character.h"
#include "engine/tarvel_engine.h"
#include "game/computer_turns.h"
#include "game/custom_game.h"
#include "game_fixture.h"
#include "rules/setup.h"
#include "rules/validate.h"

namespace tarvel {
namespace {

class ComputerTurnsTest : public GameTest {
 protected:
  // A new game of the seats (true: human) on a 30 x 30 map, shown in state 2.
  TCustomGame& Play(std::initializer_list<bool> humans, bool fog = false) {
    Start();
    rules::GameSetup setup;
    setup.seed = 12;
    setup.size = 30;
    setup.fog = fog;
    for (bool human : humans) setup.players.push_back({human ? "Jana" : "Petr", clRed, human, false});
    game->SetState(kStateInGame);
    game->Custom->Load(rules::NewGame(setup), std::nullopt, std::nullopt);
    EXPECT_TRUE(game->PlayingCustom());
    return *game->Custom;
  }
  // Frames of `ms` milliseconds each until the game is won or `frames` have passed.
  int RunFrames(int frames, uint32_t ms) {
    int run = 0;
    for (; run < frames && !game->Custom->State().Over(); ++run) {
      backend->AdvanceClock(ms);
      game->PaintFrame();
      EXPECT_TRUE(rules::Problems(game->Custom->State()).empty());
    }
    return run;
  }
  void ExpectShownAsTheRulesHaveIt() {
    const TCustomGame& custom = *game->Custom;
    for (const rules::Unit& unit : custom.State().units) {
      const TChar* shown = custom.ShownUnit(unit.id);
      ASSERT_NE(shown, nullptr) << unit.id;
      EXPECT_EQ(shown->X, unit.cell.x) << unit.id;
      EXPECT_EQ(shown->Y, unit.cell.y) << unit.id;
      EXPECT_EQ(shown->HP, unit.hp) << unit.id;
    }
  }
};

TEST_F(ComputerTurnsTest, AGameOfComputerPlayersPlaysItselfToItsEndWithItsMovesNotShown) {
  TCustomGame& custom = Play({false, false});
  game->Computer->Shown = false;
  // A whole turn within each frame: the game is over in no more frames than it has turns.
  const int frames = RunFrames(1000, 16);
  ASSERT_TRUE(custom.State().Over());
  EXPECT_LE(frames, 2 * custom.State().day);
  ExpectShownAsTheRulesHaveIt();
}

TEST_F(ComputerTurnsTest, AGameOfComputerPlayersPlaysItselfToItsEndWithItsMovesShown) {
  TCustomGame& custom = Play({false, false});
  ASSERT_TRUE(game->Computer->Shown);
  // Shown, a turn takes many frames: one action after another, each walk step by step.
  RunFrames(20, 50);
  EXPECT_EQ(custom.State().turn, 0);
  EXPECT_GT(RunFrames(100000, 200), 500);
  ASSERT_TRUE(custom.State().Over());
  ExpectShownAsTheRulesHaveIt();
}

TEST_F(ComputerTurnsTest, AKeyOrAClickDuringAShownComputerTurnShowsTheRestOfItAtOnce) {
  TCustomGame& custom = Play({false, true});
  for (uint16_t code : {uint16_t{VM_KEYDOWN}, uint16_t{VM_MOUSEDOWN}}) {
    // Until the computer player's first unit walks.
    const int day = custom.State().day;
    while (!custom.Walking()) RunFrames(1, 50);
    EXPECT_EQ(custom.State().turn, 0);
    TVMSG msg;
    msg.Code = code;
    msg.Key = VK_SPACE;
    game->HandleGlobalEvent(msg);
    EXPECT_EQ(custom.State().turn, 1);  // the human's turn now
    EXPECT_EQ(custom.State().day, day);
    EXPECT_FALSE(custom.Walking());
    ExpectShownAsTheRulesHaveIt();
    // The human's input is its own again: E ends its turn (without the question first).
    game->WarnMovesLeft = false;
    msg.Code = VM_KEYDOWN;
    msg.Key = 'E';
    game->HandleGlobalEvent(msg);
    EXPECT_EQ(custom.State().turn, 0);
  }
}

// Under the fog of war the human player watching sees nothing of a computer player's turn far
// away: the view stays, no unit of the computer player is selected, and no time is spent
// showing what cannot be seen.
TEST_F(ComputerTurnsTest, UnderTheFogWhatTheWatchingPlayerCannotSeeIsNotShown) {
  TCustomGame& custom = Play({true, false}, true);
  game->WarnMovesLeft = false;
  const int viewLeft = game->Engine->ViewLeft;
  const int viewTop = game->Engine->ViewTop;
  TVMSG msg;
  msg.Code = VM_KEYDOWN;
  msg.Key = 'E';
  game->HandleGlobalEvent(msg);
  ASSERT_EQ(custom.State().turn, 1);
  int frames = 0;
  while (custom.State().turn == 1 && frames < 1000) {
    RunFrames(1, 50);
    ++frames;
    const std::optional<int> selected = custom.SelectedId();
    if (selected && custom.State().FindUnit(*selected) != nullptr && custom.State().FindUnit(*selected)->player == 1) {
      EXPECT_TRUE(custom.InSight(custom.State().FindUnit(*selected)->cell));
    }
  }
  EXPECT_EQ(custom.State().turn, 0);
  // The pause before the turn, then all of it at once.
  EXPECT_LE(frames * 50, static_cast<int>(TComputerTurns::kTurnPauseMs) + 200);
  EXPECT_EQ(game->Engine->ViewLeft, viewLeft);
  EXPECT_EQ(game->Engine->ViewTop, viewTop);
}

TEST_F(ComputerTurnsTest, TheSettingOfComputerMovesIsReadAndWritten) {
  WriteConfigFile("[Game]\nComputerMoves=instant\n");
  Start();
  EXPECT_FALSE(game->Computer->Shown);
  game->Computer->Shown = true;
  game->Quit();
  EXPECT_NE(ConfigText().find("ComputerMoves=shown"), std::string::npos) << ConfigText();
}

}  // namespace
}  // namespace tarvel
