// Runs a replay script against the running game on the headless backend, one command a
// line, and reports the first failure with the script's name and the line.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "state_json.h"

namespace tarvel {

class THeadlessBackend;
class TTarvel3;
class TVControl;
class TVWinControl;

// Raised for a failed expect or a script error; the text names what went wrong.
struct TReplayFailure {
  std::string Text;
};

class TReplay {
 public:
  TReplay(THeadlessBackend& backend, std::string scriptName);

  // Runs the script from its first line to its end or until the game quits. Returns 0, or 1
  // after a failure (reported on standard error).
  int Run(std::istream& script);
  // States give the heap in use too (--heap).
  void ReportHeap() { counters_.ReportHeap = true; }

 private:
  // One line, without its comment; false when the game has quit and the run ends.
  bool Execute(const std::vector<std::string>& words, const std::string& rest);
  void Frames(int count);
  void ClickControl(const std::string& windowName, const std::string& controlName);
  void Key(const std::string& name, bool down, bool up);
  void Type(const std::string& text);
  void Expect(const std::string& path, const std::string& value);
  void WriteState(const std::string& file);
  void Screenshot(const std::string& file);
  TTarvel3* Game() const;

  THeadlessBackend& backend_;  // owned by the application
  std::string script_name_;
  TReplayCounters counters_;
  bool next_is_text_ = false;  // the command after the running one is text input
};

}  // namespace tarvel
