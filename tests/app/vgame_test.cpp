// The game framework through a small game of the test's own: construction order, display
// settings from the configuration file, the setters, the frame-rate overlay and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainform.h"
#include "app/vgame.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/inifile.h"
#include "platform/gfx/surface.h"
#include "platform/system/application.h"
#include "platform/system/display.h"
#include "platform/system/form.h"
#include "platform/system/timer.h"

namespace tarvel {
namespace {

namespace fs = std::filesystem;

// Records the framework's hooks in the order they run.
class TTestGame : public TVGame {
 public:
  // The path is only stored here; InitInfo hands it to the framework.
  TTestGame(TComponent* owner, std::vector<std::string>* log, std::string configFile)
      : TVGame(owner), log_(log), config_file_(std::move(configFile)) {}

  // ConfigFile is set after the base call, so that the test's own path stands by the time
  // ReadConfig runs.
  void InitInfo() override {
    TVGame::InitInfo();
    ConfigFile = config_file_;
    log_->push_back("InitInfo");
  }
  void LoadData() override { log_->push_back("LoadData"); }
  // Logged before the base call, so anything the base sets off is logged after it. InitGame and
  // SetState log once their base calls have returned.
  void SetupLayout(const std::string& fileName) override {
    log_->push_back("SetupLayout:" + fileName);
    TVGame::SetupLayout(fileName);
  }
  void InitGame() override {
    TVGame::InitGame();
    log_->push_back("InitGame");
  }
  void ReadConfig() override {
    log_->push_back("ReadConfig");
    ReadSettings();
  }
  void WriteConfig() override {
    log_->push_back("WriteConfig");
    WriteSettings();
  }
  void SetState(int value) override {
    TVGame::SetState(value);
    log_->push_back("SetState:" + std::to_string(value));
  }
  // Other kinds are ignored, so the log gets one "Initialize" for each dnInitializing
  // notification.
  void DisplayNotification(TCustomDXDraw*, TDXDrawNotifyType kind) override {
    if (kind == dnInitializing) log_->push_back("Initialize");
  }

 private:
  // Not owned; it points at the fixture's log_, which must outlive the game.
  std::vector<std::string>* log_;
  std::string config_file_;
};

// Gives each test its own folder, configuration path and headless backend. The game is not made in
// SetUp but by Start, so that a test can write the configuration file first.
class VGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side apart; a folder left behind under
    // the same name is cleared before use.
    dir_ = fs::temp_directory_path() / ("t3_vgame_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    config_ = (dir_ / "CONFIG.INI").string();
    auto backend = std::make_unique<THeadlessBackend>();
    // Ownership moves to Application just below, so the plain pointer is taken first. It is good
    // until TearDown removes the backend.
    backend_ = backend.get();
    Application.SetBackend(std::move(backend));
    // Application is shared by the tests of a process, and a Quit in one of them would otherwise
    // still count in the next.
    Application.ResetTerminated();
  }
  void TearDown() override {
    // The forms go while the backend they were made with is still in place.
    Application.DestroyForms();
    Application.SetBackend(nullptr);
    fs::remove_all(dir_);
  }

  // The temporary stream closes at the end of the statement, so the text is in the file before
  // Start reads it.
  void WriteConfigFile(const std::string& text) { std::ofstream(config_) << text; }

  // Creating the form calls the lambda, which makes the game with the form's owner argument and
  // keeps a pointer to it for the checks. The settings are read during this call, so a
  // configuration file written later has no effect on it.
  TMainF* Start() {
    form_ = Application.CreateForm<TMainF>([this](TComponent* owner) -> TVGame* {
      game_ = CreateGame<TTestGame>(owner, &log_, config_);
      return game_;
    });
    return form_;
  }

  std::string ConfigText() {
    std::ifstream in(config_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  int InitializeCount() const {
    int n = 0;
    for (const auto& entry : log_) n += entry == "Initialize" ? 1 : 0;
    return n;
  }

  fs::path dir_;
  std::string config_;
  THeadlessBackend* backend_ = nullptr;
  TMainF* form_ = nullptr;
  TTestGame* game_ = nullptr;
  std::vector<std::string> log_;
};

// The whole log is compared, so an additional or repeated hook fails the test just as a wrong
// order does.
TEST_F(VGameTest, ConstructionRunsTheHooksInOrderAndInitialisesTheDisplayOnceAtTheEnd) {
  Start();
  const std::vector<std::string> expected = {"InitInfo",   "LoadData", "SetupLayout:nil", "InitGame",
                                             "ReadConfig", "SetState:0", "Initialize"};
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(game_->Initialized);
  EXPECT_TRUE(game_->Draw->Initialized());
  // The timer is handed over only after the constructor returned.
  EXPECT_EQ(game_->Timer, form_->Timer);
  EXPECT_NE(game_->Controller, nullptr);
}

TEST_F(VGameTest, NoConfigurationFileStartsWindowedAt800x600WithVsyncAndMusicAndNoOverlay) {
  Start();
  EXPECT_FALSE(game_->FullScreen);
  EXPECT_FALSE(game_->SystemMem);
  EXPECT_TRUE(game_->VBlank);
  EXPECT_FALSE(game_->ShowFPS);
  EXPECT_TRUE(game_->PlayMIDI);
  EXPECT_EQ(form_->ClientWidth(), 800);
  EXPECT_EQ(form_->ClientHeight(), 600);
  EXPECT_EQ(game_->GetScreenWidth(), 800);
  EXPECT_EQ(game_->GetScreenHeight(), 600);
  EXPECT_FALSE(backend_->Mode().FullScreen);
  EXPECT_TRUE(backend_->Mode().VSync);
  EXPECT_FALSE(backend_->Borderless());
}

TEST_F(VGameTest, ConfigurationFileSettingsAreAppliedWithoutExtraInitialisation) {
  WriteConfigFile(
      "[Graphic]\r\nFullScreen=0\r\nSystemMem=1\r\nVBlank=0\r\nShowFPS=1\r\nWidth=1024\r\nHeight=768\r\n"
      "[MIDI]\r\nPlayMIDI=0\r\n");
  Start();
  // Memory, vsync and size all differ from the defaults, yet one initialisation is enough, because
  // the settings are read before the display is made.
  EXPECT_EQ(InitializeCount(), 1);
  EXPECT_TRUE(game_->SystemMem);
  EXPECT_FALSE(game_->VBlank);
  EXPECT_TRUE(game_->ShowFPS);
  EXPECT_FALSE(game_->PlayMIDI);
  EXPECT_EQ(form_->ClientWidth(), 1024);
  EXPECT_EQ(form_->ClientHeight(), 768);
  EXPECT_TRUE(backend_->Mode().Software);
  EXPECT_FALSE(backend_->Mode().VSync);
}

// A value that is not a number counts as absent: FullScreen=yes does not switch full screen on,
// and VBlank=maybe leaves vsync on.
TEST_F(VGameTest, GarbageValuesFallBackToTheDefaults) {
  WriteConfigFile("[Graphic]\nFullScreen=yes\nVBlank=maybe\nShowFPS=x\nWidth=wide\nHeight=\nBits=many\n"
                  "[MIDI]\nPlayMIDI=loud\n");
  Start();
  EXPECT_FALSE(game_->FullScreen);
  EXPECT_TRUE(game_->VBlank);
  EXPECT_FALSE(game_->ShowFPS);
  EXPECT_TRUE(game_->PlayMIDI);
  EXPECT_EQ(form_->ClientWidth(), 800);
  EXPECT_EQ(form_->ClientHeight(), 600);
}

// These are proper numbers, unlike the garbage above, but out of range: a negative width, a huge
// height and a depth of 24. They give 800, 600 and 32.
TEST_F(VGameTest, SizesAndDepthsNoDisplayCanHaveFallBackToTheDefaults) {
  WriteConfigFile("[Graphic]\nFullScreen=1\nWidth=-1024\nHeight=99999999\nBits=24\n");
  Start();
  EXPECT_EQ(game_->Draw->Display().Width, 800);
  EXPECT_EQ(game_->Draw->Display().Height, 600);
  EXPECT_EQ(game_->Draw->BitCount(), 32);
}

TEST_F(VGameTest, DepthWrittenAsBitsIsReadBackAtTheNextStart) {
  // Full screen is needed for the depth to show, since a window takes the desktop's.
  WriteConfigFile("[Graphic]\nFullScreen=1\nBits=16\nWidth=800\nHeight=600\n");
  Start();
  EXPECT_TRUE(game_->FullScreen);
  EXPECT_EQ(game_->GetScreenBits(), 16);
  EXPECT_EQ(game_->Draw->BitCount(), 16);
  EXPECT_TRUE(backend_->Borderless());
}

TEST_F(VGameTest, OlderBitCountKeyIsReadWhenBitsIsAbsent) {
  WriteConfigFile("[Graphic]\nFullScreen=1\nBitCount=16\n");
  Start();
  EXPECT_EQ(game_->GetScreenBits(), 16);
}

TEST_F(VGameTest, SwitchingFullScreenOnAndOff) {
  Start();
  game_->SetFullScreen(true);
  EXPECT_TRUE(backend_->Mode().FullScreen);
  EXPECT_TRUE(backend_->Borderless());
  EXPECT_EQ(game_->Draw->Display().Width, 800);
  EXPECT_EQ(game_->Draw->Display().Height, 600);
  // The game's own idea of the depth must follow the mode that was really set.
  EXPECT_EQ(game_->GetScreenBits(), game_->Draw->Display().BitCount);

  game_->SetFullScreen(false);
  EXPECT_FALSE(backend_->Mode().FullScreen);
  EXPECT_FALSE(backend_->Borderless());
  EXPECT_EQ(form_->ClientWidth(), 800);
  EXPECT_EQ(form_->ClientHeight(), 600);
}

TEST_F(VGameTest, SetResolutionWindowedSizesTheClientAndFullScreenSetsTheMode) {
  Start();
  game_->SetResolution(1024, 768, 16);
  EXPECT_EQ(form_->ClientWidth(), 1024);
  EXPECT_EQ(game_->GetScreenWidth(), 1024);
  EXPECT_EQ(game_->GetScreenHeight(), 768);
  // Windowed, the depth is the desktop's whatever was asked.
  EXPECT_EQ(game_->GetScreenBits(), backend_->DesktopBitCount());

  game_->SetFullScreen(true);
  // In full screen the depth that was asked for counts, so 16 now reaches both the mode and the
  // surface.
  game_->SetResolution(800, 600, 16);
  EXPECT_EQ(game_->Draw->Display().BitCount, 16);
  EXPECT_EQ(game_->GetScreenWidth(), 800);
  EXPECT_EQ(game_->Draw->BitCount(), 16);
}

TEST_F(VGameTest, OverlayWritesRedTextOnBlackAtTheTopLeft) {
  WriteConfigFile("[Graphic]\nShowFPS=1\n");
  Start();
  ASSERT_TRUE(game_->Draw->CanDraw());
  TDirectDrawSurface* back = game_->Draw->Surface();
  struct Counts {
    int red = 0, black = 0, other = 0;
  };
  // Sorts the pixels of columns 10 to 49 in rows top to bottom - 1 by colour. They are converted
  // from the surface's format first, so the comparison holds at any depth.
  auto count = [&](int top, int bottom) {
    Counts n;
    for (int y = top; y < bottom; ++y) {
      for (int x = 10; x < 50; ++x) {
        const TColor c = back->DeviceToColor(back->GetPixel(x, y));
        if (c == clRed) ++n.red;
        else if (c == clBlack) ++n.black;
        else ++n.other;
      }
    }
    return n;
  };
  // Without the overlay there must be no red in the area, so the red found later can only be its
  // text.
  game_->ShowFPS = false;
  game_->PaintFrame();
  EXPECT_EQ(count(10, 24).red, 0);

  // The text cells from (10, 10) and (10, 40) on are black with red glyphs, nothing else.
  game_->ShowFPS = true;
  game_->PaintFrame();
  // Each area is 14 rows of 40 pixels, 560 in all. With no other colour allowed, red and black
  // must fill it; the low minimums leave the exact glyph shapes open.
  for (int top : {10, 40}) {
    const Counts n = count(top, top + 14);
    EXPECT_GT(n.red, 20) << top;
    EXPECT_GT(n.black, 100) << top;
    EXPECT_EQ(n.other, 0) << top;
  }
}

TEST_F(VGameTest, QuitWritesTheConfigurationAndEndsTheLoop) {
  Start();
  game_->Quit();
  EXPECT_TRUE(Application.Terminated());
  // Reads the file anew from disk. The fallback "?" matches no expected text, so a key that was
  // not written fails its check.
  TIniFile ini(config_);
  EXPECT_EQ(ini.ReadString("Graphic", "FullScreen", "?"), "0");
  EXPECT_EQ(ini.ReadString("Graphic", "VBlank", "?"), "1");
  EXPECT_EQ(ini.ReadInteger("Graphic", "Width", 0), 800);
  EXPECT_EQ(ini.ReadInteger("Graphic", "Height", 0), 600);
  EXPECT_EQ(ini.ReadInteger("Graphic", "Bits", 0), backend_->DesktopBitCount());
  EXPECT_EQ(ini.ReadString("MIDI", "PlayMIDI", "?"), "1");
}

TEST_F(VGameTest, FrameIsSkippedWhileTheDisplayCannotDraw) {
  Start();
  game_->Draw->Finalize();
  // Counted after Finalize, so only a frame shown by the timer call below could change it.
  const int presented = backend_->PresentCount();
  form_->TimerTimer(form_->Timer, 7);
  EXPECT_EQ(backend_->PresentCount(), presented);
  // The same call presents one frame once the display is back, which shows that the lost display
  // alone held it up.
  game_->Draw->Initialize();
  form_->TimerTimer(form_->Timer, 0);
  EXPECT_EQ(backend_->PresentCount(), presented + 1);
}

TEST_F(VGameTest, NoFramesWhileTheApplicationIsInactive) {
  Start();
  backend_->SetFocus(false);
  // Counted after the focus is lost; the two passes that follow must add nothing.
  const int presented = backend_->PresentCount();
  Application.RunOnePass();
  Application.RunOnePass();
  EXPECT_EQ(backend_->PresentCount(), presented);
  backend_->SetFocus(true);
  Application.RunOnePass();
  EXPECT_EQ(backend_->PresentCount(), presented + 1);
}

TEST_F(VGameTest, AFrameThatChangesNothingIsNotPresentedAndTheLoopRests) {
  Start();
  // Paints the first frame, so that the count below starts from a picture that is already up to
  // date.
  form_->TimerTimer(form_->Timer, 0);
  const int presented = backend_->PresentCount();
  // Nothing changed since: the loop's idle pass is done (it may wait for events).
  EXPECT_TRUE(Application.RunOnePass());
  EXPECT_EQ(backend_->PresentCount(), presented);
  // The frame-rate overlay keeps every pass painting and presenting.
  game_->ShowFPS = true;
  EXPECT_FALSE(Application.RunOnePass());
  EXPECT_FALSE(Application.RunOnePass());
  EXPECT_EQ(backend_->PresentCount(), presented + 2);
  // Hiding it repaints once, then the loop rests again.
  game_->ShowFPS = false;
  EXPECT_FALSE(Application.RunOnePass());
  EXPECT_TRUE(Application.RunOnePass());
  // Two frames with the overlay and one to remove it make three; the last pass adds none.
  EXPECT_EQ(backend_->PresentCount(), presented + 3);
}

}  // namespace
}  // namespace tarvel
