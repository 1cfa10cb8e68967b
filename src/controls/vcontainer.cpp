/*
 * Refreshes the container's graphics after a resize, once inherited handling has finished.
 */
#include "controls/vcontainer.h"

namespace tarvel {

void TVContainer::Layout(bool) {}

void TVContainer::HandleMessage(TVMSG msg) {
  TVControl::HandleMessage(msg);
  if (msg.Code == VM_RESIZE) UpdateGraphics();
}

}  // namespace tarvel
