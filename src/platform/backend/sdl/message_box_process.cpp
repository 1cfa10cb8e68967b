#include "platform/backend/sdl/message_box_process.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace tarvel {

namespace {

constexpr const char* kMark = "TARVEL3_MESSAGE_BOX";

// The program asked IsMessageBoxProcess at its start: started again, it shows the box. A
// program that never asks (a test of the window) would run itself instead, so it shows its
// boxes in its own process.
bool can_start_again = false;

// In a child of the box process (SDL's helper that shows the box): it dies with its parent.
void DieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

bool WriteAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0); }

}  // namespace

bool IsMessageBoxProcess() {
  can_start_again = true;
  return std::getenv(kMark) != nullptr;
}

int RunMessageBoxProcess() {
  ::unsetenv(kMark);
  ::pthread_atfork(nullptr, nullptr, DieWithParent);
  std::string input;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    input.append(buffer, static_cast<size_t>(n));
  }
  const size_t nul = input.find('\0');
  const std::string caption = nul == std::string::npos ? std::string() : input.substr(0, nul);
  const std::string text = nul == std::string::npos ? input : input.substr(nul + 1);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const bool shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0;
  // No exit handlers: the box process has nothing of its own to end.
  std::_Exit(shown ? 0 : 1);
}

TMessageBoxProcess::~TMessageBoxProcess() { Close(); }

bool TMessageBoxProcess::Start(const std::string& caption, const std::string& text) {
  if (!can_start_again) return false;
  // Everything the child needs is made before the fork: between fork and exec it may only
  // make system calls (the game has other threads whose locks it could find held).
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back(std::string(kMark) + "=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string name = "tarvel3-message-box";
  char* argv[] = {name.data(), nullptr};
  const char* self = "/proc/self/exe";

  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return false;
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return false;
  }
  if (pid == 0) {
    // A process group of its own, ended as one; and the end of the game ends it.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(pipe[0], 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(self, argv, envp.data());
    ::_exit(127);
  }
  pid_ = pid;
  ::setpgid(pid, pid);  // also here, so that Close finds the group whoever runs first
  ::close(pipe[0]);
  // A box process that died at once leaves the pipe without a reader: no SIGPIPE for that.
  struct sigaction ignore {};
  struct sigaction old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  WriteAll(pipe[1], caption + std::string(1, '\0') + text);
  ::sigaction(SIGPIPE, &old, nullptr);
  ::close(pipe[1]);
  return true;
}

std::optional<int> TMessageBoxProcess::Poll() {
  if (pid_ <= 0) return 0;
  int raw = 0;
  pid_t done = ::waitpid(pid_, &raw, WNOHANG);
  while (done < 0 && errno == EINTR) done = ::waitpid(pid_, &raw, WNOHANG);
  if (done == 0) return std::nullopt;
  pid_ = -1;
  if (done < 0) return 127;
  return StatusOf(raw);
}

void TMessageBoxProcess::Close() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace tarvel
