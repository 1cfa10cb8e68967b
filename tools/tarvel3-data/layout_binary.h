// Writes the layout a controller holds as a layout file, with the component writer: the
// header with the layout's and its libraries' names, then each window's component image,
// its control count, and each control's image followed by its extra data (its parts).
#pragma once

namespace tarvel {

class TController;
class TStream;

void WriteLayoutFile(const TController& controller, TStream& stream);

}  // namespace tarvel
