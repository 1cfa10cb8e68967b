// How the game's surface, which keeps the configured resolution, is shown in a window of any
// size: the opening size (a whole multiple that fits the screen), the rectangle the picture
// fills (centred, aspect kept, black bars on the rest) and the way back from a window pixel
// to a surface pixel. Plain arithmetic, so that tests and both backends share it.
#pragma once

#include <optional>
#include <string>

#include "platform/core/types.h"

namespace tarvel {

enum class TScaleMode {
  smWholeSteps,  // 1x, 2x, 3x ... with nearest-neighbour pixels; below 1x it shrinks to fit
  smSmooth,      // the largest size that fits, smoothly filtered
};

// The names CONFIG.INI uses ("integer", "smooth"); nullopt for any other text.
std::optional<TScaleMode> ScaleModeFromName(const std::string& name);
const char* ScaleModeName(TScaleMode mode);

// The largest whole k >= 1 for which surface * k fits area; 1 when even 1x does not fit.
int WholeScaleToFit(TSize surface, TSize area);

// The part of a window of size window that shows the surface: as large as the mode allows,
// aspect kept, centred. Empty for an empty surface or window.
TRect PictureRect(TSize surface, TSize window, TScaleMode mode);

// The surface pixel under window pixel p when the surface is shown in picture. A point on a
// bar maps outside 0..width-1 / 0..height-1 (to the side it lies on), so that it is outside
// the display.
TPoint WindowToSurface(TPoint p, TSize surface, const TRect& picture);

}  // namespace tarvel
