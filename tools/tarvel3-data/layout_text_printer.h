// Prints a layout the controller holds in the text form that ParseLayoutText reads. Each
// object's properties are what the component writer stores for it (the values that differ
// from a new object's, in the writer's forms: colour names, enumeration names, sets), so
// compiling the text gives back a layout that reads the same.
#pragma once

#include <string>

namespace tarvel {

class TController;

// UTF-8 text.
std::string PrintLayoutText(const TController& controller);

// A system string (Windows-1250) as a quoted string of the text form: printable characters
// in UTF-8 between quotes, '' for a quote, #N for control characters.
std::string QuoteSystemText(const std::string& text);

}  // namespace tarvel
