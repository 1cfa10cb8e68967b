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
#include "controller/controller.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/file_replace.h"
#include "platform/core/game_folders.h"
#include "platform/core/inifile.h"
#include "platform/gfx/png.h"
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

// The lines of text that begin with start, each with its line break.
std::string LinesAbout(const std::string& start, const std::string& text) {
  std::istringstream in(text);
  std::string found;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) found += line + "\n";
  }
  return found;
}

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

// The largest display of the headless screen is its own size, 1280 x 1024.
TEST_F(VGameTest, SizesTheGameCannotShowAreReadAsTheDefaultAndSaidOnce) {
  const std::string note1x1 = "CONFIG.INI: Width=1 Height=1 cannot be shown; using 800 \u00D7 600\n";
  struct {
    const char* Lines;
    int Width;
    int Height;
    std::string Said;
  } cases[] = {
      {"Width=1\nHeight=1\n", 800, 600, note1x1},
      {"Width=639\nHeight=480\n", 800, 600, "CONFIG.INI: Width=639 Height=480 cannot be shown; using 800 \u00D7 600\n"},
      {"Width=640\nHeight=480\n", 640, 480, ""},
      {"Width=800\nHeight=600\n", 800, 600, ""},
      {"Width=1024\nHeight=768\n", 1024, 768, ""},
      {"Width=1280\nHeight=1024\n", 1280, 1024, ""},
      {"Width=1280\nHeight=1025\n", 800, 600, "CONFIG.INI: Width=1280 Height=1025 cannot be shown; using 800 \u00D7 600\n"},
      {"Width=16384\nHeight=16384\n", 800, 600,
       "CONFIG.INI: Width=16384 Height=16384 cannot be shown; using 800 \u00D7 600\n"},
      {"Width=-1024\nHeight=-768\n", 800, 600, "CONFIG.INI: Width=-1024 Height=-768 cannot be shown; using 800 \u00D7 600\n"},
      // Unreadable values read as their defaults, silently, as every other key's do.
      {"Width=wide\nHeight=0x\n", 800, 600, ""},
      {"Width=1024\n", 1024, 600, ""},
      {"", 800, 600, ""},
      // Full screen at a size the screen offers no mode for: the display fails to make it.
      {"FullScreen=1\nWidth=1280\nHeight=1024\n", 800, 600,
       "CONFIG.INI: Width=1280 Height=1024 cannot be shown; using 800 \u00D7 600\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Lines);
    WriteConfigFile(std::string("[Graphic]\n") + c.Lines);
    testing::internal::CaptureStderr();
    Start();
    EXPECT_EQ(LinesAbout("CONFIG.INI", testing::internal::GetCapturedStderr()), c.Said);
    EXPECT_EQ(game_->GetScreenWidth(), c.Width);
    EXPECT_EQ(game_->GetScreenHeight(), c.Height);
    EXPECT_TRUE(game_->Draw->Initialized());
    // What Exit writes back is the size shown, so a bad size does not stay.
    game_->Quit();
    EXPECT_EQ(TIniFile(config_).ReadInteger("Graphic", "Width", 0), c.Width);
    EXPECT_EQ(TIniFile(config_).ReadInteger("Graphic", "Height", 0), c.Height);
    Application.DestroyForms();
    Application.ResetTerminated();
  }
}

// CONFIG.INI cannot be kept beside the program: the settings live in the player's folder, and
// the next start reads them from there. A read-only file seeds them and is never replaced.
TEST_F(VGameTest, SettingsThatCannotBeWrittenBesideTheProgramAreReadBackFromThePlayersFolder) {
  const fs::path xdg = dir_ / "xdg";
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = saved != nullptr ? saved : "";
  ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  const std::string player = (xdg / "tarvel3" / "CONFIG.INI").string();
  struct {
    const char* Name;
    void (*Make)(const std::string& path);
    bool ShowFPSAtFirst;  // what the first start reads
  } cases[] = {
      {"a folder named CONFIG.INI", [](const std::string& p) { fs::create_directory(p); }, false},
      {"a read-only CONFIG.INI",
       [](const std::string& p) {
         std::ofstream(p) << "[Graphic]\nShowFPS=1\n";
         fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(config_);
    fs::remove_all(xdg);
    c.Make(config_);
    testing::internal::CaptureStderr();
    Start();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the settings are kept in " + player), std::string::npos);
    EXPECT_EQ(game_->ShowFPS, c.ShowFPSAtFirst);
    game_->SetVBlank(false);
    game_->Quit();
    for (const std::string& box : backend_->MessageBoxes()) EXPECT_EQ(box.find("Unable to write"), std::string::npos) << box;
    Application.DestroyForms();
    Application.ResetTerminated();
    log_.clear();

    Start();
    EXPECT_FALSE(game_->VBlank);
    EXPECT_EQ(game_->ShowFPS, c.ShowFPSAtFirst);
    EXPECT_EQ(TIniFile(player).ReadString("Graphic", "VBlank", "?"), "0");
    Application.DestroyForms();
    Application.ResetTerminated();
  }
  EXPECT_EQ(ConfigText(), "[Graphic]\nShowFPS=1\n");  // the read-only file as it was
  if (saved != nullptr) {
    ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  SetSettingsFolder("");
}

// Exit writes the whole file in one replace, whatever sections the game keeps.
TEST_F(VGameTest, QuitReplacesTheConfigurationFileOnce) {
  class TCountingWriter : public TFileWriter {
   public:
    int Rename(const std::string& from, const std::string& to) override {
      ++renames;
      return TFileWriter::Rename(from, to);
    }
    int renames = 0;
  } writer;
  WriteConfigFile("[Graphic]\nShowFPS=1\n[Game]\nWarnMovesLeft=1\n");
  Start();
  game_->Config->SetFileWriter(&writer);
  game_->SetVBlank(false);
  game_->SetSystemMem(true);
  game_->ShowFPS = false;
  game_->PlayMIDI = false;
  game_->Quit();
  EXPECT_EQ(writer.renames, 1);
  TIniFile ini(config_);
  EXPECT_EQ(ini.ReadString("Graphic", "VBlank", "?"), "0");
  EXPECT_EQ(ini.ReadString("Graphic", "SystemMem", "?"), "1");
  EXPECT_EQ(ini.ReadString("Graphic", "ShowFPS", "?"), "0");
  EXPECT_EQ(ini.ReadString("MIDI", "PlayMIDI", "?"), "0");
  EXPECT_EQ(ini.ReadString("Game", "WarnMovesLeft", "?"), "1");
  Application.DestroyForms();  // destruction writes once more: nothing changed, nothing written
  EXPECT_EQ(writer.renames, 1);
}

// The pixels of a rectangle of a surface, row by row.
std::vector<uint32_t> PixelsOf(const TDirectDrawSurface& surface, const TRect& r) {
  std::vector<uint32_t> pixels;
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int x = r.Left; x < r.Right; ++x) pixels.push_back(surface.GetPixel(x, y));
  }
  return pixels;
}

bool Covers(const std::vector<TRect>& rects, const TRect& r) {
  for (const TRect& c : rects) {
    if (c.Left <= r.Left && c.Top <= r.Top && c.Right >= r.Right && c.Bottom >= r.Bottom) return true;
  }
  return false;
}

TEST_F(VGameTest, ANoticeShowsOverTheFrameForTwoSecondsAndIsPaintedAsDamage) {
  Start();
  game_->PaintFrame();
  TDirectDrawSurface& back = *game_->Draw->Surface();
  const std::vector<uint32_t> before = PixelsOf(back, back.ClientRect());

  game_->ShowNotice("Game saved");
  game_->PaintFrame();
  const TRect box = game_->Notice().Box();
  ASSERT_GT(box.Right - box.Left, 20);
  EXPECT_EQ(box.Bottom, 600 - 12);
  EXPECT_NEAR(box.Left + box.Right, 800, 1);  // centred
  EXPECT_TRUE(game_->FrameChanged());
  EXPECT_TRUE(Covers(game_->ChangedRects(), box));
  EXPECT_EQ(back.DeviceToColor(back.GetPixel(box.Left, box.Top)), TColor{0x00C0A060});
  EXPECT_EQ(back.DeviceToColor(back.GetPixel(box.Left + 2, box.Top + 2)), TColor{0x00302010});
  int white = 0;
  for (uint32_t p : PixelsOf(back, box)) white += back.DeviceToColor(p) == clWhite ? 1 : 0;
  EXPECT_GT(white, 20) << "the text is drawn";
  // Nothing else of the frame changed.
  const std::vector<uint32_t> shown = PixelsOf(back, back.ClientRect());
  for (int y = 0; y < 600; y += 7) {
    for (int x = 0; x < 800; x += 7) {
      if (x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom) continue;
      ASSERT_EQ(shown[y * 800 + x], before[y * 800 + x]) << x << "," << y;
    }
  }

  // It rests while it shows, wakes when it is due to go, and stays over controls repainted
  // under it.
  EXPECT_EQ(game_->NextDueIn(), 2000);
  game_->PaintFrame();
  EXPECT_FALSE(game_->FrameChanged());
  game_->Controller->DamageAll();
  backend_->AdvanceClock(1999);
  game_->PaintFrame();
  EXPECT_EQ(back.DeviceToColor(back.GetPixel(box.Left + 2, box.Top + 2)), TColor{0x00302010});
  EXPECT_EQ(game_->NextDueIn(), 1);

  backend_->AdvanceClock(1);
  game_->PaintFrame();
  EXPECT_FALSE(game_->Notice().Shown());
  EXPECT_TRUE(game_->FrameChanged());
  EXPECT_TRUE(game_->ChangedRects().empty() || Covers(game_->ChangedRects(), box));
  EXPECT_EQ(PixelsOf(back, back.ClientRect()), before);
  EXPECT_LT(game_->NextDueIn(), 0);
}

TEST_F(VGameTest, F12SaysOnScreenWhatItDid) {
  Start();
  game_->PaintFrame();
  TDirectDrawSurface& back = *game_->Draw->Surface();
  const std::vector<uint32_t> game = PixelsOf(back, back.ClientRect());
  const std::string first = game_->SaveScreenshot();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(game_->Notice().Text(), "Screenshot saved: " + fs::path(first).filename().string());
  game_->PaintFrame();
  const TRect box = game_->Notice().Box();
  // A second shot is of the game, not of the first one's notice.
  const std::string second = game_->SaveScreenshot();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);
  const auto picture = LoadPNG(second);
  for (const TPoint p : {TPoint{box.Left, box.Top}, TPoint{box.Left + 2, box.Top + 2}}) {
    EXPECT_EQ(picture->DeviceToColor(picture->GetPixel(p.X, p.Y)), back.DeviceToColor(game[p.Y * 800 + p.X]));
  }

  // A folder that cannot be made: said with the folder and the cause, nothing left.
  fs::remove_all(dir_ / "Screenshots");
  std::ofstream(dir_ / "Screenshots") << "in the way";
  testing::internal::CaptureStderr();
  EXPECT_EQ(game_->SaveScreenshot(), "");
  testing::internal::GetCapturedStderr();
  const std::string prefix = "Screenshot not saved: " + (dir_ / "Screenshots").string() + ": ";
  EXPECT_EQ(game_->Notice().Text().rfind(prefix, 0), 0u) << game_->Notice().Text();
  EXPECT_GT(game_->Notice().Text().size(), prefix.size());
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
