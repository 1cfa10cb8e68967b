// Registers the classes of the text list and the MIDI list, with their streamed
// properties, in the class registry. The lists call it before they read or write; calling
// it again does nothing.
#pragma once

namespace tarvel {

void RegisterListClasses();

}  // namespace tarvel
