// Starting and ending the program around the main window, shared by the game binary and the
// headless replay tool.
#pragma once

#include <exception>
#include <memory>

#include "app/mainform.h"

namespace tarvel {

class IBackend;

// Sets up the application on backend and creates the main window, which creates the game.
// Raises whatever the game's construction raises.
TMainF* StartApplication(std::unique_ptr<IBackend> backend, TGameFactory factory);

// Shows an error that ends the program: its text in a message box (standard error when
// there is no screen). Returns the process's exit status, 1.
int ReportFatalError(const std::exception& error);

// Runs the loop until the game quits or the window closes, then destroys the window and
// everything it owns. Returns 0, or 1 after an error that escaped a frame.
int RunApplication();

}  // namespace tarvel
