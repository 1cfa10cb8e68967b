/*
 * Blends two colours strip by strip into an off-screen surface, then copies that surface to the
 * display. Draw creates the cache on first use and stores the wanted size before it calls Rebuild,
 * which works from the stored size and not from a rectangle of its own. The same Rebuild is handed
 * to the cache as its callback, so it has to manage without arguments.
 */
#include "controls/vgradient.h"

#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "platform/gfx/canvas.h"
#include "platform/registry/properties.h"
#include "platform/system/display.h"

namespace tarvel {

void TVGradient::DeclareProperties(TPropertyTable& table) {
  TPropertyBuilder<TVGradient> p(table);
  p.Enum("GradType", {"grHorizontal", "grVertical"}, &TVGradient::GradType, &TVGradient::SetGradType);
  p.Color("StartColor", &TVGradient::StartColor, &TVGradient::SetStartColor);
  p.Color("EndColor", &TVGradient::EndColor, &TVGradient::SetEndColor);
}

TVGradient::TVGradient(TVControl* owner) : TVGraphObj(owner) {}

TVGradient::~TVGradient() = default;

void TVGradient::Draw(const TRect& rect) {
  if (!cache_) cache_ = std::make_unique<TAutoSurf>(GetDXDraw(), [this] { Rebuild(); });
  TDirectDrawSurface* surface = cache_->Surface();
  if (surface == nullptr) return;
  // The surface's real size is compared, not cache_size_, so a surface that has lost its size is
  // rebuilt as well.
  if (surface->Width() != rect.Width() || surface->Height() != rect.Height()) {
    cache_size_ = rect;
    Rebuild();
  }
  TCustomDXDraw* display = GetDXDraw();
  if (display != nullptr) cache_->DrawTo(display->Surface(), rect.Left, rect.Top, false);
}

void TVGradient::Rebuild() {
  // Owners call this from UpdateGraphics even before the first Draw, when there is no cache yet.
  if (!cache_ || cache_->Surface() == nullptr) return;
  TDirectDrawSurface* surface = cache_->Surface();
  const int w = cache_size_.Width();
  const int h = cache_size_.Height();
  surface->SetSize(w, h);
  if (surface->IsEmpty()) return;
  surface->Fill(0);
  uint8_t rs, gs, bs, re, ge, be;
  SplitColor(ColorToRGB(start_color_), rs, gs, bs);
  SplitColor(ColorToRGB(end_color_), re, ge, be);
  const bool vertical = grad_type_ == grVertical;
  const int steps = vertical ? h : w;
  if (steps <= 0) return;
  TCanvas& canvas = surface->Canvas();
  canvas.Brush().Style = TBrushStyle::bsSolid;
  for (int i = 0; i < steps; ++i) {
    // Truncating division: the last step stays one short of the end colour.
    auto channel = [&](int s, int e) { return static_cast<uint8_t>(s + i * (e - s) / steps); };
    // A channel going from 0 to 255 in 10 steps gets 0, 25, 51 and so on up to 229.
    canvas.Brush().Color = RGB(channel(rs, re), channel(gs, ge), channel(bs, be));
    canvas.FillRect(vertical ? TRect{0, i, w, i + 1} : TRect{i, 0, i + 1, h});
  }
  canvas.Release();
}

// Copies the look but neither the cache nor its size, and calls neither Changed nor Rebuild: an
// existing cache keeps the old colours until it is rebuilt.
void TVGradient::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TVGradient*>(source)) {
    grad_type_ = other->grad_type_;
    start_color_ = other->start_color_;
    end_color_ = other->end_color_;
    return;
  }
  TVGraphObj::Assign(source);
}

}  // namespace tarvel
