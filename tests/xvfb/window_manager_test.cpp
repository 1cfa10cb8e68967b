// The real game under a window manager (openbox), on an X server of the test's own: a window
// that went to full screen and back is the window it was, with its frame and title bar (so
// the player can move and close it with the mouse), its size and its place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "xvfb/game_fixture.h"

namespace tarvel::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kWindowManager = "/usr/bin/openbox";

std::string Describe(const std::optional<TXWindow>& window, const std::optional<std::array<int, 4>>& frame) {
  std::ostringstream out;
  if (!window) return "no window";
  out << window->Width << " x " << window->Height << " at (" << window->Left << ", " << window->Top << ")";
  if (frame) {
    out << ", frame " << (*frame)[0] << " " << (*frame)[1] << " " << (*frame)[2] << " " << (*frame)[3];
  } else {
    out << ", no frame told";
  }
  return out.str();
}

class WindowManaged : public GameWindowTest {
 protected:
  void SetUp() override {
    if (::access(kWindowManager, X_OK) != 0) GTEST_SKIP() << "no " << kWindowManager << " to manage the windows";
    UseOwnServer("1280x1024x24");
    if (IsSkipped() || HasFatalFailure()) return;
    TChildOptions options;
    options.Args = {kWindowManager};
    options.Env = {{"DISPLAY", display_}};
    options.ErrFile = folder_.File("wm.err").string();
    manager_ = std::make_unique<TChildProcess>(options);
    ASSERT_TRUE(manager_->Started()) << manager_->Error();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!x_->WindowManagerRuns() && std::chrono::steady_clock::now() < deadline) {
      ASSERT_FALSE(manager_->Wait(50ms)) << "the window manager ended: " << folder_.Read("wm.err");
    }
    ASSERT_TRUE(x_->WindowManagerRuns()) << "the window manager did not start: " << folder_.Read("wm.err");
    PlacePrograms();
  }

  // The game's window once its geometry and frame satisfy done, within five seconds; the
  // last seen otherwise.
  template <class Done>
  std::optional<TXWindow> WaitUntil(Done done, std::optional<std::array<int, 4>>& frame) {
    std::optional<TXWindow> window;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
      window = x_->WaitForWindow(kGameWindowName, child_->Pid(), child_->ExitFd(), 100ms);
      frame = window ? x_->FrameExtents(*window) : std::nullopt;
      if (window && done(*window, frame)) return window;
    } while (std::chrono::steady_clock::now() < deadline && !child_->Wait(50ms));
    return window;
  }

  void Press(const TXWindow& window, const std::string& key) {
    x_->Key(window, key, true);
    x_->Key(window, key, false);
  }

  // Declared after the fixture's server: it goes before the server does.
  std::unique_ptr<TChildProcess> manager_;
};

TEST_F(WindowManaged, LeavingFullScreenGivesBackTheDecoratedWindowItsSizeAndPlace) {
  const std::optional<TProbe> exit = ControlAtStart("WIN_MAINMENU", "Btn_EXIT");
  ASSERT_TRUE(exit);
  std::optional<TXWindow> window = Start(*exit, {{"SDL_AUDIODRIVER", "dummy"}});
  ASSERT_TRUE(window);
  const auto decorated = [](const TXWindow&, const std::optional<std::array<int, 4>>& f) { return f && (*f)[2] > 0; };
  std::optional<std::array<int, 4>> frame;
  window = WaitUntil(decorated, frame);
  ASSERT_TRUE(window && decorated(*window, frame)) << "the window manager gave the window no title bar: "
                                                  << Describe(window, frame);
  const TXWindow before = *window;
  const std::array<int, 4> frameBefore = *frame;

  Press(before, "F11");
  const auto wholeScreen = [](const TXWindow& w, const std::optional<std::array<int, 4>>&) {
    return w.Left == 0 && w.Top == 0 && w.Width == 1280 && w.Height == 1024;
  };
  window = WaitUntil(wholeScreen, frame);
  ASSERT_TRUE(window && wholeScreen(*window, frame)) << "F11 did not make the window cover the screen: "
                                                    << Describe(window, frame);

  Press(*window, "F11");
  const auto asBefore = [&](const TXWindow& w, const std::optional<std::array<int, 4>>& f) {
    return f == frameBefore && w.Left == before.Left && w.Top == before.Top && w.Width == before.Width &&
           w.Height == before.Height;
  };
  window = WaitUntil(asBefore, frame);
  ASSERT_TRUE(window);
  EXPECT_TRUE(asBefore(*window, frame)) << "before full screen: " << Describe(before, frameBefore)
                                        << "; after it: " << Describe(window, frame);
  x_->Close(*window);
  EXPECT_EQ(child_->Wait(30s), 0) << folder_.Read("game.err");
}

}  // namespace
}  // namespace tarvel::test
