/*
 * Starts a program with fork and execve and follows it until it has ended. The constructor
 * prepares arguments, environment and output files, forks, then asks the kernel for a process
 * descriptor. Wait sleeps on that descriptor, or in short naps without one, and asks Reap after
 * each pause. Reap alone calls waitpid and keeps the result in status_, which Kill and the
 * destructor rely on too.
 */
#include "xvfb/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tarvel::test {

namespace {

int OpenOutput(const std::string& path) {
  // O_CLOEXEC closes this descriptor at execve; the duplicates that dup2 makes on 1 and 2 don't
  // carry the flag and stay open for the program.
  return ::open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// The test's environment with the options' variables replaced or added.
std::vector<std::string> Environment(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The "=" is part of the match: an extra PATH replaces "PATH=/bin" but leaves "PATHS=x" alone.
    for (const auto& [name, value] : extra) replaced = replaced || entry.rfind(name + "=", 0) == 0;
    if (!replaced) env.push_back(entry);
  }
  for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
  return env;
}

// Exit code 3 stays 3; a child ended by SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

TChildProcess::TChildProcess(const TChildOptions& options) {
  if (options.Args.empty()) {
    error_ = "no program given";
    return;
  }
  // Everything the child needs is made before the fork: after it only exec-safe calls run.
  std::vector<std::string> args = options.Args;
  std::vector<std::string> env = Environment(options.Env);
  std::vector<char*> argv;
  // The pointers lead into the strings of args and env, so neither vector may change before
  // execve.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int out = OpenOutput(options.OutFile);
  const int err = OpenOutput(options.ErrFile);
  if (out < 0 || err < 0) {
    error_ = std::string("cannot open the output files: ") + std::strerror(errno);
    if (out >= 0) ::close(out);
    if (err >= 0) ::close(err);
    return;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out, 1);
    ::dup2(err, 2);
    // A failed chdir shows up as exit status 126 and a failed execve as 127, both with Started()
    // true.
    if (!options.WorkDir.empty() && ::chdir(options.WorkDir.c_str()) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out);
  ::close(err);
  if (pid < 0) {
    error_ = std::string("cannot fork: ") + std::strerror(errno);
    return;
  }
  pid_ = pid;
  // A descriptor of the process (through the system call: the C library's header for it
  // cannot be used from C++ on every system).
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd_ >= 0) ::fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
}

TChildProcess::~TChildProcess() {
  Kill();
  if (pidfd_ >= 0) ::close(pidfd_);
}

std::optional<int> TChildProcess::Reap(bool block) {
  // A collected child must not be waited for again: its pid may by then belong to another process.
  if (status_ || pid_ <= 0) return status_;
  int raw = 0;
  pid_t got;
  do {
    got = ::waitpid(pid_, &raw, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == pid_) status_ = StatusOf(raw);
  return status_;
}

std::optional<int> TChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Asked before the time is checked, so that a timeout of 0 still reports a child that has
    // ended.
    if (Reap(false)) return status_;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    if (pidfd_ >= 0) {
      pollfd fd{pidfd_, POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left.count()));
    } else {
      // No process descriptor: look again shortly.
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(10)));
    }
  }
}

void TChildProcess::Kill() {
  // An uncollected child keeps its pid, so the signal cannot reach a stranger.
  if (pid_ <= 0 || Reap(false)) return;
  ::kill(pid_, SIGKILL);
  Reap(true);
}

std::optional<int> RunToEnd(const TChildOptions& options, std::chrono::milliseconds timeout) {
  TChildProcess child(options);
  if (!child.Started()) return std::nullopt;
  return child.Wait(timeout);
}

}  // namespace tarvel::test
