/*
 * Reads and writes the header of a layout: the numbers go straight through the stream, the strings
 * through a component reader or writer on that same stream. Nothing in the data names a field, so
 * both functions must keep the same fields in the same order.
 */
#include "controller/layout_io.h"

#include "controller/component_reader.h"
#include "controller/component_writer.h"
#include "platform/core/stream.h"

namespace tarvel {

TLayoutHeader ReadLayoutHeader(TStream& stream) {
  TLayoutHeader header;
  int32_t reserved = 0;
  stream.ReadBuffer(&reserved, sizeof reserved);
  stream.ReadBuffer(&header.WindowCount, sizeof header.WindowCount);
  TComponentReader reader(stream);
  // The first string is dropped, but it must be read for the next one to be the layout name.
  reader.ReadStringValue();
  header.LayoutName = reader.ReadStringValue();
  header.ImageLibName = reader.ReadStringValue();
  header.SoundLibName = reader.ReadStringValue();
  header.ImageLibFolder = reader.ReadStringValue();
  header.SoundLibFolder = reader.ReadStringValue();
  uint8_t reservedByte = 0;
  // Consumes the last header byte, so that the stream stands at the first window record.
  stream.ReadBuffer(&reservedByte, sizeof reservedByte);
  return header;
}

void WriteLayoutHeader(TStream& stream, const TLayoutHeader& header) {
  const int32_t reserved = 0;
  stream.WriteBuffer(&reserved, sizeof reserved);
  stream.WriteBuffer(&header.WindowCount, sizeof header.WindowCount);
  TComponentWriter writer(stream);
  writer.WriteStringValue("");
  writer.WriteStringValue(header.LayoutName);
  writer.WriteStringValue(header.ImageLibName);
  writer.WriteStringValue(header.SoundLibName);
  writer.WriteStringValue(header.ImageLibFolder);
  writer.WriteStringValue(header.SoundLibFolder);
  const uint8_t reservedByte = 0;
  stream.WriteBuffer(&reservedByte, sizeof reservedByte);
}

}  // namespace tarvel
