/*
 * Passes display lookups and repaint requests on to the owner control, tolerating a null owner.
 */
#include "controls/vgraph_obj.h"

#include "controls/vcontrol.h"

namespace tarvel {

TCustomDXDraw* TVGraphObj::GetDXDraw() const { return owner_ != nullptr ? owner_->GetDXDraw() : nullptr; }

void TVGraphObj::Changed() const {
  if (owner_ != nullptr) owner_->Invalidate();
}

}  // namespace tarvel
