// Virtual-key names as the replay scripts write them: "VK_RETURN", "VK_LEFT", "F1", a
// letter or digit, or a decimal code.
#pragma once

#include <optional>
#include <string>

namespace tarvel {

// The virtual key of a name (case-insensitive), or none for a name that is not one.
std::optional<int> VirtualKeyOf(const std::string& name);

}  // namespace tarvel
