#include "controls/vsurf_drawer.h"

#include "controls/vwin_control.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVSurfDrawer::DeclareProperties(TPropertyTable& table) {
  using C = TVSurfDrawer;
  TPropertyBuilder<C> p(table);
  p.Bool("Transparent", &C::Transparent, &C::SetTransparent);
  p.Color("TransColor", &C::TransColor, &C::SetTransColor);
  p.Color("FrameColor", &C::FrameColor, &C::SetFrameColor);
  p.Int("FrameWidth", &C::FrameWidth, &C::SetFrameWidth);
  p.Bool("AlwaysRedraw", &C::AlwaysRedraw, &C::SetAlwaysRedraw);
}

TVSurfDrawer::TVSurfDrawer(TComponent* owner) : TVControl(owner) {}

TVSurfDrawer::~TVSurfDrawer() = default;

void TVSurfDrawer::SetContent(TAutoSurf* content) {
  if (content == content_.get()) return;
  content_.reset(content);
}

void TVSurfDrawer::Paint() {
  if (!Visible()) return;
  TDirectDrawSurface* s = GetSurface();
  if (s == nullptr || Window() == nullptr) return;  // not linked: no place on screen
  SetSurfaceClip(s, Window()->ClientScreenRect());
  if (!content_) {
    content_ = std::make_unique<TAutoSurf>(GetDXDraw(), [this] { UpdateGraphics(); });
    UpdateGraphics();
  } else if (content_->Surface() != nullptr &&
             (content_->Surface()->Width() != Width() || content_->Surface()->Height() != Height())) {
    // Resized while hidden (when it heard no VM_RESIZE): rebuild at the size it has now.
    UpdateGraphics();
  }
  if (OnDraw && always_redraw_) OnDraw(this);
  const TRect screen = GetScreenRect();
  // The game's drawing may have replaced or dropped the content.
  if (content_ && content_->Surface() != nullptr) {
    content_->Surface()->SetTransparentColor(static_cast<uint32_t>(trans_color_));
    content_->DrawTo(s, screen.Left, screen.Top, transparent_);
  }
  DrawRectOutline(s, screen, frame_color_, frame_width_, true);
}

void TVSurfDrawer::UpdateGraphics() {
  if (!content_ || content_->Surface() == nullptr) return;
  TDirectDrawSurface* surface = content_->Surface();
  surface->SetSize(Width(), Height());
  surface->Fill(0);
  if (OnDraw) OnDraw(this);
}

void TVSurfDrawer::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr || !Visible()) return;
  TVControl::HandleMessage(msg);
  if (msg.Code == VM_RESIZE) UpdateGraphics();
}

}  // namespace tarvel
