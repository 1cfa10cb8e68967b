// The game's entry point: the application over the SDL window, the main window, the loop.
#include <exception>
#include <memory>

#include "app/startup.h"
#include "game/tarvel3.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/system/application.h"

int main() {
  using namespace tarvel;
  try {
    StartApplication(std::make_unique<TSdlBackend>(), CreateTarvel3);
  } catch (const std::exception& error) {
    const int status = ReportFatalError(error);
    try {
      Application.DestroyForms();
    } catch (const std::exception&) {
      // The first error is the one the player is told about.
    }
    return status;
  }
  return RunApplication();
}
