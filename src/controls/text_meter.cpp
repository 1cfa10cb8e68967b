/*
 * Measures text on the canvas of a private surface, which gets its font once, at construction, so
 * later measurements share it.
 */
#include "controls/text_meter.h"

#include "platform/gfx/surface.h"

namespace tarvel {

TTextMeter::TTextMeter(const TFont& font) : scratch_(std::make_unique<TDirectDrawSurface>()) {
  scratch_->Canvas().Font().Assign(&font);
}

TTextMeter::~TTextMeter() { scratch_->Canvas().Release(); }

int TTextMeter::Width(const std::string& s) { return scratch_->Canvas().TextWidth(s); }

int TTextMeter::Height() { return scratch_->Canvas().TextHeight("W"); }

}  // namespace tarvel
