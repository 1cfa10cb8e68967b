#include "xvfb/game_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/gfx/png.h"

namespace tarvel::test {

using json = nlohmann::ordered_json;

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

}  // namespace tarvel::test
