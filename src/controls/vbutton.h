// The push button: a captioned panel that changes its look while the cursor is over it and
// while the left button is held on it, and follows every click with a "changed" message.
#pragma once

#include <memory>

#include "controls/vpanel.h"

namespace tarvel {

class TPropertyTable;

class TVButton : public TVPanel {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVButton(TComponent* owner);
  ~TVButton() override;

  // Streamed properties. MouseBkg, ClickBkg, MouseGrad and ClickGrad setters UpdateGraphics;
  // the gradient setters take ownership of the given object and free the one replaced.
  TButtonAct Action() const { return action_; }
  void SetAction(TButtonAct value) { action_ = value; Invalidate(); }
  bool Swap() const { return swap_; }
  void SetSwap(bool value) { swap_ = value; Invalidate(); }
  TBkgType MouseBkg() const { return mouse_bkg_; }
  void SetMouseBkg(TBkgType value);
  TBkgType ClickBkg() const { return click_bkg_; }
  void SetClickBkg(TBkgType value);
  TColor MouseColor() const { return mouse_color_; }
  void SetMouseColor(TColor value) { mouse_color_ = value; Invalidate(); }
  TColor ClickColor() const { return click_color_; }
  void SetClickColor(TColor value) { click_color_ = value; Invalidate(); }
  TVGradient* MouseGrad() const { return mouse_grad_.get(); }
  void SetMouseGrad(TVGradient* value);
  TVGradient* ClickGrad() const { return click_grad_.get(); }
  void SetClickGrad(TVGradient* value);
  TVImage* MouseImage() const { return mouse_image_.get(); }
  TVImage* ClickImage() const { return click_image_.get(); }

  void Paint() override;
  void UpdateGraphics() override;
  void HandleMessage(TVMSG msg) override;

 private:
  struct FreeObject {
    void operator()(TObject* object) const { Free(object); }
  };
  // Draws one look's background over the client area; false for bkNone.
  bool DrawLook(TBkgType bkg, TColor color, TVGradient* gradient, TVImage* image);

  TButtonAct action_ = baAll;
  bool swap_ = true;
  TBkgType mouse_bkg_ = bkColor;
  TBkgType click_bkg_ = bkColor;
  TColor mouse_color_ = clRed;
  TColor click_color_ = clFuchsia;
  std::unique_ptr<TVGradient, FreeObject> mouse_grad_;  // owned
  std::unique_ptr<TVGradient, FreeObject> click_grad_;  // owned
  std::unique_ptr<TVImage, FreeObject> mouse_image_;    // owned
  std::unique_ptr<TVImage, FreeObject> click_image_;    // owned
};

}  // namespace tarvel
