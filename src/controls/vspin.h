// Two stacked buttons, up and down, that report which of them was clicked.
#pragma once

#include "controls/composite_parts.h"
#include "controls/vbutton.h"
#include "controls/vcontainer.h"
#include "platform/core/component.h"

namespace tarvel {

class TPropertyTable;

class TVSpin : public TVContainer {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVSpin(TComponent* owner);
  ~TVSpin() override;

  // The halves: sub-controls 0 and 1. The setters point the reference at another button
  // (not owned); nullptr is ignored.
  TVButton* UpButton() const { return up_; }
  void SetUpButton(TVButton* button);
  TVButton* DownButton() const { return down_; }
  void SetDownButton(TVButton* button);

  // Called with the clicked button; unassigned is valid.
  TNotifyEvent OnUp;
  TNotifyEvent OnDown;

  void SetWindow(TVWinControl* window) override;
  void SetController(TComponent* controller) override;
  void Paint() override;
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;
  void AfterLoad() override;
  // Both buttons at the spin's left, the lower one half the height down; sized to the
  // spin's width and half its height when resize is set.
  void Layout(bool resize) override;

 private:
  TOwnedPart<TVButton> own_up_;    // owned until a loaded part replaces it
  TOwnedPart<TVButton> own_down_;  // owned until a loaded part replaces it
  TVButton* up_;                   // not owned
  TVButton* down_;                 // not owned
};

}  // namespace tarvel
