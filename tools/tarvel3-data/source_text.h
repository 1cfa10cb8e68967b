// Source texts of the data tool: UTF-8 files turned into the system's Windows-1250 strings.
// A character that Windows-1250 cannot hold, or bytes that are not UTF-8, are refused with
// a message naming the place, rather than stored as something else.
#pragma once

#include <string>
#include <vector>

namespace tarvel {

// The Windows-1250 bytes of UTF-8 text; raises Exception "<where>: ..." for malformed UTF-8
// and for characters the code page lacks.
std::string Utf8ToSystemText(const std::string& utf8, const std::string& where);

// Drops a UTF-8 byte order mark at the start.
std::string WithoutByteOrderMark(const std::string& text);

// The lines of a text: lines end at CR LF, CR or LF; a final line break makes no empty last
// line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace tarvel
