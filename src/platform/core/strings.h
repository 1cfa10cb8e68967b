// The system's strings are std::string holding Windows-1250 bytes. These are the
// conversions to and from Unicode, case folding by the Windows-1250 table, and the
// number conversions the system uses.
#pragma once

#include <cstdint>
#include <string>

namespace tarvel {

// The Unicode code point of one Windows-1250 byte; the five bytes the code page leaves
// undefined map to the code point of the same number, so every byte converts back.
char32_t Win1250ToCodePoint(uint8_t byte);
// The Windows-1250 byte of a code point, or -1 when the code page has none.
int CodePointToWin1250(char32_t codePoint);

std::string Win1250ToUtf8(const std::string& text);
// Malformed UTF-8 and characters the code page lacks become '?'.
std::string Utf8ToWin1250(const std::string& text);
// Text the window system typed or pasted: characters the code page lacks, and malformed
// bytes, are left out.
std::string Utf8ToWin1250Dropping(const std::string& text);

// Case mapping of one byte by the Windows-1250 table (letters with diacritics included;
// sharp s has no capital and stays).
uint8_t AnsiUpperChar(uint8_t c);
uint8_t AnsiLowerChar(uint8_t c);
std::string AnsiUpperCase(const std::string& s);
std::string AnsiLowerCase(const std::string& s);
// ASCII-only case mapping.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);

// Compares ignoring case (both folded to capitals by the Windows-1250 table, then byte by
// byte): negative, 0 or positive.
int AnsiCompareText(const std::string& a, const std::string& b);
// Case-sensitive byte-wise comparison.
int AnsiCompareStr(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);

// Removes spaces and control characters (bytes up to ' ') at the ends.
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);

std::string IntToStr(int64_t value);
// Decimal with an optional sign, or hexadecimal after '$' or "0x"; leading blanks allowed.
// False for anything else, an empty text and a value outside 32 bits.
bool TryStrToInt(const std::string& s, int32_t& value);
int32_t StrToIntDef(const std::string& s, int32_t defaultValue);
// Raises EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& s);

}  // namespace tarvel
