// Little-endian field reading and writing for the library files (.vtl, .vsl), with every
// length checked against the data left before anything is read or allocated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/stream.h"

namespace tarvel {

class TLibReader {
 public:
  // Reads from the stream's current position to its end.
  explicit TLibReader(TStream& stream);

  int64_t Left() const { return left_; }
  // Each raises EReadError "Stream read error" when the data ends before the field does.
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  void Bytes(void* buffer, int64_t count);
  std::vector<uint8_t> Bytes(int64_t count);
  // A name: 16-bit length, then the bytes.
  std::string Name();
  // Raises "Stream read error" unless count more bytes are there.
  void Need(int64_t count) const;

  // EReadError "Invalid stream format" unless ok.
  static void Check(bool ok);
  // The 4-byte signature and the 32-bit version, both checked.
  void Header(const char magic[4], uint32_t version);

 private:
  TStream& stream_;
  int64_t left_;
};

class TLibWriter {
 public:
  explicit TLibWriter(TStream& stream) : stream_(stream) {}
  void U8(uint8_t v);
  void U16(uint16_t v);
  void U32(uint32_t v);
  void Bytes(const void* data, int64_t count);
  // Raises EWriteError "Stream write error" for a name longer than 65535 bytes.
  void Name(const std::string& name);
  void Header(const char magic[4], uint32_t version);

 private:
  TStream& stream_;
};

}  // namespace tarvel
