// A control without a look of its own, made of child controls that it lays out. The
// children live in the sub-control list (saved and restored with the layout); subclasses
// keep direct references to them and re-bind those after loading.
#pragma once

#include "controls/vcontrol.h"

namespace tarvel {

class TVContainer : public TVControl {
 public:
  explicit TVContainer(TComponent* owner) : TVControl(owner) {}

  // The child last found under the cursor, or nullptr (not owned).
  TVControl* HotChild() const { return hot_child_; }
  void SetHotChild(TVControl* child) { hot_child_ = child; }

  // Places the children, and sizes them too when resize is set. Nothing here.
  virtual void Layout(bool resize);

  // The inherited handling, then UpdateGraphics on VM_RESIZE.
  void HandleMessage(TVMSG msg) override;
  void UpdateGraphics() override {}

 private:
  TVControl* hot_child_ = nullptr;  // not owned: one of the children
};

}  // namespace tarvel
