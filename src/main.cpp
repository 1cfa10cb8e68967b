// The game's entry point: the folders of its data and settings, the application over the SDL
// window, the main window, the loop.
#include <SDL.h>

#include <exception>
#include <memory>

#include "app/quit_signals.h"
#include "app/startup.h"
#include "game/tarvel3.h"
#include "platform/backend/sdl/message_box_process.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/errors.h"
#include "platform/core/game_folders.h"
#include "platform/system/application.h"

int main() {
  using namespace tarvel;
  if (IsMessageBoxProcess()) return RunMessageBoxProcess();
  // The session's requests to end (SIGTERM, SIGINT, SIGHUP) reach the game as a close of its
  // window, so they quit as Exit does; SDL is not to turn some of them into its own events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchQuitSignals();
  try {
    auto backend = std::make_unique<TSdlBackend>();
    // A quit asked while a message box is up closes the box and goes on quitting.
    backend->SetQuitPending(QuitSignalled);
    const TGameFolders folders = LocateGameFolders(HostFolderFacts());
    if (!folders.Found) {
      backend->MessageBox(MissingDataText(folders), "TARVEL 3");
      return 1;
    }
    UseGameFolders(folders);
    StartApplication(std::move(backend), CreateTarvel3);
  } catch (const std::exception& error) {
    const int status = ReportFatalError(error);
    try {
      Application.DestroyForms();
    } catch (const std::exception&) {
      // The first error is the one the player is told about.
    }
    return status;
  }
  Application.AddIdleHandler([](bool&) {
    if (TakeQuitSignal()) Application.PostMessage(1, WM_CLOSE, kCloseForQuitSignal, 0);
  });
  return RunApplication();
}
