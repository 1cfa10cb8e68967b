// The canvas of a surface: brush fills, bitmaps and text. Text is laid out one line at a
// time from the cached glyphs of the font's sized face and written through TTextPlotter.
#include "platform/gfx/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/core/strings.h"
#include "platform/fonts/font_library.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/font_plot.h"
#include "platform/gfx/pixel_format.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/surface_clip.h"
#include "platform/gfx/surface_convert.h"
#include "platform/gfx/surface_kernels.h"

namespace tarvel {

namespace {

// "\r\n" is one break, a lone '\r' or '\n' also one. The text after the last break is always
// added, so "a\n" gives "a" and an empty line, and empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    line += c;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

// Drops each single '&' and turns "&&" into '&'. marked receives the position, in the shown text,
// of the first character so prefixed, or -1: "A&&B&C" shows "A&BC" with 3 marked. It may be null.
std::string RemovePrefix(const std::string& text, int* marked) {
  std::string shown;
  shown.reserve(text.size());
  int index = -1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      shown += text[i];
      continue;
    }
    if (i + 1 >= text.size()) break;  // a lone '&' at the end shows nothing
    ++i;
    if (text[i] != '&' && index < 0) index = static_cast<int>(shown.size());
    shown += text[i];
  }
  if (marked != nullptr) *marked = index;
  return shown;
}

void TBrush::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TBrush*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  Color = other->Color;
  Style = other->Style;
}

TCanvas::TCanvas(TDirectDrawSurface* surface) : surface_(surface) {}

TCanvas::~TCanvas() = default;

// True means surface_ is set and area holds at least one pixel; on false, area must not be used.
// The drawing methods rely on this before they touch the surface.
bool TCanvas::DrawArea(TRect& area) const {
  if (!surface_ || surface_->IsEmpty()) return false;
  area = surface_->ClientRect();
  if (clip_ && !IntersectRects(area, *clip_, area)) return false;
  return !area.IsEmpty();
}

TFontFace* TCanvas::CurrentFace() { return TFontLibrary::Instance().FaceFor(*font_.Handle()); }

void TCanvas::FillRect(const TRect& rect) {
  held_ = true;
  TRect area;
  // The order matters: DrawArea fills area, which the last test then narrows to the part of rect
  // that can be painted.
  if (brush_.Style == TBrushStyle::bsClear || !DrawArea(area) || !IntersectRects(rect, area, area)) return;
  const uint32_t value = surface_->ColorMatch(brush_.Color);
  // The bit count picks the pixel type once, so the fill loop has no format test for each pixel.
  pixfmt::WithFormat(surface_->BitCount(), [&](auto f) {
    kernels::FillRect<decltype(f)>(surface_->Bits(), surface_->Pitch(), area, value);
  });
}

// The width is the plain sum of advances, without kerning, just as DrawLine moves its pen, so
// measured and drawn text agree. The cast keeps bytes above 0x7F from turning negative.
int TCanvas::LineWidth(TFontFace& face, const std::string& text) {
  int width = 0;
  for (char c : text) width += face.Glyph(Win1250ToCodePoint(static_cast<uint8_t>(c))).advance;
  return width;
}

int TCanvas::TextWidth(const std::string& text) {
  held_ = true;
  TFontFace* face = CurrentFace();
  return face ? LineWidth(*face, text) : 0;
}

// The height is that of one line whatever the text holds; line breaks are not counted here or in
// TextWidth.
int TCanvas::TextHeight(const std::string&) {
  held_ = true;
  TFontFace* face = CurrentFace();
  return face ? face->CellHeight() : 0;
}

TSize TCanvas::TextExtent(const std::string& text) { return TSize{TextWidth(text), TextHeight(text)}; }

// Works in cell coordinates, with 0, 0 at the cell's top left and rows growing downward. The
// plotter is given the origin and the quarter turns, so the layout below is the same for turned
// text.
void TCanvas::DrawLine(TFontFace& face, const TLogFont& font, int x, int y, const std::string& text,
                       const TRect& clip, int marked) {
  const uint32_t ink = surface_->ColorMatch(font_.Color);
  TTextPlotter plotter(*surface_, clip, TPoint{x, y}, QuarterTurnsOf(font.lfEscapement), ink);
  const TFaceMetrics& m = face.Metrics();
  const int width = LineWidth(face, text);
  // The background goes down first, or it would cover the glyphs; the plotter is then set back to
  // the ink for everything that follows.
  if (bk_mode_ == OPAQUE && brush_.Style == TBrushStyle::bsSolid) {
    plotter.SetValue(surface_->ColorMatch(brush_.Color));
    plotter.FillCellRect(TRect{0, 0, width, face.CellHeight()});
    plotter.SetValue(ink);
  }
  const int baseline = m.ascent;
  int pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const TGlyph& glyph = face.Glyph(Win1250ToCodePoint(static_cast<uint8_t>(text[i])));
    plotter.Glyph(glyph, pen, baseline);
    // With marked at -1 no index matches. The line under the marked character is as wide as its
    // advance.
    if (static_cast<int>(i) == marked) {
      const int top = baseline + m.underlineTop;
      plotter.FillCellRect(TRect{pen, top, pen + glyph.advance, top + std::max(m.underlineThickness, 1)});
    }
    pen += glyph.advance;
  }
  if (font.lfUnderline) {
    const int top = baseline + m.underlineTop;
    plotter.FillCellRect(TRect{0, top, width, top + m.underlineThickness});
  }
  // strikeoutTop counts upward and is subtracted, while underlineTop counts downward and is added:
  // baseline 13 with a strikeoutTop of 4 starts at row 9.
  if (font.lfStrikeOut) {
    const int top = baseline - m.strikeoutTop;
    plotter.FillCellRect(TRect{0, top, width, top + m.strikeoutThickness});
  }
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  held_ = true;
  TRect area;
  if (!DrawArea(area)) return;
  // The handle is kept as well as the face because DrawLine reads escapement, underline and
  // strike-out from it, which the shared face does not carry.
  const HFONT font = font_.Handle();
  TFontFace* face = TFontLibrary::Instance().FaceFor(*font);
  if (face) DrawLine(*face, *font, x, y, text, area);
}

// Splits the text into lines, places the block, then draws line by line. Returns the height of all
// lines, even when clipping leaves nothing to draw, and 0 when there is no face.
int TCanvas::DrawText(const std::string& text, TRect rect, unsigned format) {
  held_ = true;
  const HFONT font = font_.Handle();
  TFontFace* face = TFontLibrary::Instance().FaceFor(*font);
  if (!face) return 0;

  std::vector<std::string> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back(text);
  } else {
    for (const std::string& line : SplitLines(text)) {
      if (!(format & DT_WORDBREAK)) {
        lines.push_back(line);
        continue;
      }
      // Break at spaces so that each line fits the rectangle's width where it can; a word
      // wider than the rectangle stands alone on its line.
      std::string current;
      size_t pos = 0;
      // The bound includes line.size() so that an empty line still passes once; the last word sets
      // pos to size + 1, which ends the loop.
      while (pos <= line.size()) {
        size_t end = line.find(' ', pos);
        if (end == std::string::npos) end = line.size();
        const std::string word = line.substr(pos, end - pos);
        const std::string joined = current.empty() ? word : current + " " + word;
        // With 5-pixel characters and a width of 30, "aa bb" (25) fits but "aa bb cc" (40) does
        // not, so "cc" starts the next line. The test for empty current avoids a blank line before
        // an overlong word.
        if (!current.empty() && LineWidth(*face, joined) > rect.Width()) {
          lines.push_back(current);
          current = word;
        } else {
          current = joined;
        }
        pos = end + 1;
      }
      lines.push_back(current);
    }
  }

  const int lineHeight = face->CellHeight();
  const int total = lineHeight * static_cast<int>(lines.size());
  // Measuring stops before the surface is looked at, so it works without one. The rectangle's
  // width still decides the word breaks.
  if (format & DT_CALCRECT) return total;

  int y = rect.Top;
  // Vertical alignment applies to single lines only; other text starts at the top. A cell taller
  // than the rectangle sticks out on both sides when centred: height 16 with cell 20 starts 2 rows
  // above.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      y = rect.Top + (rect.Height() - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      y = rect.Bottom - lineHeight;
    }
  }
  TRect area;
  if (!DrawArea(area)) return total;
  // DT_NOCLIP lifts only the limit of rect; the surface and the canvas's own clip still hold.
  if (!(format & DT_NOCLIP) && !IntersectRects(area, rect, area)) return total;

  for (const std::string& raw : lines) {
    int marked = -1;
    const std::string line = (format & DT_NOPREFIX) ? raw : RemovePrefix(raw, &marked);
    // Measured after the prefixes are gone, so alignment goes by what is shown: a 31-pixel line
    // centred in 100 starts 34 pixels in.
    const int width = LineWidth(*face, line);
    int x = rect.Left;
    if (format & DT_CENTER) {
      x = rect.Left + (rect.Width() - width) / 2;
    } else if (format & DT_RIGHT) {
      x = rect.Right - width;
    }
    DrawLine(*face, *font, x, y, line, area, marked);
    y += lineHeight;
  }
  return total;
}

void TCanvas::Draw(int x, int y, const TDIB& dib) {
  held_ = true;
  TRect area;
  TRect target;
  if (dib.Empty() || !DrawArea(area) || !IntersectRects(Bounds(x, y, dib.Width(), dib.Height()), area, target)) {
    return;
  }
  RowConverter converter(PixelLayout{dib.BitCount(), &dib.ColorTable()},
                         PixelLayout{surface_->BitCount(), &surface_->Palette()});
  const int bytes = surface_->BitCount() / 8;
  const int n = target.Width();
  for (int ty = target.Top; ty < target.Bottom; ++ty) {
    // Source positions are counted from the bitmap's corner, so clipped parts are skipped: at x =
    // -3 with the area starting at 0, each row is read from column 3.
    converter.Convert(dib.ScanLine(ty - y), target.Left - x, nullptr, n,
                      surface_->ScanLine(ty) + static_cast<intptr_t>(target.Left) * bytes);
  }
}

// Clears the held mark that the drawing and measuring calls set, and removes the clip and
// background mode; font and brush keep their settings.
void TCanvas::Release() {
  held_ = false;
  clip_.reset();
  bk_mode_ = OPAQUE;
}

}  // namespace tarvel
