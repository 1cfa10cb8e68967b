// Writes a TSong as a Standard MIDI File (format 1): a conductor track with the title, tempo
// and metre, then one track per song track.
#pragma once

#include <cstdint>
#include <vector>

#include "song.h"

namespace tarvel {

std::vector<uint8_t> WriteMidiFile(const TSong& song);

}  // namespace tarvel
