// The game's additions for a desktop: the music volume from CONFIG.INI to the synthesizer and
// back, and the full-screen toggle shown in the graphics options.
#include <gtest/gtest.h>

#include "controls/vcheckbox.h"
#include "game/control_access.h"
#include "game_fixture.h"
#include "music/midi_synth.h"
#include "music/midplay.h"
#include "platform/system/application.h"

namespace tarvel {
namespace {

// Each case is a whole run: the file is written, Start reads it, Quit saves it. A missing or
// unreadable value gives 100, and numbers are limited to 0 to 100, so 250 becomes 100 and -4
// becomes 0.
TEST_F(GameTest, TheMusicVolumeIsReadAppliedAndWritten) {
  struct {
    const char* Config;
    int Volume;
  } cases[] = {{"", 100}, {"[MIDI]\r\nVolume=30\r\n", 30}, {"[MIDI]\r\nVolume=250\r\n", 100}, {"[MIDI]\r\nVolume=-4\r\n", 0},
               {"[MIDI]\r\nVolume=loud\r\n", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Config);
    WriteConfigFile(c.Config);
    Start();
    EXPECT_EQ(game->MusicVolume, c.Volume);
    // Without a synthesizer only the game's own value can be checked.
    if (game->MIDIPlay->Synth()) {
      EXPECT_EQ(game->MIDIPlay->Synth()->Volume(), c.Volume);
    }
    // The new volume differs from the loaded one (100 becomes 70, 30 and 0 become 100), so finding
    // it in the file proves that Quit saved the change.
    game->SetMusicVolume(c.Volume == 100 ? 70 : 100);
    const int chosen = game->MusicVolume;
    game->Quit();
    EXPECT_NE(ConfigText().find("Volume=" + std::to_string(chosen)), std::string::npos) << ConfigText();
    // TearDown runs only after the last case, so each pass clears up for the next Start itself.
    Application.DestroyForms();
    Application.ResetTerminated();
  }
}

TEST_F(GameTest, TheFullScreenKeyChangesTheSettingAsTheCheckBoxDoes) {
  Start();
  Click("WIN_MAINMENU", "Btn_OPTIONS");
  Click("WIN_OPTIONS", "Btn_GFX");
  const auto* full = dynamic_cast<TVCheckBox*>(Control("WIN_OPT_GFX", "CB_Full"));
  ASSERT_NE(full, nullptr);
  // The starting mode is not assumed; the checks are relative to it.
  const bool before = game->FullScreen;
  EXPECT_EQ(full->Checked(), before);
  game->ToggleFullScreen();
  EXPECT_EQ(game->FullScreen, !before);
  EXPECT_EQ(full->Checked(), !before);
  EXPECT_EQ(backend->Mode().FullScreen, !before);
  game->ToggleFullScreen();
  EXPECT_EQ(game->FullScreen, before);
  EXPECT_EQ(full->Checked(), before);
}

}  // namespace
}  // namespace tarvel
