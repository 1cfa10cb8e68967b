// Keeps the tests that drive a real window on one X display from running at the same time
// (CTest runs test cases in parallel): they share one pointer, and their windows open at the
// same place. Other processes holding the lock are waited for, at most for a while.
#pragma once

#include <chrono>
#include <string>

namespace tarvel::test {

class TDisplayLock {
 public:
  // Locks the display named display (e.g. ":99"), waiting at most timeout.
  TDisplayLock(const std::string& display, std::chrono::milliseconds timeout);
  ~TDisplayLock();
  TDisplayLock(const TDisplayLock&) = delete;
  TDisplayLock& operator=(const TDisplayLock&) = delete;

  bool Held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace tarvel::test
