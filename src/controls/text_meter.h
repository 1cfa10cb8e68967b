// Text measured with a font on a scratch canvas that belongs to no visible surface (the
// memory device context compatible with the screen that the edit box and the text box
// measure on). One meter serves a run of measurements and is released with itself.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/canvas.h"

namespace tarvel {

class TDirectDrawSurface;

class TTextMeter {
 public:
  explicit TTextMeter(const TFont& font);
  ~TTextMeter();
  TTextMeter(const TTextMeter&) = delete;
  TTextMeter& operator=(const TTextMeter&) = delete;

  int Width(const std::string& s);
  // The height of "W".
  int Height();

 private:
  std::unique_ptr<TDirectDrawSurface> scratch_;  // owned; no pixels, only its canvas is used
};

}  // namespace tarvel
