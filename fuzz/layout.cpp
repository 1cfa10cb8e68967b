// Arbitrary bytes read as a layout file by the window controller on the headless platform,
// as the game reads its layout: every failure must be one of the reader's errors, never a
// crash, a hang or a leak. A layout that reads is also walked the way the data tool's dump
// walks it, so the property getters of every class run on what was read.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "controller/component_json.h"
#include "controller/controller.h"
#include "controls/ctrl_list.h"
#include "controls/vwin_control.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/core/errors.h"
#include "platform/core/stream.h"
#include "platform/system/application.h"

namespace {

void Walk(const tarvel::TVControl& control, int depth) {
  (void)tarvel::PropertiesToJson(control).dump();
  if (depth > 32) return;
  for (const tarvel::TVControl* part : control.SubControls().List()) Walk(*part, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvel;
  static const bool ready = [] {
    Application.SetBackend(std::make_unique<THeadlessBackend>());
    return true;
  }();
  (void)ready;
  auto* controller = new TController(nullptr);
  try {
    TBorrowedStream stream(data, static_cast<int64_t>(size));
    controller->ReadLayout(stream);
    const TWinList* windows = controller->WindowList();
    for (int i = 0; i < windows->Count(); ++i) {
      const TVWinControl* window = windows->Items(i);
      Walk(*window, 0);
      for (const TVControl* control : window->Controls()->List()) Walk(*control, 0);
    }
  } catch (const Exception&) {
    // A malformed layout: the reader's error is the expected outcome.
  }
  Free(controller);
  return 0;
}
