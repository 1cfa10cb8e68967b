// SHA-256 of a byte buffer, for the data tool's dump of MIDI entries (none of the
// project's libraries offers it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvel {

// The digest in lower-case hexadecimal.
std::string Sha256Hex(const uint8_t* data, size_t size);

}  // namespace tarvel
