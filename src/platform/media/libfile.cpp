/*
 * Turns stream bytes into integers, names and blocks, and back. The reader sets its byte budget
 * once, at construction, and each field is then taken through Bytes, which checks that budget and
 * lowers it. The writer mirrors these layouts, so fields read back in the order they were written.
 */
#include "platform/media/libfile.h"

#include <cstring>

#include "platform/core/errors.h"

namespace tarvel {

TLibReader::TLibReader(TStream& stream) : stream_(stream) {
  int64_t size = stream.Size();
  int64_t position = stream.Position();
  // A position at or past the end gives 0, so left_ never starts negative and the first non-empty
  // read raises.
  left_ = size > position ? size - position : 0;
}

void TLibReader::Need(int64_t count) const {
  if (count < 0 || count > left_) throw EReadError("Stream read error");
}

void TLibReader::Bytes(void* buffer, int64_t count) {
  Need(count);
  if (count == 0) return;
  stream_.ReadBuffer(buffer, count);
  left_ -= count;
}

std::vector<uint8_t> TLibReader::Bytes(int64_t count) {
  Need(count);
  std::vector<uint8_t> data(static_cast<size_t>(count));
  Bytes(data.data(), count);
  return data;
}

uint8_t TLibReader::U8() {
  uint8_t b = 0;
  Bytes(&b, 1);
  return b;
}

uint16_t TLibReader::U16() {
  uint8_t b[2];
  Bytes(b, 2);
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TLibReader::U32() {
  uint8_t b[4];
  Bytes(b, 4);
  // Each byte is widened before its shift, since a top byte of 0x80 or more shifted as int would
  // reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
         (static_cast<uint32_t>(b[3]) << 24);
}

std::string TLibReader::Name() {
  uint16_t length = U16();
  std::string name(length, '\0');
  Bytes(name.data(), length);
  return name;
}

void TLibReader::Check(bool ok) {
  if (!ok) throw EReadError("Invalid stream format");
}

void TLibReader::Header(const char magic[4], uint32_t version) {
  // Too few bytes for a header counts as a wrong format, not as a read that ran out.
  if (left_ < 8) throw EReadError("Invalid stream format");
  char found[4];
  Bytes(found, 4);
  Check(std::memcmp(found, magic, 4) == 0);
  Check(U32() == version);
}

void TLibWriter::Bytes(const void* data, int64_t count) {
  if (count > 0) stream_.WriteBuffer(data, count);
}

void TLibWriter::U8(uint8_t v) { Bytes(&v, 1); }

void TLibWriter::U16(uint16_t v) {
  uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Bytes(b, 2);
}

void TLibWriter::U32(uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                  static_cast<uint8_t>(v >> 24)};
  Bytes(b, 4);
}

void TLibWriter::Name(const std::string& name) {
  // Tested before the length goes out, so a refused name leaves the stream untouched.
  if (name.size() > 0xFFFF) throw EWriteError("Stream write error");
  U16(static_cast<uint16_t>(name.size()));
  Bytes(name.data(), static_cast<int64_t>(name.size()));
}

void TLibWriter::Header(const char magic[4], uint32_t version) {
  Bytes(magic, 4);
  U32(version);
}

}  // namespace tarvel
