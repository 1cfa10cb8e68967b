// The one full-display window the controller owns. Its controls are the controller's
// windows, so painting it paints the whole user interface and routing a message to it routes
// it through every window.
#pragma once

#include "controls/vform.h"

namespace tarvel {

class TVDesktop : public TVForm {
 public:
  // Named "Desktop", bounds (0, 0, 800, 600), its own owner window, black, no frame, no strip.
  explicit TVDesktop(TComponent* owner);

  // Only while the display can draw; afterwards the display surface has no clipper.
  void Paint() override;
};

}  // namespace tarvel
