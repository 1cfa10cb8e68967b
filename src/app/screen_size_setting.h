// The game's resolution as CONFIG.INI gives it: a size the game can show is taken, any other
// is read as the default, so that a bad file can never lock the game in a picture the
// player cannot see or use.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace tarvel {

constexpr int kDefaultScreenWidth = 800;
constexpr int kDefaultScreenHeight = 600;

struct TScreenSizeSetting {
  int Width = kDefaultScreenWidth;
  int Height = kDefaultScreenHeight;
  // What is said on standard error when the size given is not taken (UTF-8); empty when it is.
  std::string Note;
};

// width x height when it is at least 640 x 480 and at most largest in both sides (16384 when
// largest is empty: not known); else 800 x 600 with the note
// "CONFIG.INI: Width=W Height=H cannot be shown; using 800 × 600".
TScreenSizeSetting ScreenSizeSetting(int width, int height, TSize largest);

// The note for a size that was given but could not be made.
std::string CannotShowNote(int width, int height);

}  // namespace tarvel
