// The JSON of a layout as the controller holds it after reading: its names, its libraries,
// and every window with its controls and their parts, each with all its streamed properties.
#pragma once

#include <nlohmann/json.hpp>

namespace tarvel {

class TController;

nlohmann::ordered_json LayoutToJson(const TController& controller);

}  // namespace tarvel
