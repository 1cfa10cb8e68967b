/*
 * Lays out and paints the box of a check box. PaintBox, called from the check box's Paint, draws
 * straight onto the display surface at the place GetBoxRect gives, while GetCaptionRect gives the
 * caption cache the area beside it; both rest on OuterSize. Setters that go through CaptionChanged
 * re-render that cache, and those that go through CheckChanged rebuild the check surface; the
 * check box holds both. With no check box attached, values are still stored but nothing is drawn.
 */
#include "controls/vcheck_opt.h"

#include "controls/vcheckbox.h"
#include "controls/vgradient.h"
#include "controls/vimage.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVCheckOpt::DeclareProperties(TPropertyTable& table) {
  using C = TVCheckOpt;
  TPropertyBuilder<C> p(table);
  p.Int("Margin", &C::Margin, &C::SetMargin);
  p.Int("Size", &C::Size, &C::SetSize);
  p.Int("BevelWidth", &C::BevelWidth, &C::SetBevelWidth);
  p.Int("BorderWidth", &C::BorderWidth, &C::SetBorderWidth);
  p.Enum("Border", {"bsNone", "bsSingle"}, &C::Border, &C::SetBorder);
  p.Enum("Bevel", kBevelCutNames, &C::Bevel, &C::SetBevel);
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor);
  p.Color("BevelColor", &C::BevelColor, &C::SetBevelColor);
  p.Color("BoxColor", &C::BoxColor, &C::SetBoxColor);
  p.Enum("BoxBkg", kBkgTypeNames, &C::BoxBkg, &C::SetBoxBkg);
  p.Enum("Pos", {"bpLeft", "bpRight"}, &C::Pos, &C::SetPos);
  p.Enum("CheckMode", {"cmChecker", "cmCrossWin", "cmRect", "cmCircle", "cmCrossHair", "cmImage"}, &C::CheckMode,
         &C::SetCheckMode);
  p.Color("CheckColor", &C::CheckColor, &C::SetCheckColor);
}

TVCheckOpt::TVCheckOpt(TVCheckBox* checkBox) : TVGraphObj(checkBox), check_box_(checkBox) {}

// The owner control moves along with the pointer, so change notices and drawing refer to the same
// check box after the options are handed over.
void TVCheckOpt::SetCheckBox(TVCheckBox* checkBox) {
  check_box_ = checkBox;
  SetOwnerControl(checkBox);
}

// The pointers are borrowed and may be null; PaintBox tests each one before drawing with it.
void TVCheckOpt::SetDecorations(TVImage* boxImage, TVImage* checkImage, TVGradient* boxGrad) {
  box_image_ = boxImage;
  check_image_ = checkImage;
  box_grad_ = boxGrad;
}

void TVCheckOpt::CaptionChanged() {
  Changed();
  if (check_box_ != nullptr) check_box_->RenderCache();
}

void TVCheckOpt::CheckChanged() {
  Changed();
  if (check_box_ != nullptr) check_box_->RenderCheckSurface();
}

void TVCheckOpt::SetMargin(int32_t value) {
  margin_ = value;
  CaptionChanged();
}

void TVCheckOpt::SetSize(int32_t value) {
  size_ = value;
  CaptionChanged();
}

void TVCheckOpt::SetBevelWidth(int32_t value) {
  bevel_width_ = value;
  CaptionChanged();
}

void TVCheckOpt::SetBorderWidth(int32_t value) {
  border_width_ = value;
  CaptionChanged();
}

void TVCheckOpt::SetPos(TCheckBoxPos value) {
  pos_ = value;
  CaptionChanged();
}

void TVCheckOpt::SetCheckMode(TCheckMode value) {
  check_mode_ = value;
  CheckChanged();
}

void TVCheckOpt::SetCheckColor(TColor value) {
  check_color_ = value;
  CheckChanged();
}

// With the defaults, 25 + 2 * 2 for the bevel + 2 * 1 for the border gives 31; with bvNone the
// bevel width drops out and the side is 27.
int32_t TVCheckOpt::OuterSize() const {
  int32_t s = size_;
  if (bevel_ != bvNone) s += 2 * bevel_width_;
  if (border_ != bsNone) s += 2 * border_width_;
  return s;
}

// The box is centred vertically. For a client area of 200 by 41 at the origin, side 31 and margin
// 5, bpLeft gives {5, 5, 36, 36} and bpRight starts at 200 - 31 - 10 = 159, two margins from the
// right edge.
TRect TVCheckOpt::GetBoxRect() const {
  const TRect c = check_box_ != nullptr ? check_box_->ClientScreenRect() : TRect{};
  const int32_t s = OuterSize();
  const int32_t x = pos_ == bpLeft ? c.Left + margin_ : c.Right - s - 2 * margin_;
  const int32_t y = c.Top + (c.Bottom - c.Top - s) / 2;
  return TRect{x, y, x + s, y + s};
}

// In the same 200 wide area, bpLeft starts the caption at 10 + 31 = 41, one margin past the box,
// and bpRight ends it at 159, where the box begins.
TRect TVCheckOpt::GetCaptionRect() const {
  const TRect c = check_box_ != nullptr ? check_box_->ClientScreenRect() : TRect{};
  const int32_t s = OuterSize();
  if (pos_ == bpLeft) return TRect{c.Left + 2 * margin_ + s, c.Top, c.Right, c.Bottom};
  return TRect{c.Left, c.Top, c.Right - s - 2 * margin_, c.Bottom};
}

void TVCheckOpt::PaintBox() {
  if (check_box_ == nullptr) return;
  TDirectDrawSurface* s = check_box_->GetSurface();
  if (s == nullptr) return;
  TRect r = GetBoxRect();
  if (bevel_ != bvNone) {
    // Both bevel styles use the same two shades; a raised bevel only swaps their places.
    const TColor dark = DarkenColor(bevel_color_, 40);
    if (bevel_ == bvLowered) {
      DrawBevel(s, r, dark, bevel_color_, bevel_width_, true);
    } else {
      DrawBevel(s, r, bevel_color_, dark, bevel_width_, true);
    }
  }
  if (border_ != bsNone) DrawBevel(s, r, border_color_, border_color_, border_width_, true);
  switch (box_bkg_) {
    case bkColor: DrawFilledRect(s, r, box_color_, true); break;
    case bkGradient:
      if (box_grad_ != nullptr) box_grad_->Draw(r);
      break;
    case bkImage:
      if (box_image_ != nullptr) box_image_->Draw(r);
      break;
    case bkNone: break;
  }
  // An unchecked box is complete here; what follows draws only the mark, which must come after the
  // background to stay visible.
  if (!check_box_->Checked()) return;
  switch (check_mode_) {
    case cmChecker:
    case cmCrossWin:
    case cmCrossHair: {
      // TVCheckBox::Paint creates this surface before it calls PaintBox; the test covers calls
      // made earlier and a surface without content.
      const TDirectDrawSurface* mark = check_box_->CheckSurface();
      if (mark != nullptr && !mark->IsEmpty()) s->StretchDraw(r, mark->ClientRect(), mark, true);
      break;
    }
    case cmRect: {
      // Inset by border and bevel whether or not they are drawn.
      const int32_t inset = border_width_ + bevel_width_;
      InflateRect(r, -inset, -inset);
      DrawFilledRect(s, r, check_color_, true);
      break;
    }
    case cmCircle: {
      // Width alone serves both axes because the box is square. A width of 25 puts the centre 12
      // in and gives a radius of 12 - 2 = 10.
      const int32_t w = r.Right - r.Left;
      DrawCircle(s, r.Left + w / 2, r.Top + w / 2, w / 2 - 2, check_color_, true);
      break;
    }
    case cmImage:
      if (check_image_ != nullptr) check_image_->Draw(r);
      break;
  }
}

void TVCheckOpt::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TVCheckOpt*>(source);
  if (other == nullptr) {
    TVGraphObj::Assign(source);
    return;
  }
  // Only the look is copied. The check box and the decorations stay this object's own, and writing
  // the fields directly leaves the redraws to the two calls at the end instead of one per
  // property.
  margin_ = other->margin_;
  size_ = other->size_;
  bevel_width_ = other->bevel_width_;
  border_width_ = other->border_width_;
  border_ = other->border_;
  bevel_ = other->bevel_;
  border_color_ = other->border_color_;
  bevel_color_ = other->bevel_color_;
  box_color_ = other->box_color_;
  box_bkg_ = other->box_bkg_;
  pos_ = other->pos_;
  check_mode_ = other->check_mode_;
  check_color_ = other->check_color_;
  CaptionChanged();
  CheckChanged();
}

}  // namespace tarvel
