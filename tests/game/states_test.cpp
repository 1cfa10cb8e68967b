// The game's start, its three states with their screens and music, and its configuration.
#include <gtest/gtest.h>

#include "controller/controller.h"
#include "controls/vcheckbox.h"
#include "controls/vimage.h"
#include "controls/vwin_control.h"
#include "game_fixture.h"
#include "music/midplay.h"
#include "platform/core/errors.h"
#include "platform/media/imagelist.h"
#include "platform/system/application.h"

namespace tarvel {
namespace {

using Names = std::vector<std::string>;

// Starts the game and moves it between main menu, new game and in game, by SetState or by the
// buttons, then checks the visible windows, the play list and the desktop picture. Other tests
// cover the configuration, the music switch and unreadable data files. A configuration or a
// changed data folder has to be written before Start, which reads both and writes the folder
// itself if no test has done so. Each test begins with a new game from the fixture.
TEST_F(GameTest, StartsInTheMainMenuWithItsMusicAndDefaultPlayers) {
  Start();
  EXPECT_EQ(game->State, kStateMainMenu);
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINMENU"}));
  EXPECT_EQ(PlayList(), Names{"SongA"});
  EXPECT_TRUE(game->PlayMIDI);
  EXPECT_FALSE(game->ShowFPS);  // InitGame's default, no configuration file
  EXPECT_EQ(game->PlayerCount, 1);
  EXPECT_TRUE(game->Campaign);
  EXPECT_EQ(game->EditPlayer, 1);
  // All five players are filled in although PlayerCount is 1, each with a colour of its own and
  // only the first one human.
  const TColor colours[] = {clRed, clBlue, clYellow, clGray, clFuchsia};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(game->Players[i].Name, "Nezn\xE1m\xFD Hrdina");
    EXPECT_EQ(game->Players[i].Color, colours[i]);
    EXPECT_EQ(game->Players[i].Human, i == 0);
    EXPECT_FALSE(game->Players[i].Random);
  }
  EXPECT_TRUE(backend->MessageBoxes().empty());
}

TEST_F(GameTest, NewGameOpensOverTheMenuWithoutChangingTheMusic) {
  Start();
  // The segment is compared by address, because equal song names in the play list would not show
  // that the music had been started anew.
  TSegment* playing = game->MIDIPlay->CurrentSegment();
  Click("WIN_MAINMENU", "Btn_NEWGAME");
  EXPECT_EQ(game->State, kStateNewGame);
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINMENU", "WIN_NEWGAME_MAIN"}));
  EXPECT_EQ(PlayList(), Names{"SongA"});
  EXPECT_EQ(game->MIDIPlay->CurrentSegment(), playing);
}

TEST_F(GameTest, InGameShowsTheGameWindowsAndItsMusicAndTheMenuButtonReturns) {
  Start();
  game->SetState(kStateNewGame);
  Click("WIN_NEWGAME_MAIN", "Btn_NEXT");
  Click("WIN_NEWGAME_CHAR", "Btn_NEXT");
  Click("WIN_NEWGAME_STORY", "Btn_NEXT");
  EXPECT_EQ(game->State, kStateInGame);
  // The list is exact and in stacking order, so it also proves that the menu and the setup windows
  // are hidden.
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINVIEW", "WIN_STATUS1", "WIN_STATUS2", "WIN_STATUS3"}));
  EXPECT_EQ(PlayList(), Names{"SongB"});

  Click("WIN_STATUS3", "Btn_Menu");
  EXPECT_EQ(game->State, kStateMainMenu);
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINMENU"}));
  EXPECT_EQ(PlayList(), Names{"SongA"});
}

TEST_F(GameTest, BackFromTheFirstNewGameWindowIsTheMainMenu) {
  Start();
  Click("WIN_MAINMENU", "Btn_NEWGAME");
  Click("WIN_NEWGAME_MAIN", "Btn_PREV");
  EXPECT_EQ(game->State, kStateMainMenu);
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINMENU"}));
}

TEST_F(GameTest, AnUnknownStateOnlyStoresTheValue) {
  Start();
  // 7 is none of the three states: no window is shown or hidden, and only State takes the value.
  game->SetState(7);
  EXPECT_EQ(game->State, 7);
  EXPECT_EQ(VisibleWindows(), (Names{"DESK", "WIN_MAINMENU"}));
}

TEST_F(GameTest, DestroyingTheGameWithoutQuitLeavesTheConfigurationAsItWas) {
  // ShowFPS is off by default, so finding it on after Start proves that the file was read.
  const std::string config = "[Graphic]\nShowFPS=1\n";
  WriteConfigFile(config);
  Start();
  EXPECT_TRUE(game->ShowFPS);
  // Makes the running settings differ from the file; a write during destruction would then change
  // the text.
  game->SetVBlank(false);
  Application.DestroyForms();
  EXPECT_EQ(ConfigText(), config);
}

TEST_F(GameTest, ExitWritesTheConfigurationAndTerminates) {
  Start();
  // Moves VBlank away from its value at start, so that the file must hold the current setting.
  // Width and PlayMIDI are written too, although no configuration file existed.
  game->SetVBlank(false);
  Click("WIN_MAINMENU", "Btn_EXIT");
  EXPECT_TRUE(Application.Terminated());
  const std::string text = ConfigText();
  EXPECT_NE(text.find("VBlank=0"), std::string::npos) << text;
  EXPECT_NE(text.find("Width=800"), std::string::npos) << text;
  EXPECT_NE(text.find("PlayMIDI=1"), std::string::npos) << text;
}

TEST_F(GameTest, TheMusicCheckBoxStopsAndRestartsThePlayList) {
  Start();
  ASSERT_TRUE(game->MIDIPlay->IsPlaying());
  auto* play = static_cast<TVCheckBox*>(Control("WIN_OPT_MIDI", "CB_Play"));
  // The box is read after Show, since it has to agree with game->PlayMIDI once the window is open.
  game->WinCtrl->WinOptMidi->Show();
  EXPECT_TRUE(play->Checked());
  play->SetChecked(false);
  Change("WIN_OPT_MIDI", "CB_Play");
  EXPECT_FALSE(game->PlayMIDI);
  EXPECT_FALSE(game->MIDIPlay->IsPlaying());
  play->SetChecked(true);
  Change("WIN_OPT_MIDI", "CB_Play");
  EXPECT_TRUE(game->PlayMIDI);
  EXPECT_TRUE(game->MIDIPlay->IsPlaying());
}

TEST_F(GameTest, TheDesktopShowsItsInGamePictureInGameWhenTheLibraryHasOne) {
  Start();
  auto* desk = static_cast<TVGraphControl*>(game->WinCtrl->Desk);
  ASSERT_NE(desk, nullptr);
  // Without the picture the desktop keeps the layout's.
  game->SetState(kStateNewGame);
  game->SetState(kStateInGame);
  EXPECT_EQ(desk->BkgImage()->Imagename(), "Desk");
  game->SetState(kStateMainMenu);
  // An item with the name is enough. The game looks for it at the change of state, so a picture
  // added after the start is found.
  game->Controller->ImageList()->Items().Add()->SetName("DeskInGame");
  // The game is entered twice, to show that the picture is put back on leaving and found again on
  // return.
  const std::pair<int, const char*> steps[] = {
      {kStateNewGame, "Desk"}, {kStateInGame, "DeskInGame"}, {kStateMainMenu, "Desk"}, {kStateInGame, "DeskInGame"}};
  for (const auto& [state, picture] : steps) {
    game->SetState(state);
    EXPECT_EQ(desk->BkgImage()->Imagename(), picture) << "state " << state;
  }
}

TEST_F(GameTest, WithTheMusicOffTheSoundFontIsReadOnlyWhenTheMusicIsTurnedOn) {
  WriteConfigFile("[MIDI]\nPlayMIDI=0\n");
  Start();
  ASSERT_FALSE(game->PlayMIDI);
  // The synthesizer exists even with the music off; only the reading of its sound font is put off.
  ASSERT_NE(game->MIDIPlay->Synth(), nullptr);
  EXPECT_FALSE(game->MIDIPlay->IsPlaying());
  EXPECT_FALSE(game->MIDIPlay->Synth()->SoundFontRead());
  game->SetState(kStateNewGame);
  game->SetState(kStateInGame);  // another play list, still silent
  game->SetState(kStateMainMenu);
  // Changing play lists while silent must not read the font either. Turning the music on below is
  // what does it.
  EXPECT_FALSE(game->MIDIPlay->Synth()->SoundFontRead());
  auto* play = static_cast<TVCheckBox*>(Control("WIN_OPT_MIDI", "CB_Play"));
  game->WinCtrl->WinOptMidi->Show();
  play->SetChecked(true);
  Change("WIN_OPT_MIDI", "CB_Play");
  EXPECT_TRUE(game->MIDIPlay->IsPlaying());
  EXPECT_TRUE(game->MIDIPlay->Synth()->SoundFontRead());
}

}  // namespace
}  // namespace tarvel

namespace tarvel {
namespace {

TEST_F(GameTest, APictureLibraryThatCannotBeReadIsToldAndTheMenuComesBack) {
  // The folder is written first because Start would otherwise write it later and bring the removed
  // file back.
  WriteData();
  std::filesystem::remove(root / "DATA" / "CHARS.VTL");
  Start();
  game->SetState(kStateNewGame);
  game->SetState(kStateInGame);
  // Stops the test when there is no box, as the next line takes the first one.
  ASSERT_EQ(backend->MessageBoxes().size(), 1u);
  EXPECT_EQ(backend->MessageBoxes()[0], "Message: Cannot open file " + (root / "DATA" / "CHARS.VTL").string());
  EXPECT_EQ(game->State, kStateMainMenu);
  EXPECT_EQ(VisibleWindows(), (std::vector<std::string>{"DESK", "WIN_MAINMENU"}));
  // A few passes of the main loop show that the game still runs after the failed change of state.
  for (int i = 0; i < 3; ++i) Application.RunOnePass();
}

TEST_F(GameTest, ADamagedDataFileAtStartIsNamedInTheError) {
  for (const char* name : {"TARVEL3.VWP", "TEXTS.VTX", "MIDI.VML"}) {
    // Writes every file whole again, so that only the one named in this round is damaged.
    WriteData();
    const std::filesystem::path file = root / "DATA" / name;
    // Three bytes less make the reading run out of data before the file's proper end.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 3);
    std::string error;
    try {
      Start();
    } catch (const Exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "Stream read error in file " + file.string()) << name;
    // Clears away what the failed start left before the next round starts anew; the two pointers
    // must not outlive their objects.
    Application.DestroyForms();
    form = nullptr;
    game = nullptr;
  }
}

}  // namespace
}  // namespace tarvel
