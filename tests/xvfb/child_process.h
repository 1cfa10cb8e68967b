// A program started by a test as a child process, with its own working folder, extra
// environment variables and its output in files; every wait on it is bounded, and a child
// that is still running when its object goes away is killed.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvel::test {

struct TChildOptions {
  std::vector<std::string> Args;  // Args[0] is the program's path
  std::string WorkDir;            // the current folder when empty
  std::vector<std::pair<std::string, std::string>> Env;  // set on top of the test's own
  std::string OutFile;            // standard output and error; /dev/null when empty
  std::string ErrFile;
};

class TChildProcess {
 public:
  explicit TChildProcess(const TChildOptions& options);
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // False when the program could not be started (Error() says why).
  bool Started() const { return pid_ > 0; }
  const std::string& Error() const { return error_; }
  pid_t Pid() const { return pid_; }

  // The exit status once the child has ended (128 + the signal number when a signal ended
  // it), waiting at most timeout for it; nullopt while it still runs.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  bool Running() { return !Wait(std::chrono::milliseconds(0)).has_value(); }
  // A file descriptor that becomes readable when the child ends (-1 when the kernel offers
  // none), so that callers can wait on it together with other descriptors.
  int ExitFd() const { return pidfd_; }
  // Ends a running child with SIGKILL and collects it.
  void Kill();

 private:
  std::optional<int> Reap(bool block);

  pid_t pid_ = -1;
  int pidfd_ = -1;
  std::optional<int> status_;
  std::string error_;
};

// The exit status of args run to its end in workDir, or nullopt (the child killed) when it
// has not ended within timeout.
std::optional<int> RunToEnd(const TChildOptions& options, std::chrono::milliseconds timeout);

}  // namespace tarvel::test
