// The look of a check box's box: its size, margin, bevel, border and background, the side
// of the caption it stands on and the kind of mark it shows while checked. Owned by its
// check box, which it draws the box for.
#pragma once

#include "controls/toolkit_types.h"
#include "controls/vgraph_obj.h"
#include "platform/core/types.h"

namespace tarvel {

class TPropertyTable;

class TVCheckBox;
class TVGradient;
class TVImage;

class TVCheckOpt : public TVGraphObj {
 public:
  // The streamed properties, in their order in a component image.
  static void DeclareProperties(TPropertyTable& table);
  explicit TVCheckOpt(TVCheckBox* checkBox);

  // Streamed properties. Margin, Size, BevelWidth, BorderWidth and Pos redraw the check
  // box's caption (the caption area follows the box); CheckMode and CheckColor rebuild its
  // check picture; the others only store (the box is painted from them every frame).
  int32_t Margin() const { return margin_; }
  void SetMargin(int32_t value);
  int32_t Size() const { return size_; }
  void SetSize(int32_t value);
  int32_t BevelWidth() const { return bevel_width_; }
  void SetBevelWidth(int32_t value);
  int32_t BorderWidth() const { return border_width_; }
  void SetBorderWidth(int32_t value);
  TBorderStyle Border() const { return border_; }
  void SetBorder(TBorderStyle value) { border_ = value; Changed(); }
  TBevelCut Bevel() const { return bevel_; }
  void SetBevel(TBevelCut value) { bevel_ = value; Changed(); }
  TColor BorderColor() const { return border_color_; }
  void SetBorderColor(TColor value) { border_color_ = value; Changed(); }
  TColor BevelColor() const { return bevel_color_; }
  void SetBevelColor(TColor value) { bevel_color_ = value; Changed(); }
  TColor BoxColor() const { return box_color_; }
  void SetBoxColor(TColor value) { box_color_ = value; Changed(); }
  TBkgType BoxBkg() const { return box_bkg_; }
  void SetBoxBkg(TBkgType value) { box_bkg_ = value; Changed(); }
  TCheckBoxPos Pos() const { return pos_; }
  void SetPos(TCheckBoxPos value);
  TCheckMode CheckMode() const { return check_mode_; }
  void SetCheckMode(TCheckMode value);
  TColor CheckColor() const { return check_color_; }
  void SetCheckColor(TColor value);

  // The check box this object draws for, and the decorations of that check box it draws
  // with (not owned: the check box owns them).
  TVCheckBox* CheckBox() const { return check_box_; }
  void SetCheckBox(TVCheckBox* checkBox);
  TVImage* BoxImage() const { return box_image_; }
  TVImage* CheckImage() const { return check_image_; }
  TVGradient* BoxGrad() const { return box_grad_; }
  void SetDecorations(TVImage* boxImage, TVImage* checkImage, TVGradient* boxGrad);

  // The outer side of the box: Size plus both bevels and both borders where they are drawn.
  int32_t OuterSize() const;
  // The box and the caption area, in display coordinates, from the check box's client area.
  TRect GetBoxRect() const;
  TRect GetCaptionRect() const;
  // Bevel, border, background and, while checked, the mark, on the display surface (clipped
  // as the check box's paint left it).
  void PaintBox();

  void Assign(const TPersistent* source) override;

 private:
  void CaptionChanged();
  void CheckChanged();

  int32_t margin_ = 5;
  int32_t size_ = 25;
  int32_t bevel_width_ = 2;
  int32_t border_width_ = 1;
  TBorderStyle border_ = bsSingle;
  TBevelCut bevel_ = bvLowered;
  TColor border_color_ = clBtnFace;
  TColor bevel_color_ = clActiveBorder;
  TColor box_color_ = clWindow;
  TBkgType box_bkg_ = bkColor;
  TCheckBoxPos pos_ = bpLeft;
  TCheckMode check_mode_ = cmChecker;
  TColor check_color_ = clBlue;

  TVCheckBox* check_box_;            // not owned: the check box owns this object
  TVImage* box_image_ = nullptr;     // not owned
  TVImage* check_image_ = nullptr;   // not owned
  TVGradient* box_grad_ = nullptr;   // not owned
};

}  // namespace tarvel
