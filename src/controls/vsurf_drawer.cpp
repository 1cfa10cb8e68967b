#include "controls/vsurf_drawer.h"

#include <cstring>

#include "controls/control_host.h"
#include "controls/vwin_control.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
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
  EnsureContent();
  if (OnDraw && always_redraw_ && !drawn_ahead_) OnDraw(this);
  drawn_ahead_ = false;
  const TRect screen = GetScreenRect();
  // The game's drawing may have replaced or dropped the content.
  if (content_ && content_->Surface() != nullptr) {
    content_->Surface()->SetTransparentColor(static_cast<uint32_t>(trans_color_));
    content_->DrawTo(s, screen.Left, screen.Top, transparent_);
    painted_revision_ = content_->Surface()->Revision();
  }
  DrawRectOutline(s, screen, frame_color_, frame_width_, true);
}

void TVSurfDrawer::EnsureContent() {
  if (!content_) {
    content_ = std::make_unique<TAutoSurf>(GetDXDraw(), [this] { UpdateGraphics(); });
    UpdateGraphics();
  } else if (content_->Surface() != nullptr &&
             (content_->Surface()->Width() != Width() || content_->Surface()->Height() != Height())) {
    // Resized while hidden (when it heard no VM_RESIZE): rebuild at the size it has now.
    UpdateGraphics();
  }
}

int TVSurfDrawer::BeforeFrame(uint32_t) {
  if (!Visible() || Window() == nullptr || GetSurface() == nullptr) return -1;
  if (!always_redraw_ || !OnDraw) {
    // The game may draw into the content at any time: what it drew shows at the next frame.
    const TDirectDrawSurface* surface = content_ ? content_->Surface() : nullptr;
    if (surface != nullptr && surface->Revision() != painted_revision_) Invalidate();
    return -1;
  }
  EnsureContent();
  reported_.clear();
  OnDraw(this);
  drawn_ahead_ = true;
  IControlHost* host = Host();
  if (host != nullptr && host->RepaintsAll()) {
    // Painted whatever it holds; the next comparison starts afresh.
    shown_.clear();
    shown_identity_ = 0;
  } else if (!TakeReport() && ContentChanged()) {
    Invalidate();
  }
  reported_.clear();
  // What the handler draws may change at any frame.
  return 0;
}

TRect TVSurfDrawer::OpaqueRect() const {
  const TDirectDrawSurface* surface = content_ ? content_->Surface() : nullptr;
  if (transparent_ || !Visible() || Window() == nullptr || surface == nullptr || surface->Width() != Width() ||
      surface->Height() != Height()) {
    return TRect{};
  }
  TRect r = GetScreenRect();
  if (!ClipRectTo(r, Window()->ClientScreenRect())) return TRect{};
  return r;
}

void TVSurfDrawer::ReportChangedParts(const std::vector<TRect>& parts, uint64_t revisionBefore) {
  reported_ = parts;
  reported_before_ = revisionBefore;
}

bool TVSurfDrawer::TakeReport() {
  const TDirectDrawSurface* surface = content_ ? content_->Surface() : nullptr;
  if (reported_.empty() || surface == nullptr || surface->IsEmpty() || surface->Identity() != shown_identity_ ||
      reported_before_ != shown_revision_) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(surface->BitCount() / 8);
  const size_t row = static_cast<size_t>(surface->Width()) * bytes;
  const size_t header = 3 * sizeof(int);
  if (shown_.size() != header + row * static_cast<size_t>(surface->Height())) return false;
  const TRect screen = GetScreenRect();
  IControlHost* host = Host();
  for (TRect r : reported_) {
    if (!ClipRectTo(r, TRect{0, 0, surface->Width(), surface->Height()})) continue;
    const size_t length = static_cast<size_t>(r.Right - r.Left) * bytes;
    for (int y = r.Top; y < r.Bottom; ++y) {
      std::memcpy(shown_.data() + header + row * static_cast<size_t>(y) + static_cast<size_t>(r.Left) * bytes,
                  static_cast<const uint8_t*>(surface->ScanLine(y)) + static_cast<size_t>(r.Left) * bytes, length);
    }
    if (host != nullptr) {
      host->Damage(TRect{screen.Left + r.Left, screen.Top + r.Top, screen.Left + r.Right, screen.Top + r.Bottom});
    }
  }
  shown_revision_ = surface->Revision();
  return true;
}

bool TVSurfDrawer::ContentChanged() {
  const TDirectDrawSurface* surface = content_ ? content_->Surface() : nullptr;
  if (surface == nullptr || surface->IsEmpty()) {
    const bool changed = !shown_.empty();
    shown_.clear();
    shown_identity_ = 0;
    return changed;
  }
  // Not written since the last comparison (a draw handler that found nothing to change).
  if (surface->Identity() == shown_identity_ && surface->Revision() == shown_revision_) return false;
  shown_identity_ = surface->Identity();
  shown_revision_ = surface->Revision();
  // The size and depth lead the kept copy, so a change of either counts.
  const size_t row = static_cast<size_t>(surface->Width()) * static_cast<size_t>(surface->BitCount() / 8);
  const size_t header = 3 * sizeof(int);
  const size_t total = header + row * static_cast<size_t>(surface->Height());
  const int head[3] = {surface->Width(), surface->Height(), surface->BitCount()};
  bool changed = shown_.size() != total || std::memcmp(shown_.data(), head, header) != 0;
  for (int y = 0; !changed && y < surface->Height(); ++y) {
    changed = std::memcmp(shown_.data() + header + row * static_cast<size_t>(y), surface->ScanLine(y), row) != 0;
  }
  if (!changed) return false;
  shown_.resize(total);
  std::memcpy(shown_.data(), head, header);
  for (int y = 0; y < surface->Height(); ++y) {
    std::memcpy(shown_.data() + header + row * static_cast<size_t>(y), surface->ScanLine(y), row);
  }
  return true;
}

void TVSurfDrawer::UpdateGraphics() {
  Invalidate();
  if (!content_ || content_->Surface() == nullptr) return;
  TDirectDrawSurface* surface = content_->Surface();
  surface->SetSize(Width(), Height());
  surface->Fill(0);
  if (OnDraw) OnDraw(this);
}

void TVSurfDrawer::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr || !Visible()) return;
  if (msg.Code == VM_MOUSEMOVE) {
    // A drawer's look is its content, which its frame checks: a pointer moving over it
    // changes nothing the toolkit draws, so it damages nothing.
    if (Accepts()) Host()->DoControlEvent(Window(), this, msg);
    return;
  }
  TVControl::HandleMessage(msg);
  if (msg.Code == VM_RESIZE) UpdateGraphics();
}

}  // namespace tarvel
