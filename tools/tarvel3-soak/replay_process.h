// One run of tarvel3-replay fed line by line through a pipe: the soak writes a command, and
// after `state -` reads the state the replay prints. The replay's standard error goes to a
// file, where sanitizer reports are looked for.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tarvel::soak {

class TReplayProcess {
 public:
  // Starts replay --root root --heap /dev/stdin; errors go to errorFile.
  TReplayProcess(const std::string& replay, const std::string& root, const std::string& errorFile);
  ~TReplayProcess();
  TReplayProcess(const TReplayProcess&) = delete;
  TReplayProcess& operator=(const TReplayProcess&) = delete;

  // False once the replay has stopped reading (it ended or quit).
  bool Send(const std::string& line);
  // Sends `state -` and parses what comes back; nothing when the replay ended instead. A
  // state that does not parse raises std::runtime_error.
  std::optional<nlohmann::json> State();
  // The resident set size and its peak so far, in KiB (0 once the process is gone).
  long ResidentKiB() const;
  long PeakResidentKiB() const;
  // Closes the script and waits: the exit status, or 128 + the signal that ended it.
  int Finish();

 private:
  long StatusField(const char* field) const;

  pid_t pid_ = -1;
  FILE* to_ = nullptr;    // the replay's standard input
  FILE* from_ = nullptr;  // its standard output
  int status_ = -1;
};

}  // namespace tarvel::soak
