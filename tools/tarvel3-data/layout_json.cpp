/*
 * Dumps a controller's layout as a JSON tree, windows first, then controls, then parts by
 * recursion. Names and folders are converted from Windows-1250 because the JSON library expects
 * UTF-8 strings.
 */
#include "layout_json.h"

#include "controller/component_json.h"
#include "controller/controller.h"
#include "controls/ctrl_list.h"
#include "controls/vwin_control.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

using json = nlohmann::ordered_json;

// Parts nest as deep as a layout can make them; a runaway chain stops here.
constexpr int kMaxPartDepth = 32;

json ControlToJson(const TVControl& control, int depth) {
  // Starting from an explicit array makes a control without parts show [] rather than null.
  json parts = json::array();
  // Controls start at depth 0, so parts are listed down to depth 32, and one at that depth shows
  // an empty list whatever it holds.
  if (depth < kMaxPartDepth) {
    for (const TVControl* part : control.SubControls().List()) parts.push_back(ControlToJson(*part, depth + 1));
  }
  return json{{"name", Win1250ToUtf8(control.Name())},
              {"class", control.ClassName()},
              {"properties", PropertiesToJson(control)},
              {"parts", std::move(parts)}};
}

}  // namespace

json LayoutToJson(const TController& controller) {
  json windows = json::array();
  const TWinList* list = controller.WindowList();
  for (int i = 0; i < list->Count(); ++i) {
    const TVWinControl* window = list->Items(i);
    json controls = json::array();
    for (const TVControl* control : window->Controls()->List()) controls.push_back(ControlToJson(*control, 0));
    windows.push_back(json{{"name", Win1250ToUtf8(window->Name())},
                           {"class", window->ClassName()},
                           {"properties", PropertiesToJson(*window)},
                           {"controls", std::move(controls)}});
  }
  // The library turns a braced list into an object when each element is a pair starting with a
  // string, so the nested name and folder pairs become objects too.
  return json{{"kind", "layout"},
              {"name", Win1250ToUtf8(controller.LayoutName())},
              {"imageLibrary",
               {{"name", Win1250ToUtf8(controller.ImageLibName())}, {"folder", Win1250ToUtf8(controller.ImageLibFolder())}}},
              {"soundLibrary",
               {{"name", Win1250ToUtf8(controller.SoundLibName())}, {"folder", Win1250ToUtf8(controller.SoundLibFolder())}}},
              {"windows", std::move(windows)}};
}

}  // namespace tarvel
