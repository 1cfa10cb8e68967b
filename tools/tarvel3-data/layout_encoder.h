// Turns a parsed layout text into the bytes of a layout file, value by value as the text
// gives them (the kinds the text's syntax names), so that the game's own reader can then
// create the objects and assign every property through the property tables. Each object and
// property is marked with its offset, so a reader's failure can be traced to its line.
#pragma once

#include <cstdint>
#include <vector>

#include "layout_source.h"

namespace tarvel {

class TMemoryStream;

struct TSourceMark {
  int64_t Offset = 0;  // where the object's image or the property begins
  int Line = 0;
};

// Marks in increasing offset order.
std::vector<TSourceMark> EncodeLayout(const TLayoutSource& source, TMemoryStream& stream);

// The line of the item a reader failed in, given the stream position it stopped at; 0 when
// no mark lies before it (the header).
int LineAtOffset(const std::vector<TSourceMark>& marks, int64_t position);

}  // namespace tarvel
