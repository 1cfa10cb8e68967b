#include "controls/input_state.h"

#include "platform/system/application.h"

namespace tarvel {

bool KeyIsDown(int virtualKey) { return Application.KeyDown(virtualKey); }

}  // namespace tarvel
