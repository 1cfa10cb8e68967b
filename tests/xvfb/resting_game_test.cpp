// The real game in a game where nothing moves, on an X server of the test's own, with the
// vertical-blank wait on and off: its loop waits between frames instead of spinning. The
// share of a core it takes over three seconds is reported (the test's "CpuPercent" property
// and its output), not asserted; what is asserted is that the process is found waiting in
// most of the looks taken meanwhile, where a spinning loop is found running in nearly all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "xvfb/game_fixture.h"

namespace tarvel::test {
namespace {

using namespace std::chrono_literals;

// What /proc/PID/stat says of a process: its state letter and the processor time it has
// used (user and system, in clock ticks).
struct TProcStat {
  char State = '?';
  long long Ticks = 0;
};

std::optional<TProcStat> ReadProcStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  // The name in parentheses may hold blanks: the fields are counted after its end.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(close + 1));
  TProcStat stat;
  std::string skip;
  fields >> stat.State;
  for (int field = 4; field <= 13; ++field) fields >> skip;
  long long user = 0;
  long long system = 0;
  fields >> user >> system;
  if (!fields) return std::nullopt;
  stat.Ticks = user + system;
  return stat;
}

class RestingGame : public GameWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    UseOwnServer("1280x1024x24");
    if (IsSkipped() || HasFatalFailure()) return;
    PlacePrograms();
  }
};

TEST_P(RestingGame, InAGameWhereNothingMovesTheLoopWaitsBetweenFrames) {
  const bool vblank = GetParam();
  // Music off: the synthesizer's thread is not the loop that is measured.
  folder_.Write("CONFIG.INI", std::string("[Graphic]\r\nFullScreen=0\r\nVBlank=") + (vblank ? "1" : "0") +
                                  "\r\n[MIDI]\r\nPlayMIDI=0\r\n");
  // Into a game as a player goes: each step's control as the replay tool shows it after the
  // steps before it, and the status window's exit button once the game shows.
  struct TStep {
    const char* Window;
    const char* Control;
  };
  const std::vector<TStep> steps = {{"WIN_MAINMENU", "Btn_NEWGAME"},
                                    {"WIN_NEWGAME_MAIN", "Btn_NEXT"},
                                    {"WIN_NEWGAME_CHAR", "Btn_NEXT"},
                                    {"WIN_NEWGAME_STORY", "Btn_NEXT"},
                                    {"WIN_STATUS3", "Btn_Exit"}};
  std::vector<TProbe> probes;
  std::string script;
  for (const TStep& step : steps) {
    const std::optional<TProbe> probe = ProbeAfter(script, step.Window, step.Control);
    ASSERT_TRUE(probe) << step.Window << "/" << step.Control;
    probes.push_back(*probe);
    script += std::string("click-control ") + step.Window + " " + step.Control + "\nframes 1\n";
  }
  std::optional<TXWindow> window = Start(probes[0], {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(window);
  for (size_t i = 0; i + 1 < probes.size(); ++i) {
    // A click that came within the double-click time of the one before is a double click,
    // which a button does not take: a click not acted on is made again a little later.
    std::optional<TXWindow> next;
    for (int attempt = 0; attempt < 10 && !next; ++attempt) {
      ASSERT_TRUE(x_->Click(*window, probes[i].Rect.CenterX(), probes[i].Rect.CenterY()));
      next = WaitForProbe(probes[i + 1], 1s);
    }
    ASSERT_TRUE(next) << "the game did not show " << steps[i + 1].Window << " after clicks on " << steps[i].Window
                      << "/" << steps[i].Control << "; its standard error:\n"
                      << folder_.Read("game.err");
    window = next;
  }
  // Nothing moves from here on: no input, the pointer where the last click left it.
  std::this_thread::sleep_for(1s);
  const std::optional<TProcStat> first = ReadProcStat(child_->Pid());
  ASSERT_TRUE(first);
  const auto start = std::chrono::steady_clock::now();
  int looks = 0;
  int waiting = 0;
  while (std::chrono::steady_clock::now() - start < 3s) {
    std::this_thread::sleep_for(10ms);
    const std::optional<TProcStat> now = ReadProcStat(child_->Pid());
    ASSERT_TRUE(now) << "the game ended; its standard error:\n" << folder_.Read("game.err");
    ++looks;
    waiting += now->State == 'S' ? 1 : 0;
  }
  const std::optional<TProcStat> last = ReadProcStat(child_->Pid());
  ASSERT_TRUE(last);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double percent = 100.0 * static_cast<double>(last->Ticks - first->Ticks) /
                         static_cast<double>(::sysconf(_SC_CLK_TCK)) / seconds;
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.1f", percent);
  RecordProperty("CpuPercent", figure);
  std::printf("in game, nothing moving, vertical-blank wait %s: %s %% of a core over %.1f s; waiting in %d of %d looks\n",
              vblank ? "on" : "off", figure, seconds, waiting, looks);
  EXPECT_GT(waiting, looks / 2) << "the game's loop spins: " << figure << " % of a core";
  x_->Close(*window);
  EXPECT_EQ(child_->Wait(30s), 0) << folder_.Read("game.err");
}

INSTANTIATE_TEST_SUITE_P(VerticalBlank, RestingGame, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "WaitOn" : "WaitOff");
                         });

}  // namespace
}  // namespace tarvel::test
