/*
 * Draws a control's frame and background straight onto the display surface and keeps a separate
 * cache surface for what descendants draw. The first Paint creates the cache; after that
 * ResizeCache fits it to the whole control and goes on to RenderCache, which wipes it. Both are
 * virtual, so a descendant's drawing runs whenever the cache is resized or restored. Paint,
 * FrameWithinBounds and GetClientRect each derive the frame from the same border and bevel fields,
 * so a change to the frame in one must be carried into the others.
 */
#include "controls/vgraph_control.h"

#include <algorithm>

#include "controls/control_host.h"
#include "controls/vwin_control.h"
#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "draw/primitives.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVGraphControl::DeclareProperties(TPropertyTable& table) {
  using C = TVGraphControl;
  TPropertyBuilder<C> p(table);
  p.Bool("Sizeable", &C::Sizeable, &C::SetSizeable);
  p.Color("Color", &C::Color, &C::SetColor);
  p.Enum("Border", {"bsNone", "bsSingle"}, &C::Border, &C::SetBorder);
  p.Color("BorderColor", &C::BorderColor, &C::SetBorderColor);
  p.Int("BorderWidth", &C::BorderWidth, &C::SetBorderWidth);
  p.Enum("BevelInner", kBevelCutNames, &C::BevelInner, &C::SetBevelInner);
  p.Enum("BevelOuter", kBevelCutNames, &C::BevelOuter, &C::SetBevelOuter);
  p.Int("BevelWidth", &C::BevelWidth, &C::SetBevelWidth);
  p.Color("BevelInnerColor", &C::BevelInnerColor, &C::SetBevelInnerColor);
  p.Color("BevelOuterColor", &C::BevelOuterColor, &C::SetBevelOuterColor);
  p.Enum("BackGround", kBkgTypeNames, &C::BackGround, &C::SetBackGround);
  p.Object("Gradient", &C::Gradient);
  p.Object("BkgImage", &C::BkgImage);
  p.Object("Font", &C::Font);
  p.Bool("ChangeFontColor", &C::ChangeFontColor, &C::SetChangeFontColor);
  p.Color("AltFontColor", &C::AltFontColor, &C::SetAltFontColor);
}

TVGraphControl::TVGraphControl(TComponent* owner)
    : TVControl(owner),
      gradient_(new TVGradient(this)),
      bkg_image_(new TVImage(this)),
      font_(std::make_unique<TFont>()) {
  font_->Name = "Arial";
  font_->SetSize(12);
  font_->Style = fsBold;
  font_->Color = clYellow;
}

TVGraphControl::~TVGraphControl() = default;

void TVGraphControl::SetColor(TColor value) {
  color_ = value;
  Invalidate();
}
void TVGraphControl::SetBorder(TBorderStyle value) {
  border_ = value;
  Invalidate();
}
void TVGraphControl::SetBorderColor(TColor value) {
  border_color_ = value;
  Invalidate();
}
void TVGraphControl::SetBevelInnerColor(TColor value) {
  bevel_inner_color_ = value;
  Invalidate();
}
void TVGraphControl::SetBevelOuterColor(TColor value) {
  bevel_outer_color_ = value;
  Invalidate();
}
void TVGraphControl::SetBevelInner(TBevelCut value) {
  bevel_inner_ = value;
  Invalidate();
}
void TVGraphControl::SetBevelOuter(TBevelCut value) {
  bevel_outer_ = value;
  Invalidate();
}
void TVGraphControl::SetBorderWidth(int32_t value) {
  border_width_ = value;
  Invalidate();
}
void TVGraphControl::SetBevelWidth(int32_t value) {
  bevel_width_ = value;
  Invalidate();
}

void TVGraphControl::SetBackGround(TBkgType value) {
  background_ = value;
  UpdateGraphics();
}

// The owner is set before the object is taken over, because a gradient finds its display and
// requests repaints through its owner. Passing the gradient already held must not reach reset,
// which would free the object still in use; it just refreshes the graphics.
void TVGraphControl::SetGradient(TVGradient* value) {
  if (value != nullptr && value != gradient_.get()) {
    value->SetOwnerControl(this);
    gradient_.reset(value);
  }
  UpdateGraphics();
}

void TVGraphControl::SetBkgImage(TVImage* value) {
  if (value != nullptr && value != bkg_image_.get()) {
    value->SetOwnerControl(this);
    bkg_image_.reset(value);
  }
  UpdateGraphics();
}

// The font object itself is never swapped, so pointers from Font() stay valid. A null or the
// control's own font skips the copy but still redraws the cache, which lets a caller edit Font()
// in place and pass it back.
void TVGraphControl::SetFont(const TFont* value) {
  if (value != nullptr && value != font_.get()) font_->Assign(value);
  RenderCache();
}

TDirectDrawSurface* TVGraphControl::CacheSurface() const { return cache_ ? cache_->Surface() : nullptr; }

// Until the first Paint there is no surface, and this returns without reaching RenderCache;
// EnsureCache calls it again once the holder exists.
void TVGraphControl::ResizeCache() {
  TDirectDrawSurface* surface = CacheSurface();
  if (surface == nullptr) return;
  surface->SetSize(Width(), Height());
  RenderCache();
}

// Overrides call this first and then draw on the wiped surface. The repaint is requested before
// the surface test, so a change made while there is no cache still shows.
void TVGraphControl::RenderCache() {
  // Every change of what the cache shows comes through here.
  Invalidate();
  TDirectDrawSurface* surface = CacheSurface();
  if (surface == nullptr) return;
  surface->Fill(1);
  surface->SetTransparentColor(1);
}

bool TVGraphControl::IsOnFrame(TPoint point) const {
  return PtInRect(GetScreenRect(), point) && !PtInRect(ClientScreenRect(), point);
}

// Light falls from the top left: a lowered bevel is dark there, a raised one at the bottom right.
// Every kind other than bvLowered comes out raised, so callers test for bvNone beforehand, as
// Paint does.
void TVGraphControl::BevelColors(TBevelCut cut, TColor base, TColor& topLeft, TColor& bottomRight) {
  if (cut == bvLowered) {
    topLeft = DarkenColor(base, 40);
    bottomRight = base;
  } else {
    topLeft = base;
    bottomRight = DarkenColor(base, 40);
  }
}

TRect TVGraphControl::WindowClientScreenRect() const {
  if (Window() != nullptr) return Window()->ClientScreenRect();
  TDirectDrawSurface* surface = GetSurface();
  return surface != nullptr ? surface->ClientRect() : TRect{};
}

void TVGraphControl::EnsureCache() {
  if (cache_) return;
  cache_ = std::make_unique<TAutoSurf>(GetDXDraw(), [this] { ResizeCache(); });
  // Called directly to give the new surface its size and first contents without waiting for a
  // restore.
  ResizeCache();
}

void TVGraphControl::Paint() {
  TDirectDrawSurface* s = GetSurface();
  // A control that no window holds yet (a layout that failed half-way) has no place on screen.
  if (!Visible() || s == nullptr || Window() == nullptr) return;
  TRect r = GetScreenRect();
  const TRect c = ClientScreenRect();
  EnsureCache();
  const TRect windowClient = WindowClientScreenRect();
  // The frame is cut to the window's client area alone, since it lies outside the control's own
  // client area.
  SetSurfaceClip(s, windowClient);
  TColor topLeft, bottomRight;
  // The same r passes through all three rings, so the order outer bevel, border, inner bevel
  // decides how they nest.
  if (bevel_outer_ != bvNone) {
    BevelColors(bevel_outer_, bevel_outer_color_, topLeft, bottomRight);
    DrawBevel(s, r, topLeft, bottomRight, bevel_width_, true);
  }
  if (border_ != bsNone) DrawBevel(s, r, border_color_, border_color_, border_width_, true);
  if (bevel_inner_ != bvNone) {
    BevelColors(bevel_inner_, bevel_inner_color_, topLeft, bottomRight);
    DrawBevel(s, r, topLeft, bottomRight, bevel_width_, true);
  }
  // The background needs the tighter clip: an unstretched picture larger than the client area
  // would otherwise run over the frame just drawn.
  TRect clip = c;
  ClipRectTo(clip, windowClient);  // an empty result clips everything away
  SetSurfaceClip(s, clip);
  switch (background_) {
    case bkColor: DrawFilledRect(s, c, color_, true); break;
    case bkGradient: gradient_->Draw(c); break;
    case bkImage: bkg_image_->Draw(c); break;
    case bkNone: break;
  }
}

// With the default widths an outer bevel of 3 and a border of 3 make a frame of 6, so the shorter
// side needs at least 12: 12 by 40 passes, 11 by 40 fails. A negative width matters only if its
// ring is drawn. The sums are 64-bit so that huge widths or bounds cannot overflow.
bool TVGraphControl::FrameWithinBounds() const {
  const int bevels = (bevel_outer_ != bvNone ? 1 : 0) + (bevel_inner_ != bvNone ? 1 : 0);
  const bool border = border_ != bsNone;
  if ((bevels > 0 && bevel_width_ < 0) || (border && border_width_ < 0)) return false;
  const int64_t frame = int64_t{bevels} * bevel_width_ + (border ? int64_t{border_width_} : 0);
  const TRect bounds = GetBoundsRect();
  return 2 * frame <= std::min<int64_t>(int64_t{bounds.Right} - bounds.Left, int64_t{bounds.Bottom} - bounds.Top);
}

// A gradient falls under default together with bkNone, so it is reported as not opaque.
bool TVGraphControl::OpaqueClient() const {
  switch (background_) {
    case bkColor: return true;
    case bkImage: return bkg_image_->CoversOpaque(ClientScreenRect());
    default: return false;
  }
}

// An empty rectangle means that no covering is promised. The frame is left out even when the
// background is opaque.
TRect TVGraphControl::OpaqueRect() const {
  if (!Visible() || Window() == nullptr || !OpaqueClient()) return TRect{};
  // The background is painted into the client area cut to the window's.
  TRect r = ClientScreenRect();
  if (!ClipRectTo(r, WindowClientScreenRect())) return TRect{};
  return r;
}

// Invalidate comes first because the other two return early while their surfaces are missing. The
// gradient is rebuilt at its old size here; its next Draw notices a changed client area.
void TVGraphControl::UpdateGraphics() {
  Invalidate();
  gradient_->Rebuild();
  ResizeCache();
}

// Counts exactly the rings Paint draws. Bounds of 100 by 50 with the default frame of 6 leave 88
// by 38. Nothing stops the rectangle from turning inside out in small bounds; FrameWithinBounds is
// the test for that.
void TVGraphControl::GetClientRect(TRect& rect) const {
  int32_t d = 0;
  if (border_ != bsNone) d += border_width_;
  if (bevel_outer_ != bvNone) d += bevel_width_;
  if (bevel_inner_ != bvNone) d += bevel_width_;
  rect = GetBoundsRect();
  InflateRect(rect, -d, -d);
}

// Bounds are relative to the window's client area, so its top-left is added. Without a window the
// rectangle stays unshifted.
void TVGraphControl::GetClientScreenRect(TRect& rect) const {
  rect = ClientRect();
  if (Window() != nullptr) {
    const TRect windowClient = Window()->ClientRect();
    OffsetRect(rect, windowClient.Left, windowClient.Top);
  }
}

// The cache spans the whole control, frame included, so its origin is the control's corner: with
// the default frame the client area starts at 6, 6.
void TVGraphControl::GetCacheClientRect(TRect& rect) const {
  rect = ClientScreenRect();
  const TRect screen = GetScreenRect();
  OffsetRect(rect, -screen.Left, -screen.Top);
}

// The base class sees each message first, even one that is then ignored here for lack of a host or
// window or because the control is disabled. Mouse enter and leave redraw the cache so that an
// override can draw it differently under the mouse.
void TVGraphControl::HandleMessage(TVMSG msg) {
  TVControl::HandleMessage(msg);
  if (Host() == nullptr || Window() == nullptr || !Enabled()) return;
  switch (msg.Code) {
    case VM_RESIZE: UpdateGraphics(); break;
    case VM_MOUSEENTER:
    case VM_MOUSELEAVE: RenderCache(); break;
    default: break;
  }
}

}  // namespace tarvel
