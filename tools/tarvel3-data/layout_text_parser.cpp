#include "layout_text_parser.h"

#include <cstdint>
#include <vector>

#include "platform/errors.h"
#include "platform/strings.h"
#include "source_text.h"

namespace tarvel {

namespace {

enum class TTokenKind { Ident, Integer, String, Binary, Symbol, End };

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::string Text;     // Ident: the name; String/Binary: the bytes; Symbol: the character
  int64_t Integer = 0;
  int Line = 0;
};

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Integers beyond this cannot be the 32-bit values of the format; stop accumulating early.
constexpr int64_t kNumberLimit = int64_t{1} << 40;

class TLexer {
 public:
  TLexer(const std::string& text, const std::string& label) : text_(text), label_(label) {}

  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw Exception(label_ + " line " + std::to_string(line) + ": " + message);
  }

  TToken Next() {
    SkipBlanks();
    TToken token;
    token.Line = line_;
    if (pos_ >= text_.size()) return token;
    const char c = text_[pos_];
    if (IsIdentStart(c)) {
      const size_t start = pos_;
      while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
      token.Kind = TTokenKind::Ident;
      token.Text = text_.substr(start, pos_ - start);
      // Names are short strings in a component image.
      if (token.Text.size() > 255) Fail(line_, "a name is longer than 255 characters");
      return token;
    }
    if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && pos_ + 1 < text_.size() &&
                                   (IsDigit(text_[pos_ + 1]) || text_[pos_ + 1] == '$'))) {
      return Number();
    }
    if (c == '\'' || c == '#') return String();
    if (c == '{') return Binary();
    ++pos_;
    token.Kind = TTokenKind::Symbol;
    token.Text = std::string(1, c);
    return token;
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  TToken Number() {
    TToken token;
    token.Kind = TTokenKind::Integer;
    token.Line = line_;
    bool negative = false;
    if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
    int64_t value = 0;
    size_t digits = 0;
    if (text_[pos_] == '$') {
      ++pos_;
      while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
        if (value < kNumberLimit) value = value * 16 + HexValue(text_[pos_]);
        ++pos_;
        ++digits;
      }
      // A hexadecimal literal of up to eight digits is a 32-bit pattern ($FFFFFFFF is -1).
      if (digits <= 8 && value > INT32_MAX) value -= int64_t{1} << 32;
    } else {
      while (pos_ < text_.size() && IsDigit(text_[pos_])) {
        if (value < kNumberLimit) value = value * 10 + (text_[pos_] - '0');
        ++pos_;
        ++digits;
      }
    }
    if (digits == 0) Fail(line_, "a number is expected");
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsDigit(text_[pos_ + 1]))
      Fail(line_, "only whole numbers are stored in a layout");
    if (pos_ < text_.size() && IsIdentChar(text_[pos_])) Fail(line_, "a number is expected");
    token.Integer = negative ? -value : value;
    if (token.Integer < INT32_MIN || token.Integer > INT32_MAX) Fail(line_, "the number is out of the 32-bit range");
    return token;
  }

  // Quoted pieces and #N codes, adjacent to each other.
  TToken String() {
    TToken token;
    token.Kind = TTokenKind::String;
    token.Line = line_;
    while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
      if (text_[pos_] == '\'') {
        ++pos_;
        std::string piece;
        for (;;) {
          if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r')
            Fail(token.Line, "the string has no closing quote");
          if (text_[pos_] == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              piece += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          piece += text_[pos_++];
        }
        token.Text += Utf8ToSystemText(piece, label_ + " line " + std::to_string(token.Line));
      } else {
        ++pos_;
        int64_t code = 0;
        size_t digits = 0;
        const bool hex = pos_ < text_.size() && text_[pos_] == '$';
        if (hex) ++pos_;
        while (pos_ < text_.size() && (hex ? HexValue(text_[pos_]) >= 0 : IsDigit(text_[pos_]))) {
          if (code < kNumberLimit) code = code * (hex ? 16 : 10) + (hex ? HexValue(text_[pos_]) : text_[pos_] - '0');
          ++pos_;
          ++digits;
        }
        if (digits == 0) Fail(token.Line, "a character code is expected after #");
        token.Text += CodeToByte(code, token.Line);
      }
    }
    return token;
  }

  // Codes up to 255 are bytes of the code page as they stand; larger ones are Unicode
  // characters, stored as their Windows-1250 byte.
  char CodeToByte(int64_t code, int line) const {
    if (code <= 255) return static_cast<char>(code);
    const int byte = code <= 0x10FFFF ? CodePointToWin1250(static_cast<char32_t>(code)) : -1;
    if (byte < 0) Fail(line, "the character #" + std::to_string(code) + " cannot be stored in Windows-1250");
    return static_cast<char>(byte);
  }

  TToken Binary() {
    TToken token;
    token.Kind = TTokenKind::Binary;
    token.Line = line_;
    ++pos_;
    int high = -1;
    for (;;) {
      if (pos_ >= text_.size()) Fail(token.Line, "the binary data has no closing }");
      const char c = text_[pos_++];
      if (c == '}') break;
      if (c == '\n') {
        ++line_;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') continue;
      const int v = HexValue(c);
      if (v < 0) Fail(line_, "binary data holds hexadecimal digits only");
      if (high < 0) {
        high = v;
      } else {
        token.Text += static_cast<char>(high * 16 + v);
        high = -1;
      }
    }
    if (high >= 0) Fail(token.Line, "binary data needs an even number of digits");
    return token;
  }

  const std::string& text_;
  const std::string& label_;
  size_t pos_ = 0;
  int line_ = 1;
};

class TParser {
 public:
  TParser(const std::string& text, const std::string& label) : lexer_(text, label) {
    current_ = lexer_.Next();
    next_ = lexer_.Next();
  }

  TLayoutSource Parse() {
    TLayoutSource source;
    ExpectKeyword("layout", "the text begins with: layout 'NAME'");
    source.Name = ExpectString("the layout's name");
    for (;;) {
      if (IsKeyword("images")) {
        Advance();
        source.ImageLibName = ExpectString("the image library's name");
        ExpectKeyword("in", "'in' and the image library's folder are expected");
        source.ImageLibFolder = ExpectString("the image library's folder");
      } else if (IsKeyword("sounds")) {
        Advance();
        source.SoundLibName = ExpectString("the sound library's name");
        ExpectKeyword("in", "'in' and the sound library's folder are expected");
        source.SoundLibFolder = ExpectString("the sound library's folder");
      } else {
        break;
      }
    }
    while (current_.Kind != TTokenKind::End) {
      if (!IsKeyword("object")) Fail("'object' is expected");
      source.Windows.push_back(Object(0));
    }
    return source;
  }

 private:
  // Windows, their controls and parts within parts; deeper nesting is surely a mistake.
  static constexpr int kMaxDepth = 24;

  void Advance() {
    current_ = next_;
    next_ = lexer_.Next();
  }
  [[noreturn]] void Fail(const std::string& message) const { lexer_.Fail(current_.Line, message + Found()); }
  std::string Found() const {
    switch (current_.Kind) {
      case TTokenKind::End: return " (found the end of the text)";
      case TTokenKind::Ident: return " (found " + current_.Text + ")";
      case TTokenKind::Symbol: return " (found " + current_.Text + ")";
      case TTokenKind::Integer: return " (found a number)";
      default: return " (found a string)";
    }
  }
  bool IsSymbol(char c) const { return current_.Kind == TTokenKind::Symbol && current_.Text[0] == c; }
  bool NextIsSymbol(char c) const { return next_.Kind == TTokenKind::Symbol && next_.Text[0] == c; }
  bool IsKeyword(const char* word) const {
    return current_.Kind == TTokenKind::Ident && SameText(current_.Text, word);
  }
  void ExpectKeyword(const char* word, const std::string& message) {
    if (!IsKeyword(word)) Fail(message);
    Advance();
  }
  void ExpectSymbol(char c, const std::string& message) {
    if (!IsSymbol(c)) Fail(message);
    Advance();
  }
  std::string ExpectIdent(const std::string& what) {
    if (current_.Kind != TTokenKind::Ident) Fail(what + " is expected");
    std::string name = current_.Text;
    Advance();
    return name;
  }
  std::string ExpectString(const std::string& what) {
    if (current_.Kind != TTokenKind::String) Fail(what + " is expected as a 'string'");
    return StringValue();
  }
  // A string token and the ones joined to it by '+'.
  std::string StringValue() {
    std::string text = current_.Text;
    Advance();
    while (IsSymbol('+')) {
      Advance();
      if (current_.Kind != TTokenKind::String) Fail("a string is expected after +");
      text += current_.Text;
      Advance();
    }
    return text;
  }

  // A property line begins with a name followed by '=' or '.'; anything else at that place
  // is a keyword.
  bool AtProperty() const {
    return current_.Kind == TTokenKind::Ident && (NextIsSymbol('=') || NextIsSymbol('.'));
  }

  TSourceObject Object(int depth) {
    TSourceObject object;
    object.Line = current_.Line;
    if (depth > kMaxDepth) Fail("objects are nested too deeply");
    Advance();  // object
    const std::string first = ExpectIdent("the object's name and class");
    if (IsSymbol(':')) {
      Advance();
      object.Name = first;
      object.ClassName = ExpectIdent("the object's class");
    } else {
      object.ClassName = first;
    }
    for (;;) {
      if (AtProperty()) {
        object.Properties.push_back(Property());
      } else if (IsKeyword("object")) {
        object.Children.push_back(Object(depth + 1));
      } else if (IsKeyword("end")) {
        Advance();
        return object;
      } else if (current_.Kind == TTokenKind::End) {
        lexer_.Fail(current_.Line, "'end' is missing for the object " +
                                       (object.Name.empty() ? object.ClassName : object.Name) + " of line " +
                                       std::to_string(object.Line));
      } else {
        Fail("a property, 'object' or 'end' is expected in " +
             (object.Name.empty() ? object.ClassName : object.Name));
      }
    }
  }

  TSourceProperty Property() {
    TSourceProperty property;
    property.Line = current_.Line;
    property.Path = ExpectIdent("a property name");
    while (IsSymbol('.')) {
      Advance();
      property.Path += "." + ExpectIdent("a property name after the dot");
    }
    if (property.Path.size() > 255) Fail("the property name is longer than 255 characters");
    ExpectSymbol('=', "'=' is expected after the property name " + property.Path);
    property.Value = Value(0);
    return property;
  }

  TSourceValue Value(int depth) {
    TSourceValue value;
    if (depth > kMaxDepth) Fail("lists are nested too deeply");
    switch (current_.Kind) {
      case TTokenKind::Integer:
        value.Type = TSourceValue::Kind::Integer;
        value.Integer = static_cast<int32_t>(current_.Integer);
        Advance();
        return value;
      case TTokenKind::String:
        value.Type = TSourceValue::Kind::String;
        value.Text = StringValue();
        return value;
      case TTokenKind::Binary:
        value.Type = TSourceValue::Kind::Binary;
        value.Text = current_.Text;
        Advance();
        return value;
      case TTokenKind::Ident:
        value.Type = TSourceValue::Kind::Ident;
        value.Text = current_.Text;
        Advance();
        while (IsSymbol('.')) {  // a dotted identifier (a reference into another form)
          Advance();
          value.Text += "." + ExpectIdent("a name after the dot");
        }
        if (value.Text.size() > 255) Fail("the name is longer than 255 characters");
        return value;
      default:
        break;
    }
    if (IsSymbol('[')) {
      Advance();
      value.Type = TSourceValue::Kind::Set;
      if (IsSymbol(']')) {
        Advance();
        return value;
      }
      for (;;) {
        value.Members.push_back(ExpectIdent("a set member"));
        if (IsSymbol(']')) {
          Advance();
          return value;
        }
        ExpectSymbol(',', "',' or ']' is expected in the set");
      }
    }
    if (IsSymbol('(')) {
      Advance();
      value.Type = TSourceValue::Kind::List;
      while (!IsSymbol(')')) {
        if (current_.Kind == TTokenKind::End) Fail("')' is expected at the end of the list");
        value.Items.push_back(Value(depth + 1));
      }
      Advance();
      return value;
    }
    if (IsSymbol('<')) Fail("collections are not part of a layout");
    Fail("a value is expected");
  }

  TLexer lexer_;
  TToken current_;
  TToken next_;
};

}  // namespace

TLayoutSource ParseLayoutText(const std::string& utf8Text, const std::string& fileLabel) {
  const std::string text = WithoutByteOrderMark(utf8Text);
  return TParser(text, fileLabel).Parse();
}

}  // namespace tarvel
