// The two-state control: a captioned panel with a square box that shows a mark while
// Checked is set. A click toggles Checked and reports the change; the look of the box is
// described by its BoxOptions.
#pragma once

#include <memory>

#include "controls/vcheck_opt.h"
#include "controls/vpanel.h"

namespace tarvel {

class TPropertyTable;

class TAutoSurf;
class TDIB;

class TVCheckBox : public TVPanel {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVCheckBox(TComponent* owner);
  ~TVCheckBox() override;

  // Streamed properties. Checked and BoxOptions only store: the box is painted from the
  // current values every frame.
  bool Checked() const { return checked_; }
  virtual void SetChecked(bool value);
  TVCheckOpt* BoxOptions() const { return box_options_.get(); }
  // Takes ownership of the given object, which then draws for this check box with its
  // decorations; the object it replaces is freed. nullptr is ignored.
  virtual void SetBoxOptions(TVCheckOpt* value);
  TVImage* BoxImage() const { return box_image_.get(); }
  TVGradient* BoxGrad() const { return box_grad_.get(); }
  TVImage* CheckImage() const { return check_image_.get(); }

  // Rebuilds the check surface: the picture of the current mode with its mark in
  // CheckColor, keyed by white. Nothing until the check surface exists.
  void RenderCheckSurface();
  // The check surface's holder (none until the first paint) and its surface (or nullptr).
  TAutoSurf* CheckCache() const { return check_surf_.get(); }
  TDirectDrawSurface* CheckSurface() const;
  // The built-in pictures by mode (tick, upright cross, diagonal cross).
  const TDIB& CheckerPicture() const { return *checker_; }
  const TDIB& CrossWinPicture() const { return *cross_win_; }
  const TDIB& CrossHairPicture() const { return *cross_hair_; }

  void Paint() override;
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;
  // The caption, in the caption area beside the box.
  void RenderCache() override;

 private:
  struct FreeObject {
    void operator()(TObject* object) const { Free(object); }
  };

  bool checked_ = false;
  std::unique_ptr<TVImage, FreeObject> box_image_;       // owned
  std::unique_ptr<TVGradient, FreeObject> box_grad_;     // owned
  std::unique_ptr<TVImage, FreeObject> check_image_;     // owned
  std::unique_ptr<TVCheckOpt, FreeObject> box_options_;  // owned
  std::unique_ptr<TDIB> checker_;     // owned: "CB_Checker"
  std::unique_ptr<TDIB> cross_win_;   // owned: "CB_CROSSWIN"
  std::unique_ptr<TDIB> cross_hair_;  // owned: "CB_CrossHair"
  std::unique_ptr<TAutoSurf> check_surf_;  // owned; none until the first paint
};

}  // namespace tarvel
