// Windows-1250 bytes to Unicode, for glyph lookup and for handing face names to fontconfig.
#pragma once

#include <cstdint>
#include <string>

namespace tarvel {

// The Unicode code point of one Windows-1250 byte (bytes the code page leaves undefined map
// to the code point of the same number, as the system's conversion does).
char32_t Cp1250ToCodePoint(uint8_t byte);

// A Windows-1250 string as UTF-8.
std::string Cp1250ToUtf8Text(const std::string& text);

}  // namespace tarvel
