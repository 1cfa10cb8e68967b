// The colour table of the players: ten colours a player can be given, stepped through in
// both directions with wrap-around.
#pragma once

#include <array>

#include "platform/core/types.h"

namespace tarvel {

inline constexpr std::array<TColor, 10> kPlayerColors = {
    clRed, clBlue, clYellow, clGray, clFuchsia, clLime, clAqua, clMaroon, clGreen, clOlive};

// The entry after (before) the last entry equal to colour, wrapping from the last to the
// first (the first to the last). A colour outside the table counts as one before the first
// entry, so it steps onto the table: to the first entry forwards, the last one backwards.
TColor NextPlayerColor(TColor colour);
TColor PrevPlayerColor(TColor colour);

}  // namespace tarvel
