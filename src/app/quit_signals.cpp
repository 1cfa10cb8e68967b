#include "app/quit_signals.h"

#include <csignal>
#include <initializer_list>

namespace tarvel {

namespace {

// A signal handler can only leave a note for the loop: an object of the whole process.
volatile std::sig_atomic_t quit_signalled = 0;  // cleared when taken
volatile std::sig_atomic_t quit_ever = 0;

void OnQuitSignal(int) {
  quit_signalled = 1;
  quit_ever = 1;
}

}  // namespace

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool QuitSignalled() { return quit_ever != 0; }

bool TakeQuitSignal() {
  if (quit_signalled == 0) return false;
  quit_signalled = 0;
  return true;
}

}  // namespace tarvel
