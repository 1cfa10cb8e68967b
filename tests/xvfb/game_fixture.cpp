#include "xvfb/game_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/gfx/png.h"

namespace tarvel::test {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace {

constexpr auto kWindowWait = 30s;  // generous: the sanitizer build on a busy machine is slow
constexpr auto kExitWait = 30s;

}  // namespace

std::optional<TScreenRect> ControlRect(const json& state, const std::string& window, const std::string& control) {
  for (const json& w : state.value("windows", json::array())) {
    if (w.value("name", "") != window) continue;
    for (const json& c : w["controls"]) {
      if (c.value("name", "") != control) continue;
      const json& r = c["screenRect"];
      return TScreenRect{r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
    }
  }
  return std::nullopt;
}

void GameWindowTest::TearDown() {
  if (child_ && child_->Running()) {
    child_->Kill();
    ADD_FAILURE() << "the game was still running and has been killed; its standard error:\n" << folder_.Read("game.err");
  }
}

void GameWindowTest::UseOwnServer(const std::string& screen) {
  if (!TOwnXServer::Available()) GTEST_SKIP() << "no Xvfb to start an X server of the test's own";
  server_ = std::make_unique<TOwnXServer>(screen);
  ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
  display_ = server_->Display();
  std::string reason;
  x_ = TXClient::Open(reason, display_);
  if (!x_) GTEST_SKIP() << reason;
}

void GameWindowTest::PlacePrograms() {
  ASSERT_TRUE(folder_.Ok()) << folder_.Error();
  game_ = folder_.AddProgram("tarvel3").string();
  replay_ = folder_.AddProgram("tarvel3-replay").string();
  ASSERT_TRUE(folder_.Ok()) << folder_.Error();
}

TChildOptions GameWindowTest::GameOptions(const std::vector<std::pair<std::string, std::string>>& env) const {
  TChildOptions options;
  options.Args = {game_};
  options.WorkDir = folder_.Path().string();
  if (!display_.empty()) options.Env.emplace_back("DISPLAY", display_);
  // A click right after the focus change must not be taken as the click that focused the
  // window (SDL drops such clicks unless told otherwise).
  options.Env.emplace_back("SDL_MOUSE_FOCUS_CLICKTHROUGH", "1");
  // SDL's own account of the events it receives, in game.err for a failure's message.
  options.Env.emplace_back("SDL_EVENT_LOGGING", "1");
  // In a sanitizer build the game is checked for memory errors but not for leaks: the
  // window system's libraries that SDL loads keep memory until the end, some of it from
  // libraries already unloaded then, which no suppression can name. The game's own code
  // is checked for leaks by the headless tests and the replay runs.
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.Env.emplace_back("ASAN_OPTIONS",
                           std::string(asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") + "detect_leaks=0");
  options.Env.insert(options.Env.end(), env.begin(), env.end());
  options.OutFile = folder_.File("game.out").string();
  options.ErrFile = folder_.File("game.err").string();
  return options;
}

int GameWindowTest::RunOnDisplay(const std::string& command) const {
  return std::system(((display_.empty() ? std::string() : "export DISPLAY=" + display_ + "; ") + command).c_str());
}

bool GameWindowTest::Replay(const std::string& name, const std::string& script) {
  folder_.Write(name + ".replay", script);
  TChildOptions options;
  options.Args = {replay_, "--root", folder_.Path().string(), folder_.File(name + ".replay").string()};
  options.WorkDir = folder_.Path().string();
  options.ErrFile = folder_.File(name + ".err").string();
  const std::optional<int> status = RunToEnd(options, std::chrono::seconds(60));
  if (status == 0) return true;
  ADD_FAILURE() << "the replay tool failed on " << name << ".replay" << (status ? "" : " (it did not end within a minute)")
                << ": " << folder_.Read(name + ".err");
  return false;
}

std::optional<TReplayView> GameWindowTest::ReplayView(const std::string& steps, bool frame) {
  if (!Replay("view", "frames 2\n" + steps + "state view.json\n" + (frame ? "screenshot view.png\n" : ""))) {
    return std::nullopt;
  }
  TReplayView view;
  view.State = State("view.json");
  if (frame) view.Frame = LoadPNG(folder_.File("view.png").string());
  std::filesystem::remove(folder_.File("view.json"));
  std::filesystem::remove(folder_.File("view.png"));
  return view;
}

json GameWindowTest::State(const std::string& name) const { return json::parse(folder_.Read(name), nullptr, false); }

std::optional<TProbe> GameWindowTest::ProbeAfter(const std::string& steps, const std::string& window,
                                                 const std::string& control) {
  const std::optional<TReplayView> view = ReplayView(steps, true);
  if (!view) return std::nullopt;
  const std::optional<TScreenRect> rect = ControlRect(view->State, window, control);
  if (!rect) {
    ADD_FAILURE() << "no " << window << "/" << control << " in the replay's state";
    return std::nullopt;
  }
  TProbe probe;
  probe.Rect = *rect;
  // A few pixels in from the left edge, half-way down: on the control's face, left of a
  // centred caption.
  probe.X = probe.Rect.Left + 8;
  probe.Y = probe.Rect.CenterY();
  probe.Color = view->Frame->GetPixel(probe.X, probe.Y) & 0xFFFFFF;
  return probe;
}

std::optional<TXWindow> GameWindowTest::WaitForProbe(const TProbe& probe, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  unsigned long focused = 0;
  auto refocus = std::chrono::steady_clock::now();
  last_seen_.reset();
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    std::optional<TXWindow> window =
        x_->WaitForWindow(kGameWindowName, child_->Pid(), child_->ExitFd(), std::max(left, 0ms));
    if (window && (window->Id != focused || std::chrono::steady_clock::now() >= refocus)) {
      // As a window manager would when a window is mapped: the game becomes the active
      // application, which it must be to run its frames. SDL may replace its X window
      // while the display starts, and the focus goes with the old one, so it is given
      // again until the probe shows.
      x_->Focus(*window);
      focused = window->Id;
      refocus = std::chrono::steady_clock::now() + 500ms;
    }
    if (window) last_seen_ = x_->PixelAt(*window, probe.X, probe.Y);
    if (last_seen_ == probe.Color) return window;
    if (child_->Wait(window ? 50ms : 0ms) || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
  }
}

std::optional<TXWindow> GameWindowTest::Start(const TProbe& probe,
                                              const std::vector<std::pair<std::string, std::string>>& env) {
  const TChildOptions options = GameOptions(env);
  // The pointer out of the way: a control under it would be drawn hovered.
  x_->MovePointer(0, 0);
  child_ = std::make_unique<TChildProcess>(options);
  if (!child_->Started()) {
    ADD_FAILURE() << "cannot start " << game_ << ": " << child_->Error();
    return std::nullopt;
  }
  // The window may be made anew while the display starts, and a new window shows what lay on
  // the screen before until the game draws it, so only the colour that the game itself draws
  // there tells that its loop runs.
  if (std::optional<TXWindow> window = WaitForProbe(probe, kWindowWait)) return window;
  const std::optional<int> status = child_->Wait(0ms);
  std::ostringstream colours;
  colours << std::hex << "; expected $" << probe.Color << " at (" << std::dec << probe.X << ", " << probe.Y
          << "), found " << (last_seen_ ? "$" : "nothing");
  if (last_seen_) colours << std::hex << *last_seen_;
  ADD_FAILURE() << "the game's window \"" << kGameWindowName << "\" did not show its first screen within 30 s"
                << colours.str()
                << (status ? " (the game ended with status " + std::to_string(*status) + ")" : std::string())
                << "; its standard error:\n"
                << folder_.Read("game.err");
  return std::nullopt;
}

std::optional<int> GameWindowTest::ClickExit(const TProbe& exit) {
  // A click that the game did not act on within a second is made again, a second later than
  // the double-click time, until the wait is over.
  const auto deadline = std::chrono::steady_clock::now() + kExitWait;
  int clicks = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::optional<TXWindow> window = x_->WaitForWindow(kGameWindowName, child_->Pid(), child_->ExitFd(), 0ms);
    if (!window) break;
    if (!x_->Click(*window, exit.Rect.CenterX(), exit.Rect.CenterY())) {
      ADD_FAILURE() << "another window lies over the game's exit button";
      return std::nullopt;
    }
    ++clicks;
    if (const std::optional<int> status = child_->Wait(1s)) return status;
  }
  if (const std::optional<int> status = child_->Wait(0ms)) return status;
  ADD_FAILURE() << "the game did not end after " << clicks << " clicks on its exit button; its standard error:\n"
                << folder_.Read("game.err");
  return std::nullopt;
}

}  // namespace tarvel::test
