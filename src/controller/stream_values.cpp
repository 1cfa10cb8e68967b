/*
 * Reads and writes single values of a component stream: a type tag, then a payload whose form the
 * tag decides, with integers and lengths stored low byte first whatever the machine. The position
 * lives in the stream, so calls must follow the order of the data. The methods ending in OfType
 * expect the tag to be consumed already, which lets a caller look at it before choosing how to
 * read on. Lengths taken from the data are checked against the bytes left before they are used.
 */
#include "controller/stream_values.h"

#include <limits>

#include "platform/core/errors.h"
#include "platform/core/stream.h"

namespace tarvel {

namespace {

// Being noreturn, these helpers can end a switch branch in a function that returns a value.
[[noreturn]] void ReadError() { throw EReadError("Stream read error"); }
[[noreturn]] void FormatError() { throw EReadError("Invalid stream format"); }
[[noreturn]] void ValueError() { throw EReadError("Invalid property value"); }

}  // namespace

TValueReader::TValueReader(TStream& stream) : stream_(stream) {}

int64_t TValueReader::Remaining() {
  const int64_t left = stream_.Size() - stream_.Position();
  // A position beyond the end counts as nothing left, so the length checks refuse any count above
  // 0.
  return left < 0 ? 0 : left;
}

uint8_t TValueReader::ReadByte() {
  uint8_t b = 0;
  stream_.ReadBuffer(&b, 1);
  return b;
}

uint8_t TValueReader::PeekByte() {
  uint8_t b = 0;
  if (stream_.Read(&b, 1) != 1) ReadError();
  // Steps back over the byte just read, so the stream must be able to seek.
  stream_.Seek(-1, TSeekOrigin::soCurrent);
  return b;
}

bool TValueReader::EndOfList() {
  // A zero byte ends a list. Any other byte is the start of the next item and is left in place for
  // its reader.
  if (PeekByte() != 0) return false;
  ReadByte();
  return true;
}

void TValueReader::ReadListEnd() {
  if (ReadByte() != 0) FormatError();
}

int8_t TValueReader::ReadInt8() { return static_cast<int8_t>(ReadByte()); }

int16_t TValueReader::ReadInt16() {
  uint8_t b[2];
  ReadBytes(b, 2);
  // The cast restores the sign: bytes FE FF give 0xFFFE, which is -2.
  return static_cast<int16_t>(b[0] | (b[1] << 8));
}

int32_t TValueReader::ReadInt32() {
  uint8_t b[4];
  ReadBytes(b, 4);
  return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24));
}

void TValueReader::ReadBytes(void* buffer, int64_t count) { stream_.ReadBuffer(buffer, count); }

std::string TValueReader::ReadChars(int64_t count) {
  // Checked before the string is allocated, so a damaged length raises an error instead of
  // reserving a huge buffer.
  if (count < 0 || count > Remaining()) ReadError();
  std::string s(static_cast<size_t>(count), '\0');
  if (count > 0) ReadBytes(s.data(), count);
  return s;
}

std::string TValueReader::ReadStr() { return ReadChars(ReadByte()); }

int32_t TValueReader::ReadInteger() { return ReadIntegerOfType(ReadValueType()); }

// The shorter forms are sign-extended to 32 bits; a tag other than these three, vaInt64 included,
// is an invalid property value.
int32_t TValueReader::ReadIntegerOfType(TValueType type) {
  switch (type) {
    case TValueType::vaInt8: return ReadInt8();
    case TValueType::vaInt16: return ReadInt16();
    case TValueType::vaInt32: return ReadInt32();
    default: ValueError();
  }
}

std::string TValueReader::ReadString() { return ReadStringOfType(ReadValueType()); }

std::string TValueReader::ReadStringOfType(TValueType type) {
  switch (type) {
    case TValueType::vaString: return ReadStr();
    case TValueType::vaLString: return ReadChars(ReadLength());
    default: ValueError();
  }
}

int64_t TValueReader::ReadLength() {
  // Going through uint32_t keeps the length from turning negative: FF FF FF FF becomes 4294967295,
  // which the check then compares with the bytes left.
  const int64_t length = static_cast<uint32_t>(ReadInt32());
  if (length > Remaining()) ReadError();
  return length;
}

void TValueReader::SkipValue() { SkipValueOfType(ReadValueType()); }

// Moves past a value without decoding it. depth counts the lists and collections around the value;
// the limit bounds the recursion that nested data can cause.
void TValueReader::SkipValueOfType(TValueType type, int depth) {
  auto skip = [this](int64_t count) {
    // Seeking reads nothing, so the bytes left are compared here to report data that ends too
    // early.
    if (count > Remaining()) ReadError();
    stream_.Seek(count, TSeekOrigin::soCurrent);
  };
  switch (type) {
    case TValueType::vaNull:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      return;
    case TValueType::vaList:
      if (depth >= kMaxValueDepth) FormatError();
      while (!EndOfList()) SkipValueOfType(ReadValueType(), depth + 1);
      return;
    case TValueType::vaInt8: skip(1); return;
    case TValueType::vaInt16: skip(2); return;
    case TValueType::vaInt32:
    case TValueType::vaSingle:
      skip(4);
      return;
    case TValueType::vaExtended: skip(10); return;
    case TValueType::vaCurrency:
    case TValueType::vaDate:
    case TValueType::vaInt64:
      skip(8);
      return;
    case TValueType::vaString:
    case TValueType::vaIdent:
      skip(ReadByte());
      return;
    case TValueType::vaBinary:
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
      skip(ReadLength());
      return;
    case TValueType::vaWString: {
      const int64_t chars = static_cast<uint32_t>(ReadInt32());
      // The stored length counts characters of two bytes; in 64 bits even 4294967295 * 2 =
      // 8589934590 does not overflow.
      skip(chars * 2);
      return;
    }
    case TValueType::vaSet:
      // A set has no count: its member names run until an empty one.
      while (!ReadStr().empty()) {
      }
      return;
    case TValueType::vaCollection:
      if (depth >= kMaxValueDepth) FormatError();
      while (!EndOfList()) {
        // Each item is an optional integer, then a vaList tag and pairs of name and value up to a
        // zero byte. Another zero byte, seen by the outer loop, ends the collection.
        if (IsIntegerType(NextValue())) ReadInteger();
        if (ReadValueType() != TValueType::vaList) ValueError();  // as the component reader says
        while (!EndOfList()) {
          ReadStr();
          SkipValueOfType(ReadValueType(), depth + 1);
        }
      }
      return;
  }
  // Reached when the tag matches none of the cases: its payload size is unknown, so nothing after
  // it could be found.
  FormatError();
}

void TValueWriter::WriteByte(uint8_t value) { stream_.WriteBuffer(&value, 1); }

void TValueWriter::WriteInt32Raw(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                        static_cast<uint8_t>(v >> 24)};
  WriteBytes(b, 4);
}

void TValueWriter::WriteBytes(const void* data, int64_t count) { stream_.WriteBuffer(data, count); }

void TValueWriter::WriteStr(const std::string& s) {
  // The length has to fit the single byte written before the characters.
  if (s.size() > 255) throw EWriteError("Stream write error");
  WriteByte(static_cast<uint8_t>(s.size()));
  WriteBytes(s.data(), static_cast<int64_t>(s.size()));
}

// Picks the shortest form that holds the value: 127 takes vaInt8, 128 takes vaInt16 and 40000
// takes vaInt32.
void TValueWriter::WriteInteger(int64_t value) {
  if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max()) {
    WriteValueType(TValueType::vaInt8);
    WriteByte(static_cast<uint8_t>(static_cast<int8_t>(value)));
  } else if (value >= std::numeric_limits<int16_t>::min() && value <= std::numeric_limits<int16_t>::max()) {
    WriteValueType(TValueType::vaInt16);
    const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(value));
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    WriteBytes(b, 2);
  } else {
    // Values beyond 32 bits are written as their low 32 bits (colours above $7FFFFFFF).
    WriteValueType(TValueType::vaInt32);
    // For example, 4294967295 is stored as FF FF FF FF and reads back as -1.
    WriteInt32Raw(static_cast<int32_t>(static_cast<uint32_t>(value)));
  }
}

void TValueWriter::WriteString(const std::string& s) {
  // 255 bytes still fit the one-byte length; from 256 on the four-byte form is used.
  if (s.size() <= 255) {
    WriteValueType(TValueType::vaString);
    WriteStr(s);
  } else {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EWriteError("Stream write error");
    WriteValueType(TValueType::vaLString);
    WriteInt32Raw(static_cast<int32_t>(s.size()));
    WriteBytes(s.data(), static_cast<int64_t>(s.size()));
  }
}

void TValueWriter::WriteIdent(const std::string& ident) {
  WriteValueType(TValueType::vaIdent);
  WriteStr(ident);
}

void TValueWriter::WriteBoolean(bool value) { WriteValueType(value ? TValueType::vaTrue : TValueType::vaFalse); }

void TValueWriter::WriteBinary(const std::vector<uint8_t>& bytes) {
  // Tested before the tag is written, so a refused block leaves the stream unchanged.
  if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw EWriteError("Stream write error");
  WriteValueType(TValueType::vaBinary);
  WriteInt32Raw(static_cast<int32_t>(bytes.size()));
  WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TValueWriter::WriteSet(const std::vector<std::string>& members) {
  WriteValueType(TValueType::vaSet);
  for (const std::string& m : members) {
    // An empty name would be read back as the end of the set and cut off the members after it.
    if (!m.empty()) WriteStr(m);
  }
  WriteStr("");
}

}  // namespace tarvel
