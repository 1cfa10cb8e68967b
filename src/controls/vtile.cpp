/*
 * Draws a band along one side of a form: background, separator line and caption. The caption is
 * drawn into an off-screen cache at the strip's own origin, and Paint copies that over the
 * background instead of drawing the text each time. Paint makes the cache on its first run; until
 * then a changed property is only stored and reported through Changed. Later, the setters that
 * affect size or text go through RebuildCaption, which resizes and redraws the cache.
 */
#include "controls/vtile.h"

#include "controls/vform.h"
#include "draw/autosurf.h"
#include "draw/primitives.h"
#include "draw/surfwriter.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVTile::DeclareProperties(TPropertyTable& table) {
  TPropertyBuilder<TVTile> p(table);
  p.Bool("Visible", &TVTile::Visible, &TVTile::SetVisible);
  p.Int("Width", &TVTile::Width, &TVTile::SetWidth);
  p.Color("Color", &TVTile::Color, &TVTile::SetColor);
  p.Enum("Bkg", kBkgTypeNames, &TVTile::Bkg, &TVTile::SetBkg);
  p.Str("Caption", &TVTile::Caption, &TVTile::SetCaption);
  p.Enum("Alignment", kAlignmentNames, &TVTile::Alignment, &TVTile::SetAlignment);
  p.Enum("Align", {"taTop", "taLeft", "taBottom", "taRight"}, &TVTile::Align, &TVTile::SetAlign);
  p.Bool("Rotate", &TVTile::Rotate, &TVTile::SetRotate);
  p.Bool("Movable", &TVTile::Movable, &TVTile::SetMovable);
}

TVTile::TVTile(TVForm* window) : TVGraphObj(window) {}

TVTile::~TVTile() = default;

TVForm* TVTile::Form() const { return dynamic_cast<TVForm*>(OwnerControl()); }

void TVTile::SetWidth(int32_t value) {
  width_ = value;
  RebuildCaption();
}

void TVTile::SetCaption(const std::string& value) {
  caption_ = value;
  RebuildCaption();
}

void TVTile::SetAlignment(TAlignment value) {
  alignment_ = value;
  RebuildCaption();
}

void TVTile::SetAlign(TTileAlign value) {
  align_ = value;
  RebuildCaption();
}

void TVTile::SetRotate(bool value) {
  rotate_ = value;
  RebuildCaption();
}

TRect TVTile::TileRect() const {
  TVForm* window = Form();
  if (!visible_ || window == nullptr) return TRect{};
  // The bounds inside the frame: the window's client area as if the strip were hidden.
  TRect w;
  // The qualified name forces the TVGraphControl version, whatever the form overrides. With that
  // area at {0, 0, 200, 100} and a width of 25, taBottom gives {0, 75, 200, 100}.
  window->TVGraphControl::GetClientRect(w);
  switch (align_) {
    case taTop: return TRect{w.Left, w.Top, w.Right, w.Top + width_};
    case taLeft: return TRect{w.Left, w.Top, w.Left + width_, w.Bottom};
    case taBottom: return TRect{w.Left, w.Bottom - width_, w.Right, w.Bottom};
    case taRight: return TRect{w.Right - width_, w.Top, w.Right, w.Bottom};
  }
  return TRect{};
}

TRect TVTile::TileScreenRect() const {
  TRect r = TileRect();
  TVForm* window = Form();
  if (window != nullptr && window->Window() != nullptr) OffsetRect(r, window->Window()->Left(), window->Window()->Top());
  return r;
}

void TVTile::Paint() {
  TVForm* window = Form();
  if (!visible_ || window == nullptr) return;
  TDirectDrawSurface* s = window->GetSurface();
  const TRect t = TileScreenRect();
  if (!cache_) {
    cache_ = std::make_unique<TAutoSurf>(window->GetDXDraw(), [this] { RebuildCaption(); });
    // On a running display the constructor has already called the handler, but cache_ was still
    // null then and RebuildCaption stopped after Changed. Without this call the new cache would
    // have no caption.
    RebuildCaption();
  }
  switch (bkg_) {
    case bkColor: DrawFilledRect(s, t, color_, true); break;
    case bkGradient:
      if (gradient_ != nullptr) gradient_->Draw(t);
      break;
    case bkImage:
      if (image_ != nullptr) image_->Draw(t);
      break;
    case bkNone: break;
  }
  // The line takes the colour of the innermost frame part the window has, or the strip's own
  // colour when it has none.
  TColor separator = color_;
  if (window->BevelInner() != bvNone) separator = window->BevelInnerColor();
  else if (window->Border() != bsNone) separator = window->BorderColor();
  else if (window->BevelOuter() != bvNone) separator = window->BevelOuterColor();
  const int bw = window->BorderWidth();
  // The line lies outside the strip, on the client side. With a bw of 2, a taTop strip ending at
  // 25 has it start at 25, a taBottom strip beginning at 75 at 73.
  switch (align_) {
    case taTop: DrawHLine(s, t.Left, t.Right, t.Bottom, separator, bw, true); break;
    case taLeft: DrawVLine(s, t.Right, t.Top, t.Bottom, separator, bw, true); break;
    case taBottom: DrawHLine(s, t.Left, t.Right, t.Top - bw, separator, bw, true); break;
    case taRight: DrawVLine(s, t.Left - bw, t.Top, t.Bottom, separator, bw, true); break;
  }
  cache_->DrawTo(s, t.Left, t.Top, true);
}

void TVTile::RebuildCaption() {
  // Comes before the early return, so a change is reported even while there is no cache to redraw.
  Changed();
  if (!cache_ || cache_->Surface() == nullptr) return;
  const TRect r = TileRect();
  cache_->Surface()->SetSize(r.Width(), r.Height());
  DrawCaption();
}

void TVTile::DrawCaption() {
  TVForm* window = Form();
  if (!cache_ || cache_->Surface() == nullptr || window == nullptr) return;
  TDirectDrawSurface* surface = cache_->Surface();
  surface->Fill(0);
  surface->SetTransparentColor(0);  // black is the caption cache's colour key
  const TRect l{0, 0, surface->Width(), surface->Height()};
  TSurfWriter& writer = SurfWriter();
  writer.Surface = surface;
  writer.Font.Assign(window->Font());
  writer.Transparent = true;
  if (l.Right > 5) {
    const unsigned format = AlignmentFormat(alignment_);
    if (align_ == taTop || align_ == taBottom) {
      writer.DrawTextIn(writer.TextLineRect(l), caption_, format, std::nullopt, false);
    } else if (!rotate_) {
      writer.DrawTextColumn(TRect{4, 4, l.Right - 4, l.Bottom - 4}, caption_, format, std::nullopt, false);
    } else {
      // Top exceeds Bottom here: a 25 by 100 strip passes {0, 96, 21, 4}.
      writer.DrawTextRotated(TRect{0, l.Bottom - 4, l.Right - 4, 4}, caption_, alignment_, std::nullopt, false);
    }
  }
  surface->Canvas().Release();
  // The writer outlives this call, while the cache frees its surface when the display is
  // finalised, so no pointer to it may stay behind.
  writer.Surface = nullptr;
}

// The gradient and image pointers and the cache stay this strip's own. Fields are copied directly,
// so the caption is rebuilt once and not for each property.
void TVTile::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TVTile*>(source)) {
    visible_ = other->visible_;
    width_ = other->width_;
    color_ = other->color_;
    bkg_ = other->bkg_;
    caption_ = other->caption_;
    alignment_ = other->alignment_;
    align_ = other->align_;
    rotate_ = other->rotate_;
    movable_ = other->movable_;
    RebuildCaption();
    return;
  }
  TVGraphObj::Assign(source);
}

}  // namespace tarvel
