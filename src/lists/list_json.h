// The JSON the data tool prints for a text list and a MIDI list:
//   {"kind": "texts", "entries": [{"name": "…", "lines": ["…", …]}, …]}
//   {"kind": "midi", "entries": [{"name": "…", "size": 1234, "sha256": "<hex>"}, …]}
// Texts are converted from Windows-1250 to UTF-8.
#pragma once

#include <nlohmann/json.hpp>

namespace tarvel {

class TMIDCollection;
class TTextCollection;

nlohmann::ordered_json TextListToJson(const TTextCollection& texts);
nlohmann::ordered_json MIDIListToJson(const TMIDCollection& songs);

}  // namespace tarvel
