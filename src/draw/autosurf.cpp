/*
 * Ties one off-screen surface to the life of a display. The constructor registers DXDrawNotify,
 * and from then on the display's notifications create, free and re-key the surface. Surface is
 * therefore null between those states, and DrawTo then copies nothing.
 */
#include "draw/autosurf.h"

#include <utility>

namespace tarvel {

TAutoSurf::TAutoSurf(TCustomDXDraw* dxDraw, TRestoreEvent onRestore)
    : OnRestore(std::move(onRestore)), dx_draw_(dxDraw) {
  if (dx_draw_ != nullptr) dx_draw_->RegisterNotifyEvent(DXDrawNotifyEvent(this, &TAutoSurf::DXDrawNotify));
}

TAutoSurf::~TAutoSurf() {
  // Removing the handler tells it 5 and 4 on an initialised display, which frees the surface.
  if (dx_draw_ != nullptr) dx_draw_->UnRegisterNotifyEvent(DXDrawNotifyEvent(this, &TAutoSurf::DXDrawNotify));
  // Needed when the display went first: dnDestroying only clears the pointer, so the surface is
  // still held here.
  surface_.reset();
}

void TAutoSurf::DXDrawNotify(TCustomDXDraw* sender, TDXDrawNotifyType kind) {
  if (dx_draw_ == nullptr) return;
  switch (kind) {
    case dnDestroying:
      // The display is going away and forgets its handlers itself.
      dx_draw_ = nullptr;
      break;
    case dnInitialized:
      surface_ = std::make_unique<TDirectDrawSurface>(sender != nullptr ? sender->DDraw() : dx_draw_->DDraw());
      break;
    case dnFinalized:
      surface_.reset();
      break;
    case dnSurfacesRestored:
      // Set before OnRestore, so a key the handler chooses while redrawing is the one that stays.
      if (surface_ != nullptr) surface_->SetTransparentColor(surface_->GetPixel(0, 0));
      if (OnRestore) OnRestore();
      break;
    default:
      break;
  }
}

void TAutoSurf::DrawTo(TDirectDrawSurface* dest, int x, int y, bool transparent) const {
  if (dx_draw_ == nullptr || surface_ == nullptr || dest == nullptr) return;
  dest->Draw(x, y, surface_->ClientRect(), surface_.get(), transparent);
}

}  // namespace tarvel
