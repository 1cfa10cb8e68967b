// Paths into the state JSON as the scripts' expect lines write them: steps separated by
// dots; on an array a number is an index, and any other step picks the first element whose
// "name" equals it ignoring ASCII case ("windows.WIN_OPTIONS.controls.Btn_GFX.visible").
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace tarvel {

// The value at path, or nullptr when the path leads nowhere (error then says where it
// stopped).
const nlohmann::ordered_json* JsonAt(const nlohmann::ordered_json& root, const std::string& path,
                                     std::string& error);

}  // namespace tarvel
