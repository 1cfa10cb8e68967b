#include "game/player_colors.h"

#include <cstddef>

namespace tarvel {

namespace {

// Position counted from 1 of the last entry equal to colour; 0 when there is none.
int PositionOf(TColor colour) {
  int k = 0;
  for (std::size_t i = 0; i < kPlayerColors.size(); ++i) {
    if (kPlayerColors[i] == colour) k = static_cast<int>(i) + 1;
  }
  return k;
}

}  // namespace

TColor NextPlayerColor(TColor colour) {
  const int k = PositionOf(colour);
  if (k >= static_cast<int>(kPlayerColors.size())) return kPlayerColors.front();
  return kPlayerColors[k];  // position k + 1
}

TColor PrevPlayerColor(TColor colour) {
  const int k = PositionOf(colour);
  if (k <= 1) return kPlayerColors.back();
  return kPlayerColors[k - 2];  // position k - 1
}

}  // namespace tarvel
