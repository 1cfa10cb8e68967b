// What the tests of the real game under an X server share: a program folder holding the game
// and its replay tool, the X server the game's window opens on ($DISPLAY's, or one of the
// test's own), the game started with the environment these tests want, the replay tool's
// account of the same game's screens, and a game still running at the end killed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/gfx/surface.h"
#include "xvfb/child_process.h"
#include "xvfb/own_x_server.h"
#include "xvfb/program_folder.h"
#include "xvfb/x_client.h"

namespace tarvel::test {

// The title of the game's window.
inline constexpr const char* kGameWindowName = "TARVEL 3";

// A rectangle in display coordinates (the game's surface); right and bottom lie outside.
struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int CenterX() const { return (Left + Right) / 2; }
  int CenterY() const { return (Top + Bottom) / 2; }
};

// The rectangle of a window's control in a state the replay tool wrote; nullopt without it.
std::optional<TScreenRect> ControlRect(const nlohmann::ordered_json& state, const std::string& window,
                                       const std::string& control);

// A control of a screen: where it lies (display coordinates, which are the client
// coordinates of the real game's window at its first size), a point on it clear of its
// caption, and the colour ($RRGGBB) that the replay tool's frame shows there.
struct TProbe {
  TScreenRect Rect;
  int X = 0;
  int Y = 0;
  uint32_t Color = 0;
};

// What the replay tool shows once it ran some steps: its state and, when asked for, its frame.
struct TReplayView {
  nlohmann::ordered_json State;
  std::unique_ptr<TDirectDrawSurface> Frame;
};

class GameWindowTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts an X server of the test's own with one screen ("WIDTHxHEIGHTxDEPTH") and connects
  // to it; the game opens its window there. Skips without Xvfb; a fatal failure when the
  // server does not start. Callers look at IsSkipped() and HasFatalFailure() afterwards.
  void UseOwnServer(const std::string& screen);
  // Places the game and the replay tool in the program folder (a fatal failure when the
  // build has not made them).
  void PlacePrograms();

  // The game's start from the program folder: on the test's X server, with clicks that
  // focus the window taken as clicks, SDL's account of its events and the game's output in
  // game.err, and no leak check in a sanitizer build; env is set on top.
  TChildOptions GameOptions(const std::vector<std::pair<std::string, std::string>>& env = {}) const;
  // Runs command (a shell command line) with the test's X server as its display; its status.
  int RunOnDisplay(const std::string& command) const;

  // Runs script (replay commands) through the replay tool with the same data and settings
  // as the game, as NAME.replay in the program folder; false, with a failure added that
  // shows what the tool said, when it did not end well.
  bool Replay(const std::string& name, const std::string& script);
  // The state and, with frame set, the screenshot that the replay tool gives after its
  // first two frames and steps; nullopt (a failure added) when it failed.
  std::optional<TReplayView> ReplayView(const std::string& steps, bool frame);
  // A state file the replay tool wrote in the program folder.
  nlohmann::ordered_json State(const std::string& name) const;

  // The control after the replay commands steps (none: the first screen), as a probe; nullopt
  // (a failure added) when the replay failed or the state has no such control.
  std::optional<TProbe> ProbeAfter(const std::string& steps, const std::string& window, const std::string& control);
  std::optional<TProbe> ControlAtStart(const std::string& window, const std::string& control) {
    return ProbeAfter("", window, control);
  }
  // Starts the game from the folder and waits until its window shows the first screen: the
  // probe's point has the probe's colour. nullopt (a failure added) when it did not in 30 s.
  std::optional<TXWindow> Start(const TProbe& probe, const std::vector<std::pair<std::string, std::string>>& env = {});
  // Waits until the game's window shows the probe's colour at the probe's point, giving it
  // the focus meanwhile; the window then, or nullopt after the wait (or the game's end).
  std::optional<TXWindow> WaitForProbe(const TProbe& probe, std::chrono::milliseconds wait);
  // Clicks the main menu's exit button and waits for the game to end; its exit status.
  std::optional<int> ClickExit(const TProbe& exit);

  // Declared first, so that the connection and the game go before their server does.
  std::unique_ptr<TOwnXServer> server_;
  std::string display_;  // the own server's ":N"; empty for $DISPLAY's
  std::unique_ptr<TXClient> x_;
  TProgramFolder folder_;
  std::string game_;
  std::string replay_;
  std::unique_ptr<TChildProcess> child_;

 private:
  std::optional<uint32_t> last_seen_;  // the colour WaitForProbe saw last
};

}  // namespace tarvel::test
