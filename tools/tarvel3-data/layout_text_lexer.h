// The tokens of the layout text form: names, whole numbers (decimal, or hexadecimal after
// '$'), strings (quoted pieces and #N character codes, already in Windows-1250), binary data
// in braces, and single-character symbols. "//" starts a comment to the end of the line.
#pragma once

#include <cstdint>
#include <string>

namespace tarvel {

enum class TTokenKind { Ident, Integer, String, Binary, Symbol, End };

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::string Text;  // Ident: the name; String/Binary: the bytes; Symbol: the character
  int64_t Integer = 0;
  int Line = 0;
};

class TLexer {
 public:
  // Both strings must outlive the lexer; label names the text in messages.
  TLexer(const std::string& text, const std::string& label) : text_(text), label_(label) {}

  // Raises Exception "<label> line N: message".
  [[noreturn]] void Fail(int line, const std::string& message) const;
  // The next token; Kind End at the end of the text.
  TToken Next();

 private:
  void SkipBlanks();
  TToken Number();
  // Quoted pieces and #N codes, adjacent to each other.
  TToken String();
  // Codes up to 255 are bytes of the code page as they stand; larger ones are Unicode
  // characters, stored as their Windows-1250 byte.
  char CodeToByte(int64_t code, int line) const;
  TToken Binary();

  const std::string& text_;   // not owned
  const std::string& label_;  // not owned
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace tarvel
