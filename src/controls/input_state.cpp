/*
 * Asks the application's backend for the key; without a backend it reads as up.
 */
#include "controls/input_state.h"

#include "platform/system/application.h"

namespace tarvel {

bool KeyIsDown(int virtualKey) {
  IBackend* backend = Application.Backend();
  return backend != nullptr && backend->IsKeyDown(virtualKey);
}

}  // namespace tarvel
