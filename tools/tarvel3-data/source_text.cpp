/*
 * Prepares UTF-8 source text for storage in the system's code page. Utf8ToSystemText decodes one
 * code point at a time and maps each to a Windows-1250 byte, throwing at the first that is
 * malformed or has no such byte. The other two functions work on raw bytes and leave checking the
 * encoding to that conversion.
 */
#include "source_text.h"

#include <cstdint>

#include "platform/core/errors.h"
#include "platform/core/strings.h"

namespace tarvel {

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. -1 for a malformed one.
int64_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  int extra = 0;
  int64_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return -1;
  }
  // The whole sequence must lie inside the text before its later bytes are read.
  if (i + static_cast<size_t>(extra) >= text.size()) return -1;
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) return -1;
    // Each continuation byte adds six bits: C5 99 gives 5 * 64 + 25 = 345, which is U+0159.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
  static const int64_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  // C0 AF would decode to 0x2F, below the two-byte minimum 0x80, and is refused.
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

std::string Utf8ToSystemText(const std::string& utf8, const std::string& where) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const int64_t cp = NextCodePoint(utf8, i);
    // This must stop the loop: i does not move past a malformed sequence.
    if (cp < 0) throw Exception(where + ": the text is not valid UTF-8");
    const int byte = CodePointToWin1250(static_cast<char32_t>(cp));
    if (byte < 0)
      throw Exception(where + Format(": the character U+%04X cannot be stored in Windows-1250", static_cast<unsigned>(cp)));
    out += static_cast<char>(byte);
  }
  return out;
}

std::string WithoutByteOrderMark(const std::string& text) {
  if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) return text.substr(3);
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // Keeps a final break from adding an empty line: "a\n" gives one line, "a\n\n" gives two, and an
  // empty text none.
  bool open = false;  // a line has begun that no break has ended yet
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      // Skips the second half of a CR LF pair, which would otherwise count as another, empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

}  // namespace tarvel
