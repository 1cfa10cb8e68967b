// The values of component images, one at a time: the value kinds and a reader and a writer
// of single values. The component reader and writer are built on these; the layout file
// uses them for its header strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

class TStream;

// The kind byte that begins every value.
enum class TValueType : uint8_t {
  vaNull = 0,  // end of a list
  vaList = 1,
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaIdent = 7,
  vaFalse = 8,
  vaTrue = 9,
  vaBinary = 10,
  vaSet = 11,
  vaLString = 12,
  vaNil = 13,
  vaCollection = 14,
  vaSingle = 15,
  vaCurrency = 16,
  vaDate = 17,
  vaWString = 18,
  vaInt64 = 19,
  vaUTF8String = 20,
};

// How deep lists and collections may nest inside one value; deeper input is refused.
inline constexpr int kMaxValueDepth = 32;

// Reads values from a stream. Every length is checked against the bytes left before
// anything is allocated: data that ends early, or a length beyond it, raises EReadError
// "Stream read error".
class TValueReader {
 public:
  explicit TValueReader(TStream& stream);

  TStream& Stream() { return stream_; }
  // Bytes left from the current position.
  int64_t Remaining();

  uint8_t ReadByte();
  // The next byte without consuming it.
  uint8_t PeekByte();
  TValueType ReadValueType() { return static_cast<TValueType>(ReadByte()); }
  TValueType NextValue() { return static_cast<TValueType>(PeekByte()); }
  // True and consumed when the next byte is the end of a list.
  bool EndOfList();
  void ReadListEnd();  // a zero byte, else "Invalid stream format"

  int8_t ReadInt8();
  int16_t ReadInt16();
  int32_t ReadInt32();
  void ReadBytes(void* buffer, int64_t count);
  // count bytes as a string, count checked against the data left.
  std::string ReadChars(int64_t count);

  // A short string: a length byte, then the bytes.
  std::string ReadStr();
  // An integer value of kind 2, 3 or 4; other kinds raise "Invalid property value".
  int32_t ReadInteger();
  // The integer that follows a kind byte already read.
  int32_t ReadIntegerOfType(TValueType type);
  bool IsIntegerType(TValueType type) const {
    return type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32;
  }
  // A string value of kind 6 or 12; other kinds raise "Invalid property value".
  std::string ReadString();
  // The string that follows a kind byte (6 or 12) already read.
  std::string ReadStringOfType(TValueType type);
  // The 4-byte length of a binary value or long string, checked against the data left.
  int64_t ReadLength();

  // Skips one whole value of any known kind; unknown kinds raise "Invalid stream format".
  void SkipValue();
  // Skips the value whose kind byte has already been read.
  void SkipValueOfType(TValueType type, int depth = 0);

 private:
  TStream& stream_;
};

// Writes values, each integer in the smallest kind that holds it and each string as kind 6
// up to 255 bytes, else kind 12.
class TValueWriter {
 public:
  explicit TValueWriter(TStream& stream) : stream_(stream) {}

  TStream& Stream() { return stream_; }
  void WriteByte(uint8_t value);
  void WriteValueType(TValueType type) { WriteByte(static_cast<uint8_t>(type)); }
  void WriteInt32Raw(int32_t value);
  void WriteBytes(const void* data, int64_t count);
  void WriteListBegin() { WriteValueType(TValueType::vaList); }
  void WriteListEnd() { WriteByte(0); }

  // A short string; longer than 255 bytes raises EWriteError.
  void WriteStr(const std::string& s);
  void WriteInteger(int64_t value);
  void WriteString(const std::string& s);
  void WriteIdent(const std::string& ident);
  void WriteBoolean(bool value);
  void WriteBinary(const std::vector<uint8_t>& bytes);
  void WriteSet(const std::vector<std::string>& members);

 private:
  TStream& stream_;
};

}  // namespace tarvel
