// A message box in a process of its own: the game's main thread stays free to hear a quit
// (a signal, a close of its window) while the box is up, and to end the box then. The box
// process is the game's own program started again (told so by its environment), showing
// SDL's message box with a fresh connection to the window system, nothing shared with the
// game's. It and the helper SDL starts for the box die with the game, however the game
// ends: nothing of it outlives the game.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tarvel {

// Whether this process was started to show a message box. The program's main asks first
// thing, and only a program that asks has its boxes shown in a process of their own.
bool IsMessageBoxProcess();
// The box process's whole work: reads the caption and text (UTF-8, parted by a NUL byte)
// from standard input, shows them, and returns the exit status: 0 when the player closed
// the box, 1 when none could be shown.
int RunMessageBoxProcess();

class TMessageBoxProcess {
 public:
  TMessageBoxProcess() = default;
  ~TMessageBoxProcess();  // ends a box still up
  TMessageBoxProcess(const TMessageBoxProcess&) = delete;
  TMessageBoxProcess& operator=(const TMessageBoxProcess&) = delete;

  // Starts the box (caption and text in UTF-8); false when no process could be started, or
  // the program never asked IsMessageBoxProcess.
  bool Start(const std::string& caption, const std::string& text);
  // The box process's exit status once it has ended (128 + the signal that ended it);
  // nothing while the box is up.
  std::optional<int> Poll();
  // Ends the box at once, with whatever it started, and collects it.
  void Close();

 private:
  pid_t pid_ = -1;
};

}  // namespace tarvel
