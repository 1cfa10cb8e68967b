// The layout file's own framing around the component images: the header with the layout's
// and its libraries' names, and the images of the controls' parts.
#pragma once

#include <cstdint>
#include <string>

#include "controls/component_image_io.h"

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

// Component images of controls through the component-stream reader and writer.
class TLayoutImageIO : public IComponentImageIO {
 public:
  TVControl* ReadControlImage(TStream& stream) override;
  void WriteControlImage(TStream& stream, const TVControl& control) override;
};

}  // namespace tarvel
