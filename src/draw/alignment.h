// Horizontal alignment of text in a rectangle, as captions and turned title text use it.
#pragma once

#include <cstdint>

namespace tarvel {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

}  // namespace tarvel
