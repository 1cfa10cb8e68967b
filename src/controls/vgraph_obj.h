// The decorations of painted controls (gradient, image reference, title strip, check
// option): small objects owned by the control they decorate.
#pragma once

#include "platform/core/component.h"

namespace tarvel {

class TCustomDXDraw;
class TVControl;

class TVGraphObj : public TPersistent {
 public:
  explicit TVGraphObj(TVControl* owner) : owner_(owner) {}

  // The control decorated (for a title strip, its window).
  TVControl* OwnerControl() const { return owner_; }
  void SetOwnerControl(TVControl* owner) { owner_ = owner; }
  // The owner's display, or nullptr.
  TCustomDXDraw* GetDXDraw() const;
  // The decoration looks different: its owner is repainted at the next frame.
  void Changed() const;

 private:
  TVControl* owner_;  // not owned: the owner owns this object
};

}  // namespace tarvel
