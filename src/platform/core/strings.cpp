/*
 * Converts text between Windows-1250 bytes and UTF-8, and folds, compares, trims and parses
 * strings without consulting the locale. One 128-entry table serves both directions: indexed by
 * byte going out, searched by code point coming in. UTF-8 input passes through a single decoder
 * that hands each character or failure to a callback, so the two converters to Windows-1250 differ
 * only in how they treat what has no byte. The text comparison rests on the one-byte capital fold,
 * and the integer readers share one parser. Nothing is kept between calls, so they may come in any
 * order.
 */
#include "platform/core/strings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

#include "platform/core/errors.h"

namespace tarvel {

namespace {

// Code points of the bytes 0x80..0xFF; the undefined ones keep their own number.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Small letters of the high half and their capitals.
constexpr std::array<std::pair<uint8_t, uint8_t>, 11> kHighPairs = {{
    {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F}, {0xB3, 0xA3},
    {0xB9, 0xA5}, {0xBA, 0xAA}, {0xBF, 0xAF}, {0xBE, 0xBC}, {0x00, 0x00},
}};

// Stops at three bytes because the only caller passes values from a char16_t table or plain ASCII,
// none of them a surrogate. For example 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The cast matters where char is signed: bytes from 0x80 up would be negative there and letters
// with diacritics would count as blanks. The non-breaking space 0xA0 is not blank.
bool IsBlank(char c) { return static_cast<uint8_t>(c) <= ' '; }

}  // namespace

char32_t Win1250ToCodePoint(uint8_t byte) {
  return byte < 0x80 ? static_cast<char32_t>(byte) : static_cast<char32_t>(kHighHalf[byte - 0x80]);
}

// Searches the table linearly, since its code points are not in order. U+20AC sits at index 0 and
// gives 0x80, while U+0080 itself is in no slot and gives -1.
int CodePointToWin1250(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  for (size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == codePoint) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string Win1250ToUtf8(const std::string& text) {
  std::string out;
  // Only a lower bound, because a byte of the high half grows to two or three bytes.
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Win1250ToCodePoint(static_cast<uint8_t>(c)));
  return out;
}

namespace {

// Calls take(code point) for each character of UTF-8 text, or take(nullopt) for each byte
// that does not start a well-formed character.
template <typename Take>
void DecodeUtf8(const std::string& text, Take take) {
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const uint8_t lead = static_cast<uint8_t>(text[i]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      length = 1;
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      cp = lead & 0x07;
    }
    // A length of 0 means a stray continuation byte or an impossible lead. The bound check comes
    // before the loop so that a character cut off at the end of the text is never read past it.
    bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
    for (int k = 1; valid && k < length; ++k) {
      const uint8_t next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
      } else {
        cp = (cp << 6) | (next & 0x3F);
      }
    }
    // Over-long forms and surrogates are malformed.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length, the table gives the smallest value that needs that many bytes. C0 80
    // decodes to 0, below 0x80, and is refused.
    if (valid && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      take(std::optional<char32_t>());
      // Steps over one byte only, so a good character right after a broken lead is still found. A
      // text of just E2 82 therefore reports two failures, not one.
      ++i;
      continue;
    }
    take(std::optional<char32_t>(cp));
    i += static_cast<size_t>(length);
  }
}

}  // namespace

std::string Utf8ToWin1250(const std::string& text) {
  std::string out;
  // Enough for the whole result: each callback consumes at least one input byte and adds one
  // output byte.
  out.reserve(text.size());
  DecodeUtf8(text, [&out](std::optional<char32_t> cp) {
    const int byte = cp ? CodePointToWin1250(*cp) : -1;
    out += byte < 0 ? '?' : static_cast<char>(byte);
  });
  return out;
}

std::string Utf8ToWin1250Dropping(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  DecodeUtf8(text, [&out](std::optional<char32_t> cp) {
    const int byte = cp ? CodePointToWin1250(*cp) : -1;
    if (byte >= 0) out += static_cast<char>(byte);
  });
  return out;
}

uint8_t AnsiUpperChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  // Capitals lie 32 below their small letters here, as 0xE6 to 0xC6. 0xF7 is the division sign and
  // 0xFF the dot above, so neither may move.
  if (c >= 0xE0 && c != 0xF7 && c != 0xFF) return static_cast<uint8_t>(c - 32);
  for (const auto& [small, capital] : kHighPairs) {
    if (small != 0 && c == small) return capital;
  }
  return c;
}

uint8_t AnsiLowerChar(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  // Mirrors the capital fold: 0xD7 is the multiplication sign, and the range ends at 0xDE because
  // 0xDF is sharp s, which has no partner.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 32);
  for (const auto& [small, capital] : kHighPairs) {
    if (capital != 0 && c == capital) return small;
  }
  return c;
}

std::string AnsiUpperCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(AnsiUpperChar(static_cast<uint8_t>(c)));
  return out;
}

std::string AnsiLowerCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(AnsiLowerChar(static_cast<uint8_t>(c)));
  return out;
}

std::string UpperCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

std::string LowerCase(const std::string& s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

// The order is that of the folded bytes, not of the alphabet: 0xB9 folds to 0xA5 and so sorts
// after 'Z'. When one text is a prefix of the other, the shorter comes first.
int AnsiCompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int ca = AnsiUpperChar(static_cast<uint8_t>(a[i]));
    const int cb = AnsiUpperChar(static_cast<uint8_t>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int AnsiCompareStr(const std::string& a, const std::string& b) {
  // std::string compares chars as unsigned, so high bytes sort after ASCII; the result is then
  // reduced to -1, 0 or 1.
  const int result = a.compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

bool SameText(const std::string& a, const std::string& b) {
  // Folding never changes the length, so texts of different sizes are rejected without looking at
  // their bytes.
  return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

std::string TrimLeft(const std::string& s) {
  size_t first = 0;
  while (first < s.size() && IsBlank(s[first])) ++first;
  // For an all-blank text first equals the size, which substr accepts and answers with an empty
  // string.
  return s.substr(first);
}

std::string TrimRight(const std::string& s) {
  size_t last = s.size();
  while (last > 0 && IsBlank(s[last - 1])) --last;
  return s.substr(0, last);
}

std::string Trim(const std::string& s) { return TrimRight(TrimLeft(s)); }

std::string IntToStr(int64_t value) { return std::to_string(value); }

// Leaves value untouched on failure. Blanks are skipped only in front, so "12 " fails, as does any
// other trailing character.
bool TryStrToInt(const std::string& s, int32_t& value) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches an empty text and also a sign or prefix with no digits after it, such as "-" or "$".
  if (i >= s.size()) return false;
  int64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // Hexadecimal may spell the full 32 bits ($FFFFFFFF is -1), decimal only the signed range.
    const int64_t limit = base == 16 ? 0xFFFFFFFFll : (negative ? 0x80000000ll : 0x7FFFFFFFll);
    // Tested after each digit, so magnitude is at most 0xFFFFFFFF before the next multiplication
    // and cannot overflow 64 bits, however long the text is.
    if (magnitude > limit) return false;
  }
  int64_t result = magnitude;
  // Wraps the upper half of the hexadecimal range before the sign is applied: "$FFFFFFFF" gives
  // -1, and "-$FFFFFFFF" gives 1.
  if (base == 16 && result > INT32_MAX) result -= 0x100000000ll;
  value = static_cast<int32_t>(negative ? -result : result);
  return true;
}

int32_t StrToIntDef(const std::string& s, int32_t defaultValue) {
  int32_t value = 0;
  // The default also stands in for numbers that are out of range, not just for malformed text.
  return TryStrToInt(s, value) ? value : defaultValue;
}

int32_t StrToInt(const std::string& s) {
  int32_t value = 0;
  if (!TryStrToInt(s, value)) throw EConvertError(Format("'%s' is not a valid integer value", s.c_str()));
  return value;
}

}  // namespace tarvel
