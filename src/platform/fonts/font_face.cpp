/*
 * Turns a FreeType face into pixel measures and glyph bitmaps of one byte a pixel. The constructor
 * sets the size first, since rendering depends on it, then derives the text cell from the design
 * extent and places the underline and strike-out from the font's tables or, failing those, from
 * the cell. Glyphs are rendered on first request and kept; when no cell height is given, the
 * constructor already renders the Windows-1250 range to measure it.
 */
#include "platform/fonts/font_face.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/core/strings.h"

namespace tarvel {

namespace {

// Vertical extent of the face in font units: the Windows ascent and descent where the face
// has them (they decide the text cell), else the horizontal header's.
void DesignExtent(FT_Face face, long& ascent, long& descent) {
  // FreeType marks an absent OS/2 table with version 0xFFFF. usWinDescent counts downward as a
  // positive number, while the face's descender is negative below the baseline, hence the sign
  // change in the fallback.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && (os2->usWinAscent + os2->usWinDescent) > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
    return;
  }
  ascent = face->ascender;
  descent = -face->descender;
  if (ascent + descent <= 0) {
    ascent = face->units_per_EM * 4 / 5;
    descent = face->units_per_EM / 5;
  }
}

int Scale(long units, int pixelSize, int unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(units) * pixelSize / unitsPerEm));
}

int ScaleUp(long units, int pixelSize, int unitsPerEm) {
  if (unitsPerEm <= 0) return 0;
  // The tiny allowance keeps a quotient that is whole but for floating-point error from gaining a
  // row. 1854 units at 16 pixels and 2048 units per em are 14.48: 15 here, 14 from Scale.
  return static_cast<int>(std::ceil(static_cast<double>(units) * pixelSize / unitsPerEm - 1e-9));
}

}  // namespace

int TFontFace::PixelSizeForCell(FT_Face face, int cellHeight) {
  long ascent = 0;
  long descent = 0;
  DesignExtent(face, ascent, descent);
  // A 16-pixel cell over an extent of 1854 + 434 units, at 2048 per em, gives 14.3, so an em of 14
  // pixels.
  const double size = static_cast<double>(cellHeight) * face->units_per_EM / static_cast<double>(ascent + descent);
  return std::max(1, static_cast<int>(std::lround(size)));
}

TFontFace::TFontFace(FT_Face face, int pixelSize, int cellHeight, bool emboldenSynth, bool obliqueSynth)
    : face_(face), pixel_size_(std::max(1, pixelSize)), embolden_(emboldenSynth), oblique_(obliqueSynth) {
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixel_size_));
  const int upem = face_->units_per_EM;
  long ascent = 0;
  long descent = 0;
  DesignExtent(face_, ascent, descent);
  if (cellHeight > 0) {
    metrics_.ascent = static_cast<int>(std::lround(static_cast<double>(cellHeight) * ascent / (ascent + descent)));
    // The descent takes the remainder, so the two add up to cellHeight whatever the rounding: 16
    // rows split 1854 to 434 become 13 and 3.
    metrics_.descent = cellHeight - metrics_.ascent;
  } else {
    // The design extent rounded up, grown where hinting lifts an accent or lowers a
    // descender of the system's letters beyond it, so that a line's rectangle holds them.
    metrics_.ascent = ScaleUp(ascent, pixel_size_, upem);
    metrics_.descent = ScaleUp(descent, pixel_size_, upem);
    for (int byte = 0x21; byte <= 0xFF; ++byte) {
      const TGlyph& g = Glyph(Win1250ToCodePoint(static_cast<uint8_t>(byte)));
      if (g.height <= 0) continue;
      metrics_.ascent = std::max(metrics_.ascent, g.top);
      // A glyph 10 rows high with top 7 reaches 3 rows below the baseline.
      metrics_.descent = std::max(metrics_.descent, g.height - g.top);
    }
  }

  // Underline: FreeType gives the centre of the stroke (negative below the baseline).
  metrics_.underlineThickness = std::max(1, Scale(face_->underline_thickness, pixel_size_, upem));
  int underlineCentre = face_->underline_position != 0 ? Scale(-face_->underline_position, pixel_size_, upem)
                                                       : std::max(1, metrics_.descent / 2);
  metrics_.underlineTop = std::max(1, underlineCentre - metrics_.underlineThickness / 2);
  // Keep the stroke inside the cell: with descent 3 and thickness 1, a top of 3 moves up to 2. A
  // stroke thicker than the descent starts at the baseline.
  if (metrics_.underlineTop + metrics_.underlineThickness > metrics_.descent) {
    metrics_.underlineTop = std::max(0, metrics_.descent - metrics_.underlineThickness);
  }

  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    metrics_.strikeoutThickness = std::max(1, Scale(os2->yStrikeoutSize, pixel_size_, upem));
    metrics_.strikeoutTop = Scale(os2->yStrikeoutPosition, pixel_size_, upem) + metrics_.strikeoutThickness / 2;
  } else {
    // Without a strike-out size in the font, borrow the underline's thickness and go by a third of
    // the ascent: ascent 13 and thickness 1 give 4 rows above the baseline.
    metrics_.strikeoutThickness = metrics_.underlineThickness;
    metrics_.strikeoutTop = metrics_.ascent / 3 + metrics_.strikeoutThickness / 2;
  }
}

TFontFace::~TFontFace() { FT_Done_Face(face_); }

// unordered_map leaves its elements in place when it grows, so a returned reference stays valid
// while further glyphs are added.
const TGlyph& TFontFace::Glyph(char32_t code) {
  auto it = glyphs_.find(code);
  if (it == glyphs_.end()) it = glyphs_.emplace(code, Render(code)).first;
  return it->second;
}

TGlyph TFontFace::Render(char32_t code) const {
  TGlyph glyph;
  if (code < 0x20 || code == 0x7F) return glyph;
  const FT_UInt index = FT_Get_Char_Index(face_, code);
  // Index 0, for a code the face lacks, loads the missing-glyph shape. A failed load gives an
  // empty glyph with no advance, which Glyph caches too, so it is not tried again.
  if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0) return glyph;
  FT_GlyphSlot slot = face_->glyph;
  if (oblique_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Slant the outline to the right by about 12 degrees about the baseline.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    // x gains 0x366A / 0x10000, about 0.21, of y: a point 10 pixels up moves some 2 pixels right.
    // The advance is untouched.
    FT_Outline_Transform(&slot->outline, &shear);
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;

  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return glyph;
  }
  const int extra = embolden_ ? 1 : 0;
  // FreeType's advance is in 64ths of a pixel; adding 32 rounds it to the nearest: 480 (7.5
  // pixels) becomes 8.
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + extra;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.height = static_cast<int>(bitmap.rows);
  const int sourceWidth = static_cast<int>(bitmap.width);
  // The extra column gives the bold strike's out[x + 1] room in the last column. A glyph without
  // ink, such as a space, stays empty but still advances one pixel more.
  glyph.width = sourceWidth > 0 ? sourceWidth + extra : 0;
  glyph.bits.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
  for (int y = 0; y < glyph.height; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* out = glyph.bits.data() + static_cast<size_t>(y) * static_cast<size_t>(glyph.width);
    for (int x = 0; x < sourceWidth; ++x) {
      bool ink;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        // Eight pixels a byte, leftmost in the high bit: x = 10 is byte 1, mask 0x20.
        ink = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
      } else {
        ink = row[x] >= 128;  // a grey bitmap strike: threshold it, never blend
      }
      if (!ink) continue;
      out[x] = 1;
      if (extra) out[x + 1] = 1;  // synthetic bold: strike each column again one pixel right
    }
  }
  return glyph;
}

}  // namespace tarvel
