/*
 * Starts the program, runs its loop and destroys its forms through the one global Application.
 * Start-up errors go on to the caller, later ones become the exit status.
 */
#include "app/startup.h"

#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/system/application.h"

namespace tarvel {

TMainF* StartApplication(std::unique_ptr<IBackend> backend, TGameFactory factory) {
  Application.Initialize();
  Application.SetBackend(std::move(backend));
  return Application.CreateForm<TMainF>(std::move(factory));
}

int ReportFatalError(const std::exception& error) {
  if (Application.Backend() != nullptr) {
    Application.MessageBox(error.what(), "TARVEL 3");
  } else {
    std::fprintf(stderr, "%s\n", error.what());
  }
  return 1;
}

int RunApplication() {
  int status = 0;
  try {
    Application.Run();
  } catch (const std::exception& error) {
    status = ReportFatalError(error);
  }
  // A try of its own, so the forms are destroyed even after the loop failed.
  try {
    Application.DestroyForms();
  } catch (const std::exception& error) {
    status = ReportFatalError(error);
  }
  return status;
}

}  // namespace tarvel
