#include "controls/vbutton.h"

#include "controls/keyboard_click.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVButton::DeclareProperties(TPropertyTable& table) {
  using C = TVButton;
  TPropertyBuilder<C> p(table);
  // The names follow the declaration order of TButtonAct, so baNoMoveClick at position 2 matches
  // the value 2.
  p.Enum("Action", {"baAll", "baMoveNoClick", "baNoMoveClick", "baNone"}, &C::Action, &C::SetAction);
  p.Bool("Swap", &C::Swap, &C::SetSwap);
  p.Enum("MouseBkg", kBkgTypeNames, &C::MouseBkg, &C::SetMouseBkg);
  p.Enum("ClickBkg", kBkgTypeNames, &C::ClickBkg, &C::SetClickBkg);
  p.Color("MouseColor", &C::MouseColor, &C::SetMouseColor);
  p.Color("ClickColor", &C::ClickColor, &C::SetClickColor);
  // Only a getter is given: the decoration is reached in place and not replaced through the table.
  p.Object("MouseGrad", &C::MouseGrad);
  p.Object("ClickGrad", &C::ClickGrad);
  p.Object("MouseImage", &C::MouseImage);
  p.Object("ClickImage", &C::ClickImage);
}

namespace {

// bvNone and bvSpace have no opposite and come back unchanged.
TBevelCut Swapped(TBevelCut cut) {
  if (cut == bvLowered) return bvRaised;
  if (cut == bvRaised) return bvLowered;
  return cut;
}

}  // namespace

TVButton::TVButton(TComponent* owner)
    : TVPanel(owner),
      mouse_grad_(new TVGradient(this)),
      click_grad_(new TVGradient(this)),
      mouse_image_(new TVImage(this)),
      click_image_(new TVImage(this)) {}

TVButton::~TVButton() = default;

void TVButton::SetMouseBkg(TBkgType value) {
  mouse_bkg_ = value;
  UpdateGraphics();
}

void TVButton::SetClickBkg(TBkgType value) {
  click_bkg_ = value;
  UpdateGraphics();
}

void TVButton::SetMouseGrad(TVGradient* value) {
  // The button takes ownership of value and frees the gradient it had. Null keeps the present one,
  // and so does passing the same pointer, which reset would otherwise delete while still holding
  // it.
  if (value != nullptr && value != mouse_grad_.get()) {
    value->SetOwnerControl(this);
    mouse_grad_.reset(value);
  }
  UpdateGraphics();
}

void TVButton::SetClickGrad(TVGradient* value) {
  if (value != nullptr && value != click_grad_.get()) {
    value->SetOwnerControl(this);
    click_grad_.reset(value);
  }
  UpdateGraphics();
}

// Returns whether anything was painted, which tells Paint if the caption has been covered and must
// be drawn again.
bool TVButton::DrawLook(TBkgType bkg, TColor color, TVGradient* gradient, TVImage* image) {
  const TRect client = ClientScreenRect();
  switch (bkg) {
    case bkColor: DrawFilledRect(GetSurface(), client, color, true); return true;
    case bkGradient: gradient->Draw(client); return true;
    case bkImage: image->Draw(client); return true;
    case bkNone: return false;
  }
  // Reached only by a value outside the four enumerators.
  return false;
}

void TVButton::Paint() {
  if (!Visible() || Window() == nullptr) return;
  if (!Enabled()) {
    TVPanel::Paint();
    return;
  }
  const bool hover = MouseIn();
  // A held button counts as pressed only while the mouse is still over the control.
  const bool pressed = hover && LeftButtonDown();
  const TBevelCut inner = BevelInner();
  const TBevelCut outer = BevelOuter();
  // The bevels are exchanged just for the panel's paint and put back afterwards, so a lowered
  // inner bevel shows raised while pressed but the property keeps its value.
  if (swap_ && pressed) {
    SetBevelInner(Swapped(inner));
    SetBevelOuter(Swapped(outer));
  }
  TVPanel::Paint();
  SetBevelInner(inner);
  SetBevelOuter(outer);

  // From here on everything is clipped to the client area, as the panel's paint left it.
  bool drawCaption = false;
  if (pressed) {
    drawCaption = true;
    // With baMoveNoClick a press skips DrawLook and leaves drawCaption true, so the cached surface
    // is still drawn over the panel. With baAll and bkNone, DrawLook returns false and the panel's
    // paint stands alone.
    if (action_ == baAll || action_ == baNoMoveClick)
      drawCaption = DrawLook(click_bkg_, click_color_, click_grad_.get(), click_image_.get());
  } else if (hover) {
    drawCaption = true;
    if (action_ == baAll || action_ == baMoveNoClick)
      drawCaption = DrawLook(mouse_bkg_, mouse_color_, mouse_grad_.get(), mouse_image_.get());
  }
  if (drawCaption && CacheSurface() != nullptr) {
    const TRect screen = GetScreenRect();
    Cache()->DrawTo(GetSurface(), screen.Left, screen.Top, true);
  }
}

void TVButton::UpdateGraphics() {
  TVPanel::UpdateGraphics();
  click_grad_->Rebuild();
  mouse_grad_->Rebuild();
}

void TVButton::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVPanel::HandleMessage(msg);
  if (msg.Code == VM_CLICK) SendMessage(VM_CHANGE);
  if (IsKeyboardClick(*this, msg)) ClickByKey(*this);
}

}  // namespace tarvel
