#include "controls/vform.h"

#include "draw/primitives.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVForm::DeclareProperties(TPropertyTable& table) {
  TPropertyBuilder<TVForm> p(table);
  p.Object("Tile", &TVForm::Tile);
  p.Object("TileGradient", &TVForm::TileGradient);
  p.Object("TileImage", &TVForm::TileImage);
}

TVForm::TVForm(TComponent* owner)
    : TVWinControl(owner), tile_(new TVTile(this)), tile_gradient_(new TVGradient(this)), tile_image_(new TVImage(this)) {
  tile_->SetGradientRef(tile_gradient_.get());
  tile_->SetImageRef(tile_image_.get());
}

TVForm::~TVForm() {
  // The strip and its decorations go first, then (in the base) the controls.
  tile_.reset();
  tile_gradient_.reset();
  tile_image_.reset();
}

void TVForm::SetTile(TVTile* value) {
  if (value != nullptr && value != tile_.get()) {
    value->SetOwnerControl(this);
    value->SetGradientRef(tile_gradient_.get());
    value->SetImageRef(tile_image_.get());
    tile_.reset(value);
  }
  UpdateGraphics();
}

void TVForm::SetTileGradient(TVGradient* value) {
  if (value != nullptr && value != tile_gradient_.get()) {
    value->SetOwnerControl(this);
    tile_->SetGradientRef(value);
    tile_gradient_.reset(value);
  }
  UpdateGraphics();
}

void TVForm::SetTileImage(TVImage* value) {
  if (value == nullptr || value == tile_image_.get()) return;
  value->SetOwnerControl(this);
  tile_->SetImageRef(value);
  tile_image_.reset(value);
}

void TVForm::Paint() {
  if (!Visible()) return;
  TVWinControl::Paint();
  TDirectDrawSurface* s = GetSurface();
  if (s == nullptr || Window() == nullptr) return;
  // The desktop's windows were painted in between: it asks again for its own parts.
  if (Window() == this && !BeginPaint(this)) return;
  // The strip comes after the controls and is clipped only to the window.
  SetSurfaceClip(s, GetScreenRect());
  tile_->Paint();
}

void TVForm::UpdateGraphics() {
  TVWinControl::UpdateGraphics();
  tile_gradient_->Rebuild();
  tile_->RebuildCaption();
}

void TVForm::GetClientRect(TRect& rect) const {
  TVWinControl::GetClientRect(rect);
  if (!tile_ || !tile_->Visible()) return;
  // The separator line is BorderWidth thick even without a border.
  const int32_t s = tile_->Width() + BorderWidth();
  switch (tile_->Align()) {
    case taTop: rect.Top += s; break;
    case taLeft: rect.Left += s; break;
    case taBottom: rect.Bottom -= s; break;
    case taRight: rect.Right -= s; break;
  }
}

void TVForm::RenderCache() {
  TVWinControl::RenderCache();
  // A window never shows its own cache; its font's change redraws the caption.
  if (CacheSurface() != nullptr) tile_->DrawCaption();
}

}  // namespace tarvel
