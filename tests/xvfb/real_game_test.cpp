// The real game binary under the X server of $DISPLAY (.ci/run starts Xvfb): its window, a
// click on the main menu's exit button, the configuration it writes, the sound it makes; and
// letters typed through the window system, on an X server of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "xvfb/display_lock.h"
#include "xvfb/game_fixture.h"

namespace tarvel::test {
namespace {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;


using TIniSections = std::map<std::string, std::map<std::string, std::string>>;

// "[Section]" and "Key=Value" lines; blanks around names and values removed.
TIniSections ParseIni(const std::string& text) {
  auto trim = [](std::string s) {
    const size_t b = s.find_first_not_of(" \t\r");
    const size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  };
  TIniSections sections;
  std::string section;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = trim(line.substr(1, line.size() - 2));
      sections[section];
    } else if (const size_t eq = line.find('='); eq != std::string::npos) {
      sections[section][trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
  }
  return sections;
}

class RealGame : public GameWindowTest {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      GTEST_SKIP() << "no $DISPLAY: the real game is not run (.ci/run starts Xvfb for it)";
    }
    std::string reason;
    x_ = TXClient::Open(reason);
    if (!x_) GTEST_SKIP() << reason;
    lock_ = std::make_unique<TDisplayLock>(display, 180s);
    ASSERT_TRUE(lock_->Held()) << "another test kept the display " << display << " for three minutes";
    PlacePrograms();
  }

  std::unique_ptr<TDisplayLock> lock_;
};

// The game on an X server of the test's own, with a screen as large as the shared one: on a
// server without a window manager every window that SDL shows takes the input focus, so
// keys typed through the window system reach the game only where no other program opens
// windows meanwhile; the keyboard layout it sets is that server's alone.
class RealGameOnItsOwnServer : public RealGame {
 protected:
  void SetUp() override {
    UseOwnServer("1280x1024x24");
    if (IsSkipped() || HasFatalFailure()) return;
    PlacePrograms();
  }
};

struct TSizeCase {
  const char* Name;
  const char* Config;  // CONFIG.INI before the start; none when empty
  int Width;
  int Height;
};

void PrintTo(const TSizeCase& c, std::ostream* out) { *out << c.Name; }

class RealGameSize : public RealGame, public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(RealGameSize, TheWindowsClientAreaHasTheConfiguredSize) {
  const TSizeCase& c = GetParam();
  if (*c.Config != '\0') folder_.Write("CONFIG.INI", c.Config);
  const std::optional<TProbe> exit = ControlAtStart("WIN_MAINMENU", "Btn_EXIT");
  ASSERT_TRUE(exit);
  const std::optional<TXWindow> window = Start(*exit);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Width, c.Width);
  EXPECT_EQ(window->Height, c.Height);
  EXPECT_EQ(ClickExit(*exit), 0) << folder_.Read("game.err");
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, RealGameSize,
    ::testing::Values(TSizeCase{"NoConfiguration800x600", "", 800, 600},
                      TSizeCase{"Configured1024x768", "[Graphic]\r\nFullScreen=0\r\nWidth=1024\r\nHeight=768\r\n", 1024,
                                768}),
    [](const ::testing::TestParamInfo<TSizeCase>& info) { return std::string(info.param.Name); });

TEST_F(RealGame, TheExitButtonEndsTheGameAndWritesTheConfiguration) {
  ASSERT_FALSE(std::filesystem::exists(folder_.File("CONFIG.INI")));
  const std::optional<TProbe> exit = ControlAtStart("WIN_MAINMENU", "Btn_EXIT");
  ASSERT_TRUE(exit);
  const std::optional<TXWindow> window = Start(*exit);
  ASSERT_TRUE(window);
  ASSERT_EQ(ClickExit(*exit), 0) << folder_.Read("game.err");

  const TIniSections ini = ParseIni(folder_.Read("CONFIG.INI"));
  ASSERT_TRUE(ini.count("Graphic")) << "CONFIG.INI:\n" << folder_.Read("CONFIG.INI");
  ASSERT_TRUE(ini.count("MIDI")) << "CONFIG.INI:\n" << folder_.Read("CONFIG.INI");
  const auto& graphic = ini.at("Graphic");
  for (const char* key : {"FullScreen", "SystemMem", "VBlank", "ShowFPS", "Width", "Height", "Bits"}) {
    EXPECT_TRUE(graphic.count(key)) << "no Graphic/" << key << " in CONFIG.INI";
  }
  // The defaults of a first start: windowed (no configuration read), 800 x 600, music on.
  EXPECT_EQ(graphic.count("FullScreen") ? graphic.at("FullScreen") : "", "0");
  EXPECT_EQ(graphic.count("Width") ? graphic.at("Width") : "", "800");
  EXPECT_EQ(graphic.count("Height") ? graphic.at("Height") : "", "600");
  const auto& midi = ini.at("MIDI");
  EXPECT_EQ(midi.count("PlayMIDI") ? midi.at("PlayMIDI") : "", "1");
}

TEST_F(RealGame, TheMusicIsHeardFromTheStart) {
  if (!std::filesystem::exists("/usr/share/sounds/sf2/default-GM.sf2")) {
    GTEST_SKIP() << "no General MIDI soundfont: the game plays its music in silence";
  }
  const std::optional<TProbe> exit = ControlAtStart("WIN_MAINMENU", "Btn_EXIT");
  ASSERT_TRUE(exit);
  // SDL's disk driver writes what the device would play, at the pace it would play it.
  const std::string audio = folder_.File("audio.raw").string();
  const std::optional<TXWindow> window = Start(*exit, {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}});
  ASSERT_TRUE(window);
  // Two seconds of 16-bit stereo at 44.1 kHz or more, waited for at most 10 s.
  constexpr std::uintmax_t kWanted = 2 * 44100 * 4;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::error_code ec;
  while (std::filesystem::file_size(audio, ec) < kWanted && std::chrono::steady_clock::now() < deadline) {
    if (child_->Wait(50ms)) break;
  }
  EXPECT_EQ(ClickExit(*exit), 0) << folder_.Read("game.err");

  std::ifstream in(audio, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
  ASSERT_GE(samples.size() * sizeof(int16_t), kWanted) << "the audio device was not fed for two seconds";
  int peak = 0;
  size_t loud = 0;
  for (int16_t s : samples) {
    const int a = std::abs(static_cast<int>(s));
    peak = std::max(peak, a);
    loud += a > 256 ? 1 : 0;
  }
  EXPECT_GT(peak, 1000) << "the music is silent; the game said:\n" << folder_.Read("game.err");
  EXPECT_GT(loud, samples.size() / 20) << "the music is nearly silent";
}


// The number of pixels of r in which the window on the screen differs from the frame.
int DifferingPixels(TXClient& x, const TXWindow& window, const TScreenRect& r, const TDirectDrawSurface& frame) {
  int differing = 0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    for (int px = r.Left; px < r.Right; ++px) {
      const std::optional<uint32_t> shown = x.PixelAt(window, px, y);
      if (!shown || *shown != (frame.GetPixel(px, y) & 0xFFFFFF)) ++differing;
    }
  }
  return differing;
}

// Letters that a US keyboard does not have, typed on a Czech keyboard through the window
// system (xdotool presses the keys of the layout that has them), reach the name field: it
// then shows what the replay tool shows for the same text.
TEST_F(RealGameOnItsOwnServer, TypedLettersOfOtherLayoutsReachTheNameField) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xdotool to type with";
  // On the layout the letters are keys of their own; the game reads the layout at its start.
  // The layout goes with the server at the end.
  if (RunOnDisplay("setxkbmap cz >/dev/null 2>&1") != 0) GTEST_SKIP() << "setxkbmap cannot set a Czech keyboard";
  std::string steps =
      "frames 2\nclick-control WIN_MAINMENU Btn_NEWGAME\nframes 1\nstate main.json\nscreenshot main.png\n"
      "click-control WIN_NEWGAME_MAIN Btn_NEXT\nframes 1\nstate char.json\nscreenshot char.png\n"
      "click-control WIN_NEWGAME_CHAR Ed_Name\nframes 1\nkey VK_END\n";
  for (int i = 0; i < 14; ++i) steps += "key VK_BACK\n";
  // A message reads the cursor when it is handled: the next click waits for a frame.
  steps += "text Jiří Dvořák\nframes 1\nclick-control WIN_NEWGAME_CHAR Lab_Name\nframes 1\nscreenshot named.png\n";
  ASSERT_TRUE(Replay("name", steps));
  const json mainState = State("main.json");
  const json charState = State("char.json");
  const auto next = ControlRect(mainState, "WIN_NEWGAME_MAIN", "Btn_NEXT");
  const auto name = ControlRect(charState, "WIN_NEWGAME_CHAR", "Ed_Name");
  const auto label = ControlRect(charState, "WIN_NEWGAME_CHAR", "Lab_Name");
  ASSERT_TRUE(next && name && label);
  const std::unique_ptr<TDirectDrawSurface> mainFrame = LoadPNG(folder_.File("main.png").string());
  const std::unique_ptr<TDirectDrawSurface> charFrame = LoadPNG(folder_.File("char.png").string());
  const std::unique_ptr<TDirectDrawSurface> namedFrame = LoadPNG(folder_.File("named.png").string());

  const std::optional<TProbe> exit = ControlAtStart("WIN_MAINMENU", "Btn_EXIT");
  ASSERT_TRUE(exit);
  const std::optional<TXWindow> window = Start(*exit);
  ASSERT_TRUE(window);
  // Waits until the rectangle shows what the frame shows there; the pixels that still differ.
  auto settle = [&](const TScreenRect& r, const TDirectDrawSurface& frame) {
    int differing = 0;
    for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
      // The window keeps the focus, as a window manager keeps it on the window clicked last.
      x_->Focus(*window);
      differing = DifferingPixels(*x_, *window, r, frame);
      if (differing == 0 || child_->Wait(200ms)) break;
    }
    return differing;
  };
  const auto newGame = ControlRect(mainState, "WIN_MAINMENU", "Btn_NEWGAME");
  ASSERT_TRUE(newGame);
  ASSERT_TRUE(x_->Click(*window, newGame->CenterX(), newGame->CenterY()));
  ASSERT_EQ(settle(*next, *mainFrame), 0) << "the new-game window did not show";
  ASSERT_TRUE(x_->Click(*window, next->CenterX(), next->CenterY()));
  ASSERT_EQ(settle(*name, *charFrame), 0) << "the hero window did not show";
  // The keys go to the window with the input focus: the game's, which SDL gave it when it
  // showed the window, as nothing else on this server takes it. The typing tool on a busy
  // machine now and then loses a key of its own (it remaps keys as it types), so the field
  // is cleared and typed again, up to three times; a game that mistypes fails every time.
  int differing = -1;
  for (int attempt = 0; attempt < 3 && differing != 0; ++attempt) {
    ASSERT_TRUE(x_->Click(*window, name->CenterX(), name->CenterY()));
    x_->Focus(*window);
    ASSERT_EQ(RunOnDisplay("xdotool key --delay 20 End && xdotool key --delay 20 --repeat 30 BackSpace && "
                          "xdotool type --delay 40 'Jiří Dvořák'"),
              0);
    ASSERT_TRUE(x_->Click(*window, label->CenterX(), label->CenterY()));
    differing = settle(*name, *namedFrame);
  }
  EXPECT_EQ(differing, 0) << "the name field does not show the typed name; the game's standard error:\n"
                          << folder_.Read("game.err");
  // Back to the main menu by keyboard, and out.
  x_->Focus(*window);
  ASSERT_EQ(RunOnDisplay("xdotool key --delay 100 Escape Escape"), 0);
  EXPECT_EQ(ClickExit(*exit), 0) << folder_.Read("game.err");
}

}  // namespace
}  // namespace tarvel::test
