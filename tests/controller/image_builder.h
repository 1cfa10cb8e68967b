// Builds component images byte by byte for the reader's tests, valid or not.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "controller/stream_values.h"
#include "platform/core/stream.h"

namespace tarvel::test {

class TImageBuilder {
 public:
  TImageBuilder() : values_(stream_) {}

  // "TPF0", class name, component name.
  TImageBuilder& Begin(const std::string& className, const std::string& name) {
    Raw("TPF0");
    values_.WriteStr(className);
    values_.WriteStr(name);
    return *this;
  }
  TImageBuilder& Raw(const std::string& bytes) {
    values_.WriteBytes(bytes.data(), static_cast<int64_t>(bytes.size()));
    return *this;
  }
  TImageBuilder& Bytes(std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) values_.WriteByte(b);
    return *this;
  }
  TImageBuilder& Name(const std::string& s) {
    values_.WriteStr(s);
    return *this;
  }
  TImageBuilder& Int(int64_t v) {
    values_.WriteInteger(v);
    return *this;
  }
  TImageBuilder& Str(const std::string& s) {
    values_.WriteString(s);
    return *this;
  }
  TImageBuilder& Ident(const std::string& s) {
    values_.WriteIdent(s);
    return *this;
  }
  TImageBuilder& Bool(bool v) {
    values_.WriteBoolean(v);
    return *this;
  }
  TImageBuilder& Set(const std::vector<std::string>& members) {
    values_.WriteSet(members);
    return *this;
  }
  TImageBuilder& Binary(const std::string& bytes) {
    values_.WriteBinary(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return *this;
  }
  TImageBuilder& Type(TValueType type) {
    values_.WriteValueType(type);
    return *this;
  }
  // A zero byte: the end of a list, of the properties or of the children.
  TImageBuilder& End() {
    values_.WriteByte(0);
    return *this;
  }
  // The end of the properties and of the children.
  TImageBuilder& Finish() { return End().End(); }

  std::string Data() const {
    return std::string(reinterpret_cast<const char*>(stream_.Memory()), static_cast<size_t>(stream_.Bytes().size()));
  }

 private:
  TMemoryStream stream_;
  TValueWriter values_;
};

}  // namespace tarvel::test
