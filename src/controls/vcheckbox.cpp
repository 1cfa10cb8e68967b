#include "controls/vcheckbox.h"

#include "controls/check_pictures.h"
#include "controls/vgradient.h"
#include "controls/vimage.h"
#include "controls/keyboard_click.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "draw/primitives.h"
#include "draw/surfwriter.h"
#include "platform/gfx/dib.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVCheckBox::DeclareProperties(TPropertyTable& table) {
  using C = TVCheckBox;
  TPropertyBuilder<C> p(table);
  p.Bool("Checked", &C::Checked, &C::SetChecked);
  p.Object("BoxOptions", &C::BoxOptions);
  p.Object("BoxImage", &C::BoxImage);
  p.Object("BoxGrad", &C::BoxGrad);
  p.Object("CheckImage", &C::CheckImage);
}

namespace {

std::unique_ptr<TDIB> Picture(const char* resourceName) {
  auto dib = std::make_unique<TDIB>();
  LoadCheckPicture(resourceName, *dib);
  return dib;
}

}  // namespace

TVCheckBox::TVCheckBox(TComponent* owner)
    : TVPanel(owner),
      box_image_(new TVImage(this)),
      box_grad_(new TVGradient(this)),
      check_image_(new TVImage(this)),
      box_options_(new TVCheckOpt(this)),
      checker_(Picture("CB_Checker")),
      cross_win_(Picture("CB_CROSSWIN")),
      cross_hair_(Picture("CB_CrossHair")) {
  box_options_->SetDecorations(box_image_.get(), check_image_.get(), box_grad_.get());
}

// Members are destroyed in reverse order of declaration, so the options go before the images and
// the gradient they point to.
TVCheckBox::~TVCheckBox() = default;

// No VM_CHANGE is sent from here; the click handling sends it after calling this.
void TVCheckBox::SetChecked(bool value) {
  checked_ = value;
  Invalidate();
}

void TVCheckBox::SetBoxOptions(TVCheckOpt* value) {
  // Resetting the pointer to the object it already holds would free that object while it is still
  // in use.
  if (value == nullptr || value == box_options_.get()) return;
  value->SetCheckBox(this);
  value->SetDecorations(box_image_.get(), check_image_.get(), box_grad_.get());
  box_options_.reset(value);
}

TDirectDrawSurface* TVCheckBox::CheckSurface() const { return check_surf_ ? check_surf_->Surface() : nullptr; }

void TVCheckBox::RenderCheckSurface() {
  TDirectDrawSurface* surface = CheckSurface();
  if (surface == nullptr) return;
  // The mode-to-picture pairing is crossed: cmCrossWin shows the upright cross and
  // cmCrossHair the diagonal one.
  const TDIB* picture = nullptr;
  switch (box_options_->CheckMode()) {
    case cmChecker: picture = checker_.get(); break;
    case cmCrossWin: picture = cross_hair_.get(); break;
    case cmCrossHair: picture = cross_win_.get(); break;
    default: break;
  }
  // cmRect, cmCircle and cmImage have no picture here: PaintBox draws those marks without reading
  // this surface, so it only gets a size.
  if (picture == nullptr) {
    surface->SetSize(kCheckPictureSize, kCheckPictureSize);
  } else {
    // A direct-colour copy, so that the mark takes CheckColor exactly rather than the
    // nearest entry of the picture's palette.
    TDIB bitmap;
    bitmap.SetSize(picture->Width(), picture->Height(), 32);
    // The pixels and the fill colour below both pass through SwapRedBlue, so they share one
    // channel order.
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) bitmap.SetPixel(x, y, SwapRedBlue(picture->PixelColor(x, y)));
    // Only the connected black area under the mark's pixel takes the colour.
    if (bitmap.Pixel(kCheckMarkX, kCheckMarkY) == 0)
      bitmap.FloodFill(kCheckMarkX, kCheckMarkY, SwapRedBlue(ColorToRGB(box_options_->CheckColor())));
    surface->LoadFromDIB(bitmap);
  }
  surface->SetTransparentColor(surface->ColorMatch(clWhite));
}

void TVCheckBox::Paint() {
  if (!Visible() || Window() == nullptr) return;
  // A disabled check box paints like an enabled one.
  TVPanel::Paint();
  // Rendering is asked for again after the assignment, because until then CheckSurface returns
  // nullptr and RenderCheckSurface does nothing.
  if (!check_surf_) {
    check_surf_ = std::make_unique<TAutoSurf>(GetDXDraw(), [this] { RenderCheckSurface(); });
    RenderCheckSurface();
  }
  box_options_->PaintBox();
}

void TVCheckBox::UpdateGraphics() {
  TVPanel::UpdateGraphics();
  RenderCheckSurface();
}

void TVCheckBox::RenderCache() {
  TVGraphControl::RenderCache();
  TDirectDrawSurface* surface = CacheSurface();
  if (surface == nullptr) return;
  TSurfWriter& writer = SurfWriter();
  writer.Surface = surface;
  writer.Font.Assign(Font());
  if (MouseIn() && ChangeFontColor()) writer.Font.Color = AltFontColor();
  writer.Transparent = Transparent();
  // The caption area is in display coordinates, while the cache starts at the control's own
  // corner: with the control at x = 100, a caption starting at 141 lands at 41.
  const TRect area = RectRelativeTo(box_options_->GetCaptionRect(), GetScreenRect());
  writer.DrawTextIn(writer.TextLineRect(area), Caption(), AlignmentFormat(Alignment()), std::nullopt, false);
  // DirectDraw cannot blit a surface while its device context is held, so the canvas lets go of it
  // before the cache is drawn.
  surface->Canvas().Release();
  writer.Surface = nullptr;  // the cache may go before the writer's next user sets it
}

void TVCheckBox::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVPanel::HandleMessage(msg);
  if (msg.Code == VM_CLICK) {
    SetChecked(!checked_);
    SendMessage(VM_CHANGE);
  }
  if (IsKeyboardClick(*this, msg)) ClickByKey(*this);
}

}  // namespace tarvel
