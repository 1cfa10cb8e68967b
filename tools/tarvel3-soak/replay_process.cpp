#include "replay_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tarvel::soak {

TReplayProcess::TReplayProcess(const std::string& replay, const std::string& root, const std::string& errorFile) {
  int in[2];
  int out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("cannot make pipes");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + replay);
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, 2);
    ::close(in[0]);
    ::close(in[1]);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(replay.c_str(), replay.c_str(), "--root", root.c_str(), "--heap", "/dev/stdin", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  to_ = ::fdopen(in[1], "w");
  from_ = ::fdopen(out[0], "r");
  // A replay that ended while a command is written is seen by Send, not as a signal.
  ::signal(SIGPIPE, SIG_IGN);
}

TReplayProcess::~TReplayProcess() {
  if (pid_ > 0 && status_ < 0) {
    ::kill(pid_, SIGKILL);
    Finish();
  }
}

bool TReplayProcess::Send(const std::string& line) {
  if (to_ == nullptr) return false;
  if (std::fputs(line.c_str(), to_) < 0 || std::fputc('\n', to_) < 0 || std::fflush(to_) != 0) return false;
  return true;
}

std::optional<nlohmann::json> TReplayProcess::State() {
  if (!Send("state -")) return std::nullopt;
  // The state is printed indented: its closing brace stands alone on a line. What comes
  // before its opening brace is the replay's own news ("the game quit; the run ends").
  std::string text;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, from_) != nullptr) {
    if (text.empty() && buffer[0] != '{') continue;
    text += buffer;
    if (std::strcmp(buffer, "}\n") == 0) return nlohmann::json::parse(text);
  }
  if (!text.empty()) throw std::runtime_error("the state was cut off:\n" + text.substr(0, 2000));
  return std::nullopt;
}

long TReplayProcess::StatusField(const char* field) const {
  if (pid_ <= 0 || status_ >= 0) return 0;
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  }
  return 0;
}

long TReplayProcess::ResidentKiB() const { return StatusField("VmRSS"); }
long TReplayProcess::PeakResidentKiB() const { return StatusField("VmHWM"); }

int TReplayProcess::Finish() {
  if (status_ >= 0) return status_;
  if (to_ != nullptr) std::fclose(to_);
  to_ = nullptr;
  // Whatever the replay still prints is not wanted, but must not block it.
  char buffer[4096];
  while (from_ != nullptr && std::fgets(buffer, sizeof buffer, from_) != nullptr) {
  }
  if (from_ != nullptr) std::fclose(from_);
  from_ = nullptr;
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
  return status_;
}

}  // namespace tarvel::soak
