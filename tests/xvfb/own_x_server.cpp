/*
 * Runs Xvfb as a child process and learns its display number through a pipe, which the constructor
 * reads until a newline, the pipe's end or a deadline. The destructor stops and collects the child
 * even when no number came.
 */
#include "xvfb/own_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace tarvel::test {

bool TOwnXServer::Available() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

TOwnXServer::TOwnXServer(const std::string& screen) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  // dup2 onto 3 yields a descriptor without close-on-exec; if the pipe already sits on 3, the flag
  // has to be cleared by hand.
  if (pid_ == 0) {
    // The server writes the display number it chose to descriptor 3, then a newline.
    if (fds[1] == 3) {
      ::fcntl(3, F_SETFD, 0);
    } else {
      ::dup2(fds[1], 3);
    }
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-nolisten",
             "unix", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ::close(fds[0]);
    return;
  }
  std::string number;
  pollfd fd{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polling in slices of 100 ms lets the deadline be checked while the server is silent.
  while (std::chrono::steady_clock::now() < deadline && ::poll(&fd, 1, 100) >= 0) {
    if ((fd.revents & (POLLIN | POLLHUP)) == 0) continue;
    char c = 0;
    if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

TOwnXServer::~TOwnXServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

}  // namespace tarvel::test
