// Short sound effects from a few lines of text: decaying tones and noise bursts summed into
// 16-bit mono PCM, written as a RIFF WAVE file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

// Parses and renders the effect; name is used in error messages. Raises ESongError.
std::vector<uint8_t> SynthesizeWave(const std::string& text, const std::string& name);

}  // namespace tarvel
