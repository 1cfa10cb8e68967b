#include "controller/frame_painter.h"

#include <utility>

#include "controls/vdesktop.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/surface_clip.h"

namespace tarvel {

namespace {

bool IsPainted(const TVControl* window) { return window->Visible() && window->Window() != nullptr; }

// The rectangle in which the window hides everything beneath it, or an empty one.
TRect OpaqueRect(const TVWinControl& window, const TRect& display) {
  if (!window.OpaqueClient()) return TRect{};
  // The background fills the client area cut to the window's own rectangle and the display.
  TRect r;
  if (!IntersectRects(window.ClientScreenRect(), window.GetScreenRect(), r)) return TRect{};
  if (!IntersectRects(r, display, r)) return TRect{};
  return r;
}

void KeepEarlier(int& due, int candidate) {
  if (candidate >= 0 && (due < 0 || candidate < due)) due = candidate;
}

}  // namespace

void TFramePainter::Damage(const TRect& rect) {
  if (!painting_) damage_.Add(rect);
}

void TFramePainter::DamageAll() {
  if (!painting_) damage_all_ = true;
}

void TFramePainter::AskControls(TVDesktop& desktop, uint32_t now) {
  next_due_ = -1;
  // Every shown window is asked, covered or not: what its controls do every frame (a drawer's
  // draw handler, an effect's step) goes on while nothing of them shows; only the paint is
  // left out. A wholly covered window is unseen meanwhile, so that what its controls change
  // damages nothing and costs no copy.
  auto ask = [&](TVWinControl& window) {
    unseen_ = PartsOf(&window) == nullptr ? &window : nullptr;
    TCtrlList* controls = window.Controls();
    // A draw handler may change the list: the index is checked on every step.
    for (int i = 0; controls != nullptr && i < controls->Count(); ++i) {
      TVControl* control = controls->Items(i);
      if (!control->Visible() || control->IsWinControl()) continue;
      KeepEarlier(next_due_, control->BeforeFrame(now));
    }
    unseen_ = nullptr;
  };
  ask(desktop);
  TWinList* windows = desktop.Controls() != nullptr ? static_cast<TWinList*>(desktop.Controls()) : nullptr;
  for (int i = 0; windows != nullptr && i < windows->Count(); ++i) {
    TVWinControl* window = windows->Items(i);
    if (window != nullptr && IsPainted(window)) ask(*window);
  }
}

const std::vector<TRect>* TFramePainter::PartsOf(const TVControl* window) const {
  for (size_t i = 0; i < parts_used_; ++i) {
    if (parts_[i].window == window) return &parts_[i].pieces;
  }
  return nullptr;
}

void TFramePainter::PlanWindows(TVDesktop& desktop) {
  parts_used_ = 0;
  order_.assign(1, &desktop);
  TCtrlList* list = desktop.Controls();
  for (int i = 0; list != nullptr && i < list->Count(); ++i) {
    TVControl* control = list->Items(i);
    if (control != nullptr && control->IsWinControl() && IsPainted(control)) order_.push_back(static_cast<TVWinControl*>(control));
  }
  // From the top down, each window keeps what the opaque windows above it leave uncovered.
  covers_.clear();
  const TRect display = desktop.ClientScreenRect();
  for (size_t i = order_.size(); i-- > 0;) {
    TVWinControl* window = order_[i];
    if (parts_used_ == parts_.size()) parts_.emplace_back();
    TWindowParts& parts = parts_[parts_used_];
    parts.window = window;
    parts.pieces.assign(1, window->GetScreenRect());
    for (const TRect& cover : covers_) {
      SubtractFromAll(parts.pieces, cover);
      if (parts.pieces.empty()) break;
    }
    if (!parts.pieces.empty()) ++parts_used_;
    const TRect cover = OpaqueRect(*window, display);
    if (!cover.IsEmpty()) covers_.push_back(cover);
  }
}

bool TFramePainter::Paint(TVDesktop& desktop, TDirectDrawSurface& surface, uint32_t now) {
  damage_.SetBounds(surface.ClientRect());
  repaints_all_ = full_repaint_ || damage_all_;
  if (repaints_all_) damage_.AddAll();
  damage_all_ = false;
  PlanWindows(desktop);
  // The controls' own changes come before the plan is cut to the damage.
  AskControls(desktop, now);
  repaints_all_ = false;
  if (damage_.IsEmpty()) return false;
  // Each window keeps the damaged part of its pieces; one with none is left out.
  size_t kept = 0;
  std::vector<TRect> damaged;
  for (size_t i = 0; i < parts_used_; ++i) {
    damaged.clear();
    for (const TRect& piece : parts_[i].pieces) {
      for (const TRect& d : damage_.Rects()) {
        TRect r;
        if (IntersectRects(piece, d, r)) damaged.push_back(r);
      }
    }
    if (damaged.empty()) continue;
    parts_[i].pieces.swap(damaged);
    if (kept != i) std::swap(parts_[kept], parts_[i]);
    ++kept;
  }
  parts_used_ = kept;
  painting_ = true;
  surface_ = &surface;
  desktop.Paint();
  surface.ClearPaintLimit();
  surface.ClearClipper();
  surface_ = nullptr;
  painting_ = false;
  painted_ = damage_.Rects();
  damage_.Clear();
  return true;
}

bool TFramePainter::BeginWindowPaint(const TVControl* window) {
  if (!painting_ || surface_ == nullptr) return true;  // a paint outside a frame paints all
  const std::vector<TRect>* parts = PartsOf(window);
  if (parts == nullptr) return false;
  // The desktop's controls are the windows, already cut away by the plan.
  const auto* form = window->IsWinControl() ? static_cast<const TVWinControl*>(window) : nullptr;
  TCtrlList* controls = form != nullptr && form != form->Window() ? form->Controls() : nullptr;
  own_ = *parts;
  for (int i = 0; controls != nullptr && i < controls->Count() && !own_.empty(); ++i) {
    SubtractFromAll(own_, controls->Items(i)->OpaqueRect());
  }
  // Empty when nothing of the window's own look shows: an empty limit paints nothing, and the
  // window is still painted for its controls.
  surface_->SetPaintLimit(own_);
  return true;
}

bool TFramePainter::PaintReaches(const TVControl* control) const {
  TRect extent;
  if (!painting_ || !control->PaintExtent(extent)) return true;
  const std::vector<TRect>* parts = PartsOf(control->Window());
  if (parts == nullptr) return true;  // not a window of this frame's plan: painted as asked
  TRect overlap;
  for (const TRect& part : *parts) {
    if (IntersectRects(extent, part, overlap)) return true;
  }
  return false;
}

void TFramePainter::BeginControlsPaint(const TVControl* window) {
  if (!painting_ || surface_ == nullptr) return;
  if (const std::vector<TRect>* parts = PartsOf(window)) surface_->SetPaintLimit(*parts);
}

}  // namespace tarvel
