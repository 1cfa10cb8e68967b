// PCM WAV files as sound library sources: the RIFF container's "fmt " and "data" chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/wavelist.h"

namespace tarvel {

struct TWavFile {
  TWaveFormat Format;
  std::vector<uint8_t> Data;  // interleaved samples as stored
};

// Raises Exception "<label>: ..." for anything but uncompressed PCM of 8 or 16 bits, one or
// two channels, 1 to 384000 samples a second.
TWavFile ParseWavFile(const std::vector<uint8_t>& bytes, const std::string& label);

}  // namespace tarvel
