/*
 * Takes an exclusive flock on a file in the temporary folder named after the display, so processes
 * given the same display name compete for one file. The file stays behind after the unlock.
 */
#include "xvfb/display_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <thread>

namespace tarvel::test {

TDisplayLock::TDisplayLock(const std::string& display, std::chrono::milliseconds timeout) {
  std::string name = "t3-xvfb-display";
  // ":99" gives "t3-xvfb-display_99": characters such as ":" or "/" become underscores.
  for (char c : display) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const std::string path = (std::filesystem::temp_directory_path() / (name + ".lock")).string();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // flock has no timeout of its own: try, and look again shortly.
  while (!(held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TDisplayLock::~TDisplayLock() {
  if (held_) ::flock(fd_, LOCK_UN);
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace tarvel::test
