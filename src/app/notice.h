// A short notice over the frame ("Screenshot saved: ...", "Game saved"): one line of text in
// a small box at the bottom of the display, shown for a while and then gone. It is drawn
// after the controls, so it lies over every window, and it is presented as damage like
// everything else: its box when it appears, whenever the controls repaint under it, and the
// controls' own pixels again (their repaint) when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

class TDirectDrawSurface;

class TNotice {
 public:
  // From now (a tick count in milliseconds) on, for durationMs; text in Windows-1250. A
  // notice shown while another one is up replaces it: the box that one covered is returned,
  // for the controls to repaint (empty when there was none).
  TRect Show(const std::string& text, uint32_t now, int durationMs);
  bool Shown() const { return !text_.empty(); }
  const std::string& Text() const { return text_; }
  // Where it is drawn on the display (empty before its first paint).
  const TRect& Box() const { return box_; }

  // Ends a notice whose time is over at now: the box it covered, which the controls are to
  // repaint; empty when nothing ended.
  TRect Expire(uint32_t now);
  // Draws the notice over surface when it is new, when the frame was repainted in full
  // (changed empty while frameChanged) or when a changed rectangle meets it; then adds its
  // box to changed (a full frame stays full) and sets frameChanged.
  void Paint(TDirectDrawSurface& surface, bool& frameChanged, std::vector<TRect>& changed);
  // Milliseconds from now until the notice goes; negative when none is shown.
  int DueIn(uint32_t now) const;

 private:
  std::string text_;
  uint32_t until_ = 0;
  bool drawn_ = false;
  TRect box_{};
};

}  // namespace tarvel
