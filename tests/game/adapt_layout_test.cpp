// Fitting the map view to the screen width and stacking the status windows, as the display
// changes size.
#include <gtest/gtest.h>

#include "controls/vsurf_drawer.h"
#include "controls/vwin_control.h"
#include "game_fixture.h"

namespace tarvel {
namespace {

TRect Bounds(const TVControl* c) { return TRect{c->Left(), c->Top(), c->Width(), c->Height()}; }

struct WidthCase {
  int Width;
  TRect MainView;  // left, top, width, height
  TRect Surface;
};

// The layout's own bounds of the main view and its map surface.
constexpr TRect kLayoutView{0, 0, 500, 500};
constexpr TRect kLayoutSurface{5, 30, 150, 100};
constexpr TRect kSmallView{0, 0, 600, 600};
constexpr TRect kSmallSurface{10, 1, 576, 576};
constexpr TRect kLargeView{0, 0, 824, 768};
constexpr TRect kLargeSurface{26, 14, 768, 720};

TEST_F(GameTest, MainViewFollowsTheWidthRangesOfTheScreen) {
  const WidthCase cases[] = {
      {699, kLayoutView, kLayoutSurface}, {700, kSmallView, kSmallSurface},
      {850, kSmallView, kSmallSurface},   {851, kSmallView, kSmallSurface},  // kept from before
      {949, kSmallView, kSmallSurface},   {950, kLargeView, kLargeSurface},
      {1100, kLargeView, kLargeSurface},  {1101, kLargeView, kLargeSurface},  // kept from before
  };
  WriteData();
  Start();
  TVWinControl* view = Window("WIN_MAINVIEW");
  TVControl* surface = Control("WIN_MAINVIEW", "SD_SURFACE");
  // Back to the layout's bounds first, so that 699 shows what the layout file defines.
  view->SetBounds(kLayoutView.Left, kLayoutView.Top, kLayoutView.Right, kLayoutView.Bottom);
  surface->SetBounds(kLayoutSurface.Left, kLayoutSurface.Top, kLayoutSurface.Right, kLayoutSurface.Bottom);
  for (const WidthCase& c : cases) {
    game->SetResolution(c.Width, 600, 32);  // windowed: the surface follows the client size
    ASSERT_EQ(game->GetScreenWidth(), c.Width);
    EXPECT_EQ(Bounds(view), c.MainView) << c.Width;
    EXPECT_EQ(Bounds(surface), c.Surface) << c.Width;
  }
}

TEST_F(GameTest, StatusWindowsStackAtTheRightEdgeAlsoWhileHidden) {
  Start();
  ASSERT_EQ(game->State, kStateMainMenu);
  game->SetResolution(1024, 768, 32);
  const TVWinControl* s1 = Window("WIN_STATUS1");
  const TVWinControl* s2 = Window("WIN_STATUS2");
  const TVWinControl* s3 = Window("WIN_STATUS3");
  EXPECT_FALSE(s1->Visible());
  EXPECT_EQ(Bounds(s1), (TRect{1024 - 200, 0, 200, 200}));
  EXPECT_EQ(Bounds(s2), (TRect{1024 - 200, 200, 200, 220}));
  EXPECT_EQ(Bounds(s3), (TRect{1024 - 200, 420, 200, 130}));
  EXPECT_EQ(Bounds(Window("WIN_MAINVIEW")), kLargeView);
}

TEST_F(GameTest, DesktopWindowTakesTheDisplaySizeAndCentredWindowsAreCentredAgain) {
  Start();
  TVWinControl* menu = Window("WIN_MAINMENU");
  menu->SetShowCentered(true);
  game->SetResolution(1024, 768, 32);
  EXPECT_EQ(Bounds(Window("DESK")), (TRect{0, 0, 1024, 768}));
  EXPECT_EQ(menu->Left(), (1024 - 200) / 2);
  EXPECT_EQ(menu->Top(), (768 - 200) / 2);
}

}  // namespace
}  // namespace tarvel
