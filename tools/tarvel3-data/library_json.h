// The JSON the data tool prints for an image library and a sound library:
//   {"kind": "images", "pictures": [{"name", "width", "height", "patternWidth",
//    "patternHeight", "patternCount", "transparent", "transparentColor", ...}, ...]}
//   {"kind": "sounds", "waves": [{"name", "size", ...}, ...]}
#pragma once

#include <nlohmann/json.hpp>

namespace tarvel {

class TPictureCollection;
class TWaveCollection;

nlohmann::ordered_json PicturesToJson(const TPictureCollection& pictures);
nlohmann::ordered_json WavesToJson(const TWaveCollection& waves);

}  // namespace tarvel
