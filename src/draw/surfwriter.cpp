/*
 * Measures and draws text through a surface's canvas, using the writer's own Font and Transparent
 * settings. The short overloads pass Surface on to the ones that take a surface. Each drawing call
 * runs the same sequence: Prepare loads mode and font, ApplyClip sets an optional clip, the text
 * goes out, and Finish releases the canvas if asked. Measuring instead restores the held or
 * released state it met, so it can be used between drawing calls that keep the canvas.
 */
#include "draw/surfwriter.h"

#include <algorithm>
#include <cstdint>

namespace tarvel {

namespace {

// A coordinate worked out in 64 bits, held to the range of a rectangle's edges.
int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void TSurfWriter::Prepare(TCanvas& canvas) {
  if (Transparent) canvas.SetBkMode(TRANSPARENT);
  canvas.Font().Assign(&Font);
}

void TSurfWriter::ApplyClip(TCanvas& canvas, const std::optional<TRect>& clipRect) {
  if (clipRect) canvas.SetClipRect(*clipRect);
}

void TSurfWriter::Finish(TCanvas& canvas, bool release) {
  if (release) canvas.Release();
}

int TSurfWriter::TextHeight() { return TextHeight(Surface); }

// Assigns Font again before measuring, which would replace a turned font on the canvas; callers
// therefore measure before they turn it.
int TSurfWriter::MeasureHeight(TCanvas& canvas) {
  canvas.Font().Assign(&Font);
  return canvas.TextHeight("W");
}

int TSurfWriter::TextHeight(TDirectDrawSurface* surface) {
  if (surface == nullptr) return 0;
  TCanvas& canvas = surface->Canvas();
  // Read before measuring, because using the canvas may take it. Releasing a canvas the caller
  // already held would also drop the clip region set by an earlier drawing call.
  const bool held = canvas.Held();
  const int h = MeasureHeight(canvas);
  // Measuring alone does not keep the canvas.
  if (!held) canvas.Release();
  return h;
}

int TSurfWriter::TextWidth(const std::string& s) { return TextWidth(Surface, s); }

int TSurfWriter::TextWidth(TDirectDrawSurface* surface, const std::string& s) {
  if (surface == nullptr) return 0;
  TCanvas& canvas = surface->Canvas();
  const bool held = canvas.Held();
  canvas.Font().Assign(&Font);
  const int w = canvas.TextWidth(s);
  if (!held) canvas.Release();
  return w;
}

TRect TSurfWriter::TextLineRect(const TRect& r) { return TextLineRect(Surface, r); }

TRect TSurfWriter::TextLineRect(TDirectDrawSurface* surface, const TRect& r) {
  const int h = TextHeight(surface);
  const int i = TextWidth(surface, "I");
  // Integer division truncating towards zero, as the layout's arithmetic has it.
  const int64_t t = (int64_t{r.Top} + r.Bottom - h) / 2;
  // For r = (10, 20, 110, 60), a height of 14 and an "I" 4 wide, t is (20 + 60 - 14) / 2 = 33 and
  // the result is (14, 33, 106, 47). Text taller than r gives a line that sticks out above and
  // below it.
  return TRect{Narrow(int64_t{r.Left} + i), Narrow(t), Narrow(int64_t{r.Right} - i), Narrow(t + h)};
}

void TSurfWriter::DrawTextIn(const TRect& r, const std::string& s, unsigned format,
                             const std::optional<TRect>& clipRect, bool release) {
  DrawTextIn(Surface, r, s, format, clipRect, release);
}

void TSurfWriter::DrawTextIn(TDirectDrawSurface* surface, const TRect& r, const std::string& s, unsigned format,
                             const std::optional<TRect>& clipRect, bool release) {
  if (surface == nullptr) return;
  TCanvas& canvas = surface->Canvas();
  Prepare(canvas);
  ApplyClip(canvas, clipRect);
  canvas.DrawText(s, r, format);
  Finish(canvas, release);
}

void TSurfWriter::DrawTextColumn(const TRect& r, const std::string& s, unsigned format,
                                 const std::optional<TRect>& clipRect, bool release) {
  DrawTextColumn(Surface, r, s, format, clipRect, release);
}

void TSurfWriter::DrawTextColumn(TDirectDrawSurface* surface, const TRect& r, const std::string& s, unsigned format,
                                 const std::optional<TRect>& clipRect, bool release) {
  if (surface == nullptr) return;
  TCanvas& canvas = surface->Canvas();
  Prepare(canvas);
  ApplyClip(canvas, clipRect);
  // A text height of 14 gives cells of 15, so with r.Top = 20 the characters start at 20, 35 and
  // 50. r.Bottom plays no part: a long string runs on below r unless clipRect cuts it.
  const int64_t cell = int64_t{MeasureHeight(canvas)} + 1;
  for (size_t k = 0; k < s.size(); ++k) {
    const int64_t top = r.Top + cell * static_cast<int64_t>(k);
    // Cells below the reach of a coordinate cannot show anything.
    if (top + cell > INT32_MAX) break;
    const TRect cellRect{r.Left, static_cast<int32_t>(top), r.Right, static_cast<int32_t>(top + cell)};
    canvas.DrawText(std::string(1, s[k]), cellRect, format);
  }
  // Released once after the loop, so all characters share one font setup and one clip region.
  Finish(canvas, release);
}

void TSurfWriter::DrawTextRotated(const TRect& r, const std::string& s, TAlignment alignment,
                                  const std::optional<TRect>& clipRect, bool release) {
  DrawTextRotated(Surface, r, s, alignment, clipRect, release);
}

void TSurfWriter::DrawTextRotated(TDirectDrawSurface* surface, const TRect& r, const std::string& s,
                                  TAlignment alignment, const std::optional<TRect>& clipRect, bool release) {
  if (surface == nullptr) return;
  TCanvas& canvas = surface->Canvas();
  Prepare(canvas);
  const int h = MeasureHeight(canvas);  // of the unturned font
  // Must follow Prepare and the measuring, as both copy the upright Font onto the canvas and would
  // undo the turn.
  canvas.Font().SetHandle(CreateRotatedFont(canvas.Font(), 90));
  ApplyClip(canvas, clipRect);
  bool known = true;
  int64_t x = 0;
  switch (alignment) {
    case taLeftJustify:
      x = r.Left;
      break;
    case taRightJustify:
      x = int64_t{r.Right} - h;
      break;
    case taCenter:
      // The turned line is h wide, so h is what gets centred: Left 10, Right 50 and h 14 give x =
      // 23, and the text takes up columns 23 to 36.
      x = (int64_t{r.Left} + r.Right - h) / 2;
      break;
    default:
      known = false;
      break;
  }
  // A position outside the int range is skipped rather than wrapped round to a wrong column.
  // Finish still runs, so release is honoured even when nothing was drawn.
  if (known && x >= INT32_MIN && x <= INT32_MAX) canvas.TextOut(static_cast<int>(x), r.Top, s);
  Finish(canvas, release);
}

HFONT CreateRotatedFont(const TFont& font, int angle) {
  TLogFont lf;
  lf.lfHeight = font.Height;
  lf.lfWidth = 0;
  // Tenths of a degree; an angle too large to express that way is taken modulo a full turn.
  const int64_t tenths = int64_t{angle} * 10;
  // 90 degrees becomes 900. An angle of 300000000 would need 3000000000 tenths, beyond 32 bits,
  // and is reduced to 1200, the same direction as 120 degrees.
  lf.lfEscapement = static_cast<int32_t>(tenths >= INT32_MIN && tenths <= INT32_MAX ? tenths : tenths % 3600);
  lf.lfOrientation = 0;
  lf.lfWeight = (font.Style & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (font.Style & fsItalic) != 0;
  lf.lfUnderline = (font.Style & fsUnderline) != 0;
  lf.lfStrikeOut = (font.Style & fsStrikeOut) != 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfFaceName = font.Name;
  lf.lfOutPrecision = 0;
  lf.lfClipPrecision = 0;
  lf.lfQuality = 0;
  switch (font.Pitch) {
    case TFontPitch::fpVariable:
      lf.lfPitchAndFamily = VARIABLE_PITCH;
      break;
    case TFontPitch::fpFixed:
      lf.lfPitchAndFamily = FIXED_PITCH;
      break;
    default:
      lf.lfPitchAndFamily = DEFAULT_PITCH;
      break;
  }
  return CreateFontIndirect(lf);
}

TSurfWriter& SurfWriter() {
  static TSurfWriter writer;
  return writer;
}

}  // namespace tarvel
