// The signals a desktop session sends to end a program (SIGTERM, SIGINT, SIGHUP) are the
// player's request to quit: they become a close of the main window, which the game takes as
// Exit, so the settings are written (and a game in play is saved rather than asked about).
#pragma once

#include <cstdint>

namespace tarvel {

// The wParam of the WM_CLOSE a quit signal becomes: no one is there to answer a question.
inline constexpr uint32_t kCloseForQuitSignal = 1;

// Installs the handlers; from then on the signals only set a flag.
void CatchQuitSignals();
// True once after each such signal.
bool TakeQuitSignal();
// Whether such a signal has come, taken or not: the game is quitting, and a message box
// (one up when it came, or one the quit itself shows) gives way at once.
bool QuitSignalled();

}  // namespace tarvel
