// The keyboard focus mark: two rings of short dashes, black and white in turn and the inner
// ring in the opposite phase, so that the mark shows on every background.
#pragma once

#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;

// The rings lie 2 and 3 pixels inside area; nothing is drawn outside clip. An area too small
// for them gets none.
void DrawFocusMark(TDirectDrawSurface* surface, const TRect& area, const TRect& clip);

// The dash length in pixels.
inline constexpr int kFocusDash = 3;

}  // namespace tarvel
