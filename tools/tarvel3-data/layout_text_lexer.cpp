/*
 * Cuts layout text into tokens on demand. Next skips blanks and comments, looks at the first
 * character and hands over to Number, String or Binary, which start at that character and leave
 * pos_ just past the token. pos_ and line_ are shared by these methods and only move forward, so
 * there is no going back to an earlier token. Text that fits no token form raises an exception
 * through Fail.
 */
#include "layout_text_lexer.h"

#include "platform/core/errors.h"
#include "platform/core/strings.h"
#include "source_text.h"

namespace tarvel {

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The -1 for other characters also serves the callers as the test for the end of the digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Integers beyond this cannot be the 32-bit values of the format; stop accumulating early.
constexpr int64_t kNumberLimit = int64_t{1} << 40;

}  // namespace

void TLexer::Fail(int line, const std::string& message) const {
  throw Exception(label_ + " line " + std::to_string(line) + ": " + message);
}

TToken TLexer::Next() {
  SkipBlanks();
  TToken token;
  token.Line = line_;
  // The token is still of Kind End here. Nothing advances, so further calls at the end give End
  // again, which a parser reading one token ahead depends on.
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
  // A sign belongs to a number only when a digit or '$' follows directly. Otherwise it becomes a
  // symbol, which leaves '+' free to join strings.
  if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && pos_ + 1 < text_.size() &&
                                 (IsDigit(text_[pos_ + 1]) || text_[pos_ + 1] == '$'))) {
    return Number();
  }
  if (c == '\'' || c == '#') return String();
  if (c == '{') return Binary();
  // Whatever is left becomes a one-byte symbol, known to the grammar or not; rejecting it is up to
  // the parser.
  ++pos_;
  token.Kind = TTokenKind::Symbol;
  token.Text = std::string(1, c);
  return token;
}

void TLexer::SkipBlanks() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++line_;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      // Taking the carriage return as a blank lets CR LF line ends count once, by their line feed.
      ++pos_;
    } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else {
      return;
    }
  }
}

TToken TLexer::Number() {
  TToken token;
  token.Kind = TTokenKind::Integer;
  token.Line = line_;
  bool negative = false;
  // Next has made sure that a digit or '$' follows the sign, so reading the next character is
  // within the text.
  if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
  int64_t value = 0;
  size_t digits = 0;
  if (text_[pos_] == '$') {
    ++pos_;
    while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
      // Once the limit is passed, digits are still consumed but no longer added. The value cannot
      // overflow 64 bits, yet stays large enough to fail the range check below.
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
  // Only a '$' without hexadecimal digits gets here with none counted.
  if (digits == 0) Fail(line_, "a number is expected");
  if (pos_ + 1 < text_.size() && text_[pos_] == '.' && IsDigit(text_[pos_ + 1]))
    Fail(line_, "only whole numbers are stored in a layout");
  if (pos_ < text_.size() && IsIdentChar(text_[pos_])) Fail(line_, "a number is expected");
  // The sign is applied after the 32-bit wrap, so -$FFFFFFFF is 1. Negating in 64 bits before the
  // range check lets -2147483648 through while 2147483648 is refused.
  token.Integer = negative ? -value : value;
  if (token.Integer < INT32_MIN || token.Integer > INT32_MAX) Fail(line_, "the number is out of the 32-bit range");
  return token;
}

TToken TLexer::String() {
  TToken token;
  token.Kind = TTokenKind::String;
  token.Line = line_;
  // Pieces join only when they touch: 'a'#13'b' is one token of three bytes, while a blank between
  // pieces ends the token.
  while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
    if (text_[pos_] == '\'') {
      ++pos_;
      std::string piece;
      for (;;) {
        // A quoted piece may not run over a line end, so line_ needs no counting here and the
        // token's line holds for the whole string.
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
      // The piece is converted as a whole since a UTF-8 character can take several bytes. Bytes
      // from # codes are added outside this step and so are not converted again.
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

char TLexer::CodeToByte(int64_t code, int line) const {
  if (code <= 255) return static_cast<char>(code);
  // The bound is the last Unicode code point. The euro sign as #8364 becomes byte 128, the same
  // byte that #128 gives directly.
  const int byte = code <= 0x10FFFF ? CodePointToWin1250(static_cast<char32_t>(code)) : -1;
  if (byte < 0) Fail(line, "the character #" + std::to_string(code) + " cannot be stored in Windows-1250");
  return static_cast<char>(byte);
}

TToken TLexer::Binary() {
  TToken token;
  token.Kind = TTokenKind::Binary;
  token.Line = line_;
  ++pos_;
  // Holds the first digit of a pair until its partner comes, or -1 when none is waiting. Blanks
  // and line ends do not reset it, so {4 1} is the single byte $41.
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
    // A wrong digit is reported on its own line, whereas a missing brace or an odd digit count is
    // reported on the line of the opening brace.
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

}  // namespace tarvel
