// The layout file's own framing around the component images: the header with the layout's
// and its libraries' names.
#pragma once

#include <cstdint>
#include <string>


namespace tarvel {

class TStream;

struct TLayoutHeader {
  int32_t WindowCount = 0;   // 0 or less: none
  std::string LayoutName;
  std::string ImageLibName;    // without extension
  std::string SoundLibName;    // without extension
  std::string ImageLibFolder;  // relative to the layout file's folder
  std::string SoundLibFolder;
};

// Reads the header up to the first window record. Raises the reader's errors.
TLayoutHeader ReadLayoutHeader(TStream& stream);
// Writes a header that ReadLayoutHeader reads back (the reserved fields as zero and "").
void WriteLayoutHeader(TStream& stream, const TLayoutHeader& header);

}  // namespace tarvel
