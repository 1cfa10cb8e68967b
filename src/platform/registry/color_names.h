// The identifiers of colours ("clBtnFace", "clNavy", ...) and of font charsets
// ("DEFAULT_CHARSET", ...), as the layout files and the layout text form write them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace tarvel {

// True and the colour when ident is a colour name (ignoring case); clDkGray and clLtGray
// are accepted as the other names of clGray and clSilver.
bool IdentToColor(const std::string& ident, int32_t& color);
// True and the colour's name when it has one.
bool ColorToIdent(int32_t color, std::string& ident);
// The name of a colour, or its value in decimal.
std::string ColorToString(TColor color);
// A colour name or an integer (decimal, or hexadecimal after '$'); false for anything else.
bool StringToColor(const std::string& text, TColor& color);

bool IdentToCharset(const std::string& ident, int32_t& charset);
bool CharsetToIdent(int32_t charset, std::string& ident);

}  // namespace tarvel
