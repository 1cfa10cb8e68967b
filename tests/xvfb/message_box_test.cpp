// The real game's message boxes under an X server of the test's own: a box that is up does
// not hold a quit. The start-up error of a cut text list shows its box; the session's
// request to end (SIGTERM) ends the game at once, and nothing of it stays behind.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "xvfb/game_fixture.h"

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The processes whose parent is pid, and theirs, that have not ended (zombies count as ended).
std::vector<pid_t> LiveDescendants(pid_t pid) {
  std::vector<pid_t> found;
  std::vector<pid_t> parents{pid};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state = 0;
      int ppid = 0;
      if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
      if (ppid != parent || state == 'Z') continue;
      found.push_back(std::stoi(name));
      parents.push_back(std::stoi(name));
    }
  }
  return found;
}

bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

class MessageBoxes : public GameWindowTest {
 protected:
  void SetUp() override {
    UseOwnServer("1280x1024x24");
    if (IsSkipped() || HasFatalFailure()) return;
    PlacePrograms();
  }

  // DATA/ of the program folder as the build's, with TEXTS.VTX cut short.
  void CutTheTextList() {
    const fs::path data = folder_.File("DATA");
    const fs::path built = fs::read_symlink(data);
    fs::remove(data);
    fs::create_directory(data);
    for (const auto& entry : fs::directory_iterator(built)) {
      if (entry.path().filename() != "TEXTS.VTX") fs::create_symlink(entry.path(), data / entry.path().filename());
    }
    std::ifstream in(built / "TEXTS.VTX", std::ios::binary);
    std::string head(100, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(data / "TEXTS.VTX", std::ios::binary) << head;
  }

  // Starts the game and waits until its box is up: the box's process and the window
  // system's helper it started for the box, which it returns (a failure added when none
  // came up).
  std::vector<pid_t> StartUntilTheBoxIsUp() {
    child_ = std::make_unique<TChildProcess>(GameOptions());
    std::vector<pid_t> box;
    if (!child_->Started()) {
      ADD_FAILURE() << child_->Error();
      return box;
    }
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (box.size() < 2 && std::chrono::steady_clock::now() < deadline && child_->Running()) {
      std::this_thread::sleep_for(50ms);
      box = LiveDescendants(child_->Pid());
    }
    if (box.size() < 2) ADD_FAILURE() << "no message box came up; the game's standard error:\n" << folder_.Read("game.err");
    return box;
  }
};

TEST_F(MessageBoxes, SigtermWhileTheStartUpErrorIsShownEndsTheGameWithinASecondAndLeavesNoProcess) {
  CutTheTextList();
  const std::vector<pid_t> box = StartUntilTheBoxIsUp();
  ASSERT_GE(box.size(), 2u);
  // Shown a while, as a player would see it.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(child_->Running());

  ASSERT_EQ(::kill(child_->Pid(), SIGTERM), 0);
  const std::optional<int> status = child_->Wait(1s);
  ASSERT_TRUE(status) << "the game still runs a second after SIGTERM";
  EXPECT_EQ(*status, 1);
  std::this_thread::sleep_for(100ms);  // the box's processes were ended before the game
  for (const pid_t pid : box) EXPECT_FALSE(Alive(pid)) << "process " << pid << " of the game's box outlived it";
  // The player is still told what the box said.
  EXPECT_NE(folder_.Read("game.err").find("TEXTS.VTX"), std::string::npos) << folder_.Read("game.err");
}

TEST_F(MessageBoxes, AKilledGameTakesItsBoxWithIt) {
  CutTheTextList();
  const std::vector<pid_t> box = StartUntilTheBoxIsUp();
  ASSERT_GE(box.size(), 2u);
  child_->Kill();
  const auto gone = std::chrono::steady_clock::now() + 2s;
  for (const pid_t pid : box) {
    while (Alive(pid) && std::chrono::steady_clock::now() < gone) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(Alive(pid)) << "process " << pid << " of the killed game's box stays on screen";
  }
}

}  // namespace
}  // namespace tarvel::test
