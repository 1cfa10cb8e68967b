/*
 * Draws a captioned panel in two stages: RenderCache composes the looks in the cache surface, and
 * Paint runs the base's painting and then copies that surface to the control's place on screen. A
 * property setter stores its value and renders again, so the next paint shows the change without
 * drawing any text.
 */
#include "controls/vpanel.h"

#include "draw/autosurf.h"
#include "draw/surfwriter.h"
#include "platform/registry/properties.h"

namespace tarvel {

void TVPanel::DeclareProperties(TPropertyTable& table) {
  TPropertyBuilder<TVPanel> p(table);
  p.Str("Caption", &TVPanel::Caption, &TVPanel::SetCaption);
  p.Enum("Alignment", kAlignmentNames, &TVPanel::Alignment, &TVPanel::SetAlignment);
  p.Bool("Transparent", &TVPanel::Transparent, &TVPanel::SetTransparent);
}

TVPanel::TVPanel(TComponent* owner) : TVGraphControl(owner) { SetAltFontColor(clWhite); }

void TVPanel::SetCaption(const std::string& value) {
  caption_ = value;
  RenderCache();
}

void TVPanel::SetAlignment(TAlignment value) {
  alignment_ = value;
  RenderCache();
}

void TVPanel::SetTransparent(bool value) {
  transparent_ = value;
  RenderCache();
}

void TVPanel::Paint() {
  if (!Visible() || Window() == nullptr) return;
  TVGraphControl::Paint();
  // The cache has the control's size; the clip the paint left is the client area.
  if (Cache() != nullptr) {
    const TRect screen = GetScreenRect();
    Cache()->DrawTo(GetSurface(), screen.Left, screen.Top, true);
  }
}

bool TVPanel::PaintExtent(TRect& extent) const {
  // On false the extent is left as it came, so a caller must test the result before reading it.
  if (!FrameWithinBounds()) return false;
  extent = GetScreenRect();
  return true;
}

void TVPanel::RenderCache() {
  // The base goes first so that the caption lands on top of what it rendered.
  TVGraphControl::RenderCache();
  TDirectDrawSurface* surface = CacheSurface();
  if (surface == nullptr) return;
  TSurfWriter& writer = SurfWriter();
  writer.Surface = surface;
  // The writer is shared, so its font is assigned afresh on each render; the hover colour below
  // then changes the writer's font and leaves the control's own alone.
  writer.Font.Assign(Font());
  if (MouseIn() && ChangeFontColor()) writer.Font.Color = AltFontColor();
  writer.Transparent = transparent_;
  const TRect r = CacheClientRect();
  writer.DrawTextIn(writer.TextLineRect(r), caption_, AlignmentFormat(alignment_), r, false);
  surface->Canvas().Release();
  writer.Surface = nullptr;  // the cache may go before the writer's next user sets it
}

void TVPanel::ResizeCache() { TVGraphControl::ResizeCache(); }

void TVPanel::HandleMessage(TVMSG msg) {
  if (Host() == nullptr || Window() == nullptr) return;
  TVGraphControl::HandleMessage(msg);
}

}  // namespace tarvel
