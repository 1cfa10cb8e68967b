// The real game on a 3840 x 2160 screen of its own X server: the window opens at three times
// 800 x 600 with the game's icon, a click on the scaled picture reaches the button under it, a resize to another
// aspect centres the picture between black bars and is remembered, keys count while the
// pointer rests on a bar, F11 and Alt+Enter toggle full screen, F12 writes a screenshot at
// the game's resolution, and the window's close,
// SIGTERM and a window destroyed from outside end the game with its settings written.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "xvfb/game_fixture.h"

namespace tarvel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kScreenWidth = 3840;
constexpr int kScreenHeight = 2160;

class BigScreen : public GameWindowTest {
 protected:
  void SetUp() override {
    UseOwnServer("3840x2160x24");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(x_->ScreenSize(), std::make_pair(kScreenWidth, kScreenHeight));
    PlacePrograms();
    if (HasFatalFailure()) return;
    ReadFirstScreen();
  }

  // Where a control is after the replay commands steps (display coordinates).
  TScreenRect ControlAfter(const std::string& steps, const std::string& window, const std::string& control) {
    const std::optional<TReplayView> view = ReplayView(steps, false);
    const std::optional<TScreenRect> rect = view ? ControlRect(view->State, window, control) : std::nullopt;
    if (view && !rect) ADD_FAILURE() << "no " << window << "/" << control << " in the replay's state";
    return rect.value_or(TScreenRect{});
  }

  // The first screen as the replay tool sees it with the same data and settings: where the
  // main menu's exit button is (display coordinates) and its pixels.
  void ReadFirstScreen() {
    std::optional<TReplayView> view = ReplayView("", true);
    ASSERT_TRUE(view);
    frame_ = std::move(view->Frame);
    const std::optional<TScreenRect> exit = ControlRect(view->State, "WIN_MAINMENU", "Btn_EXIT");
    ASSERT_TRUE(exit) << "no WIN_MAINMENU/Btn_EXIT in the replay's state";
    exit_ = *exit;
  }

  // The colour ($RRGGBB) of the first screen's surface pixel (x, y).
  uint32_t FrameColor(int x, int y) const { return frame_->GetPixel(x, y) & 0xFFFFFF; }

  // Waits until the window's pixel (wx, wy) shows colour; false after five seconds.
  bool WaitForPixel(const TXWindow& window, int wx, int wy, uint32_t colour) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (x_->PixelAt(window, wx, wy) == colour) return true;
      if (child_->Wait(30ms)) return false;
    }
    return false;
  }

  // Waits until the game's window has the size; its geometry then, or nullopt after five
  // seconds. The window is looked for afresh: SDL may make its X window anew on a change of
  // the display.
  std::optional<TXWindow> WaitForSize(const TXWindow&, int width, int height) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<TXWindow> now = x_->WaitForWindow(kGameWindowName, child_->Pid(), child_->ExitFd(), 0ms);
      if (now && now->Width == width && now->Height == height) {
        x_->Focus(*now);
        return now;
      }
      if (child_->Wait(30ms)) break;
    }
    return std::nullopt;
  }

  // Starts the game and waits for its window to show the first screen at scale k with the
  // picture's top-left at (left, top) of the window: the exit button's face has its colour
  // at the centre of the block of window pixels that shows one surface pixel. k = 0: any
  // picture, a second after the window is shown.
  // The game's window once it is shown and has run for a while, whatever it shows.
  std::optional<TXWindow> StartAnyPicture() { return Start(0); }

  std::optional<TXWindow> Start(int k, int left = 0, int top = 0) {
    const TChildOptions options = GameOptions({{"SDL_AUDIODRIVER", "dummy"}});
    x_->MovePointer(0, 0);
    child_ = std::make_unique<TChildProcess>(options);
    if (!child_->Started()) {
      ADD_FAILURE() << "cannot start " << game_ << ": " << child_->Error();
      return std::nullopt;
    }
    const int px = exit_.Left + 8;
    const int py = exit_.CenterY();
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    unsigned long focused = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<TXWindow> window = x_->WaitForWindow(kGameWindowName, child_->Pid(), child_->ExitFd(), 1s);
      if (window && window->Id != focused) {
        x_->Focus(*window);
        focused = window->Id;
      }
      if (window && k == 0) {
        // The display starts after the window is first shown; SDL may show a new X window.
        std::this_thread::sleep_for(1s);
        window = x_->WaitForWindow(kGameWindowName, child_->Pid(), child_->ExitFd(), 5s);
        if (window) x_->Focus(*window);
        return window;
      }
      if (window && x_->PixelAt(*window, left + px * k + k / 2, top + py * k + k / 2) == FrameColor(px, py)) {
        return window;
      }
      if (child_->Wait(window ? 50ms : 0ms)) break;
    }
    ADD_FAILURE() << "the game's window did not show its first screen at " << k << "x within 15 s; its standard error:\n"
                  << folder_.Read("game.err");
    return std::nullopt;
  }

  // The game's exit status once it ended within ten seconds.
  std::optional<int> WaitForEnd() {
    const std::optional<int> status = child_->Wait(30s);
    if (!status) ADD_FAILURE() << "the game did not end; its standard error:\n" << folder_.Read("game.err");
    return status;
  }

  // Clicks the window's pixel (x, y) until the game ends (a click may come too early for it).
  std::optional<int> ClickUntilEnd(const TXWindow& window, int x, int y) {
    for (int i = 0; i < 8; ++i) {
      if (!x_->Click(window, x, y)) {
        ADD_FAILURE() << "another window lies over the point";
        return std::nullopt;
      }
      if (const std::optional<int> status = child_->Wait(1s)) return status;
    }
    return WaitForEnd();
  }

  void Press(const TXWindow& window, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) x_->Key(window, key, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) x_->Key(window, *it, false);
  }

  std::string Config() const { return folder_.Read("CONFIG.INI"); }

  std::unique_ptr<TDirectDrawSurface> frame_;
  TScreenRect exit_;
};

TEST_F(BigScreen, TheWindowOpensAtThreeTimesTheResolutionAndAClickReachesTheScaledButton) {
  const std::optional<TXWindow> window = Start(3);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Width, 2400);
  EXPECT_EQ(window->Height, 1800);
  // The game's own icon, DATA/ICON.PNG.
  EXPECT_EQ(x_->IconSize(*window), std::make_pair(256, 256));
  // The exit button, where three times its display coordinates lie.
  EXPECT_EQ(ClickUntilEnd(*window, exit_.CenterX() * 3, exit_.CenterY() * 3), 0) << folder_.Read("game.err");
  EXPECT_NE(Config().find("Width=800"), std::string::npos) << Config();
  EXPECT_NE(Config().find("[Window]"), std::string::npos) << Config();
}

TEST_F(BigScreen, A1024By768GameOpensAtTwiceItsSize) {
  folder_.Write("CONFIG.INI", "[Graphic]\r\nFullScreen=0\r\nWidth=1024\r\nHeight=768\r\n");
  ReadFirstScreen();
  const std::optional<TXWindow> window = Start(2);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Width, 2048);
  EXPECT_EQ(window->Height, 1536);
  EXPECT_EQ(ClickUntilEnd(*window, exit_.CenterX() * 2, exit_.CenterY() * 2), 0) << folder_.Read("game.err");
}

TEST_F(BigScreen, AResizeToAnotherAspectCentresThePictureBetweenBlackBarsAndIsRemembered) {
  std::optional<TXWindow> window = Start(3);
  ASSERT_TRUE(window);
  // Wider than 4:3: the picture keeps 2400 x 1800 in the middle, 300 pixels of black each side.
  x_->Resize(*window, 3000, 1800);
  window = WaitForSize(*window, 3000, 1800);
  ASSERT_TRUE(window) << "the window was not resized";
  // The first frame at the new size has black bars.
  ASSERT_TRUE(WaitForPixel(*window, 150, 900, 0u)) << "no black bar left of the picture";
  const int px = exit_.Left + 8;
  const int py = exit_.CenterY();
  EXPECT_EQ(x_->PixelAt(*window, 300 + px * 3 + 1, py * 3 + 1), FrameColor(px, py)) << "the picture is not 300 pixels in";
  for (const int x : {0, 150, 299, 2700, 2850, 2999}) {
    for (const int y : {0, 900, 1799}) {
      EXPECT_EQ(x_->PixelAt(*window, x, y), 0u) << "no black bar at (" << x << ", " << y << ")";
    }
  }
  EXPECT_EQ(x_->PixelAt(*window, 300, 0), FrameColor(0, 0));
  EXPECT_EQ(x_->PixelAt(*window, 2699, 1799), FrameColor(799, 599));
  // A press on a bar is outside the display: nothing happens. The exit button, moved with
  // the picture, still ends the game.
  ASSERT_TRUE(x_->Click(*window, 150, exit_.CenterY() * 3));
  EXPECT_FALSE(child_->Wait(500ms));
  EXPECT_EQ(ClickUntilEnd(*window, 300 + exit_.CenterX() * 3, exit_.CenterY() * 3), 0) << folder_.Read("game.err");
  const std::string config = Config();
  for (const char* line : {"Width=3000", "Height=1800", "GameWidth=800", "GameHeight=600", "Scaling=smooth"}) {
    EXPECT_NE(config.find(line), std::string::npos) << "no " << line << " in\n" << config;
  }
  // The next start opens at the size the player gave.
  window = Start(3, 300, 0);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Width, 3000);
  EXPECT_EQ(window->Height, 1800);
  EXPECT_EQ(ClickUntilEnd(*window, 300 + exit_.CenterX() * 3, exit_.CenterY() * 3), 0) << folder_.Read("game.err");
}

// The bars are part of the game's window: keys count while the pointer rests on one. From the
// main menu with nothing focused, Shift+Tab takes its last button, Exit, which Return clicks.
TEST_F(BigScreen, KeysCountWhileThePointerRestsOnABlackBar) {
  std::optional<TXWindow> window = Start(3);
  ASSERT_TRUE(window);
  x_->Resize(*window, 3000, 1800);
  window = WaitForSize(*window, 3000, 1800);
  ASSERT_TRUE(window) << "the window was not resized";
  ASSERT_TRUE(WaitForPixel(*window, 150, 900, 0u)) << "no black bar left of the picture";
  x_->MovePointer(window->Left + 150, window->Top + 900);
  std::this_thread::sleep_for(300ms);  // the game has seen the pointer there
  Press(*window, {"Shift_L", "Tab"});
  Press(*window, {"Return"});
  EXPECT_EQ(child_->Wait(10s), std::optional<int>(0)) << "the keys did nothing; the game's standard error:\n"
                                                      << folder_.Read("game.err");
}

TEST_F(BigScreen, WholeNumberScalingShowsSharpPixelsAndShrinksBelowOnce) {
  folder_.Write("CONFIG.INI", "[Window]\r\nScaling=integer\r\n");
  std::optional<TXWindow> window = Start(3);
  ASSERT_TRUE(window);
  // 2000 x 1800: only 2x fits, centred with bars on all sides.
  x_->Resize(*window, 2000, 1800);
  window = WaitForSize(*window, 2000, 1800);
  ASSERT_TRUE(window);
  const int px = exit_.Left + 8;
  const int py = exit_.CenterY();
  ASSERT_TRUE(WaitForPixel(*window, 100, 900, 0u)) << "no black bar left of the picture";
  EXPECT_EQ(x_->PixelAt(*window, 200 + px * 2, 300 + py * 2), FrameColor(px, py));
  EXPECT_EQ(x_->PixelAt(*window, 100, 900), 0u);
  EXPECT_EQ(x_->PixelAt(*window, 1000, 150), 0u);
  EXPECT_EQ(x_->PixelAt(*window, 200, 300), FrameColor(0, 0));
  EXPECT_EQ(x_->PixelAt(*window, 201, 301), FrameColor(0, 0));  // one surface pixel, two window pixels
  EXPECT_EQ(ClickUntilEnd(*window, 200 + exit_.CenterX() * 2, 300 + exit_.CenterY() * 2), 0);
  EXPECT_NE(Config().find("Scaling=integer"), std::string::npos) << Config();
}

TEST_F(BigScreen, F12SavesWhatThePlayerSeesAndF11AndAltEnterToggleFullScreen) {
  std::optional<TXWindow> window = Start(3);
  ASSERT_TRUE(window);
  Press(*window, {"F12"});
  // One PNG file once the writer is done (it writes beside the file and renames).
  const fs::path shots = folder_.File("Screenshots");
  std::vector<fs::path> files;
  std::unique_ptr<TDirectDrawSurface> shot;
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!shot && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
    files.clear();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(shots, ec)) files.push_back(entry.path());
    if (files.size() != 1 || files[0].extension() != ".png") continue;
    try {
      shot = LoadPNG(files[0].string());
    } catch (const std::exception&) {
      // Not written whole yet.
    }
  }
  ASSERT_TRUE(shot) << "F12 left no one PNG in Screenshots beside CONFIG.INI (" << files.size() << " files)";
  EXPECT_EQ(files[0].filename().string().rfind("tarvel3-", 0), 0u) << files[0];
  EXPECT_EQ(shot->Width(), 800);
  EXPECT_EQ(shot->Height(), 600);
  EXPECT_EQ(shot->GetPixel(exit_.Left + 8, exit_.CenterY()) & 0xFFFFFF, FrameColor(exit_.Left + 8, exit_.CenterY()));

  // F11 in the menu: full screen, written at the close that follows.
  Press(*window, {"F11"});
  x_->Close(*window);
  EXPECT_EQ(WaitForEnd(), 0);
  EXPECT_NE(Config().find("FullScreen=1"), std::string::npos) << Config();

  // Started in full screen, Alt+Enter makes it windowed again. (On a server without a window
  // manager, as here, SDL's desktop full screen does not change the X window's size, so the
  // picture is not waited for.)
  child_ = nullptr;
  window = StartAnyPicture();
  ASSERT_TRUE(window);
  Press(*window, {"Alt_L", "Return"});
  x_->Close(*window);
  EXPECT_EQ(WaitForEnd(), 0);
  EXPECT_NE(Config().find("FullScreen=0"), std::string::npos) << Config();
}

TEST_F(BigScreen, ANewResolutionOpensTheWindowAtAWholeMultipleOfItAgain) {
  // The player gave the 800 x 600 game a window of 3000 x 1800 once.
  const std::string config = "[Window]\r\nWidth=3000\r\nHeight=1800\r\nGameWidth=800\r\nGameHeight=600\r\n";
  folder_.Write("CONFIG.INI", config);
  const std::string toGfx = "click-control WIN_MAINMENU Btn_OPTIONS\nframes 1\nclick-control WIN_OPTIONS Btn_GFX\nframes 1\n";
  const TScreenRect options = ControlAfter("", "WIN_MAINMENU", "Btn_OPTIONS");  // the first screen
  const TScreenRect gfx = ControlAfter("click-control WIN_MAINMENU Btn_OPTIONS\nframes 1\n", "WIN_OPTIONS", "Btn_GFX");
  const TScreenRect big = ControlAfter(toGfx, "WIN_OPT_GFX", "Btn_1024x32");
  std::optional<TXWindow> window = Start(3, 300, 0);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->Width, 3000);
  for (const TScreenRect& r : {options, gfx, big}) {
    ASSERT_TRUE(x_->Click(*window, 300 + r.CenterX() * 3, r.CenterY() * 3));
    std::this_thread::sleep_for(300ms);
  }
  // 1024 x 768 at twice its size: the largest whole number for which it fits.
  window = WaitForSize(*window, 2048, 1536);
  ASSERT_TRUE(window) << "the window did not open at 2048 x 1536 for the new resolution";
  x_->Close(*window);
  EXPECT_EQ(WaitForEnd(), 0);
  EXPECT_NE(Config().find("Width=1024"), std::string::npos) << Config();
}

struct TEnding {
  const char* Name;
  void (*End)(TXClient& x, const TXWindow& window, pid_t pid);
};

void PrintTo(const TEnding& e, std::ostream* out) { *out << e.Name; }

class BigScreenEnding : public BigScreen, public ::testing::WithParamInterface<TEnding> {};

TEST_P(BigScreenEnding, EndsTheGameWithItsSettingsWritten) {
  const std::optional<TXWindow> window = Start(3);
  ASSERT_TRUE(window);
  ASSERT_FALSE(fs::exists(folder_.File("CONFIG.INI")));
  GetParam().End(*x_, *window, child_->Pid());
  EXPECT_EQ(WaitForEnd(), 0) << folder_.Read("game.err");
  EXPECT_NE(Config().find("[Graphic]"), std::string::npos) << "CONFIG.INI was not written";
  EXPECT_EQ(folder_.Read("game.err").find("X Error"), std::string::npos) << folder_.Read("game.err");
}

INSTANTIATE_TEST_SUITE_P(
    Closes, BigScreenEnding,
    ::testing::Values(TEnding{"TheWindowsCloseMessage", [](TXClient& x, const TXWindow& w, pid_t) { x.Close(w); }},
                      TEnding{"SIGTERM", [](TXClient&, const TXWindow&, pid_t pid) { ::kill(pid, SIGTERM); }},
                      TEnding{"SIGINT", [](TXClient&, const TXWindow&, pid_t pid) { ::kill(pid, SIGINT); }},
                      TEnding{"SIGHUP", [](TXClient&, const TXWindow&, pid_t pid) { ::kill(pid, SIGHUP); }},
                      TEnding{"AWindowDestroyedUnderIt", [](TXClient& x, const TXWindow& w, pid_t) { x.Destroy(w); }}),
    [](const ::testing::TestParamInfo<TEnding>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarvel::test
