// Reads the composer's song notation (see data/songs/README.md) into a TSong.
#pragma once

#include <stdexcept>
#include <string>

#include "song.h"

namespace tarvel {

// A mistake in a song source, with the file and line it was found on.
class ESongError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses the whole text; name is used in error messages. Raises ESongError.
TSong ParseSong(const std::string& text, const std::string& name);

}  // namespace tarvel
