// A window that others cover wholly is not painted, yet what its controls do every frame goes
// on: the credits' fire burns on under the information window, drawing from the shared random
// sequence as it does in sight, so whatever draws from the sequence next gets the same numbers.
#include <gtest/gtest.h>

#include <cstdint>

#include "controls/vsurf_drawer.h"
#include "controls/vwin_control.h"
#include "draw/helpers.h"
#include "game/win_ctrl.h"
#include "game_fixture.h"
#include "platform/system/application.h"

namespace tarvel {
namespace {

class CoveredWindowTest : public GameTest {
 protected:
  // The credits shown over the main menu, with the information window made large enough to
  // cover them and, when covered, brought above them; then frames passes of the loop from a
  // fixed point of the random sequence. The sequence's state afterwards; presented counts the
  // frames that showed something new.
  uint32_t SequenceAfterCredits(bool covered, int frames, int& presented) {
    Start();
    Click("WIN_MAINMENU", "Btn_INFO");
    Click("WIN_INFO", "Btn_Credits");
    TVWinControl* info = Window("WIN_INFO");
    TVWinControl* credits = Window("WIN_CREDITS");
    EXPECT_TRUE(info != nullptr && credits != nullptr && info->Visible() && credits->Visible());
    if (info == nullptr || credits == nullptr || game->WinCtrl->SdCredits == nullptr) return 0;
    // As the game's own layout has it: the fire is drawn every frame.
    game->WinCtrl->SdCredits->SetAlwaysRedraw(true);
    info->SetBounds(0, 0, 800, 600);
    if (covered) info->BringToFront();
    Application.RunOnePass();  // the credits' drawer has its content
    RandSeed = 12345;
    const int before = backend->PresentCount();
    for (int i = 0; i < frames; ++i) Application.RunOnePass();
    presented = backend->PresentCount() - before;
    const uint32_t after = RandSeed;
    Application.DestroyForms();
    game = nullptr;
    form = nullptr;
    return after;
  }
};

TEST_F(CoveredWindowTest, TheCreditsFireDrawsTheSameNumbersCoveredAsInSight) {
  int presented = 0;
  const uint32_t inSight = SequenceAfterCredits(false, 40, presented);
  ASSERT_NE(inSight, 12345u) << "the fire drew no numbers in sight: the test shows nothing";
  EXPECT_EQ(presented, 40) << "the burning fire shows in every frame";
  const uint32_t covered = SequenceAfterCredits(true, 40, presented);
  EXPECT_EQ(covered, inSight) << "the covered credits' drawer skipped frames";
  // What burns unseen costs its drawing, not a copy to the screen.
  EXPECT_EQ(presented, 0);
}

}  // namespace
}  // namespace tarvel
