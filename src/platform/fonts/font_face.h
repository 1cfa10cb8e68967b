// One TrueType face at one pixel size and style, with its rasterised glyphs cached: every
// glyph is rendered once, hinted and without anti-aliasing (one bit a pixel), and kept.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarvel {

// A rendered glyph. The bitmap's top-left pixel lies `left` pixels right of the pen position
// and `top` rows above the baseline.
struct TGlyph {
  int advance = 0;  // pixels the pen moves on
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;  // width * height bytes, row after row; 1 = ink
};

// The face's vertical measures in pixels, as the system's text cell has them: the cell is
// ascent + descent high with the baseline ascent rows below its top.
struct TFaceMetrics {
  int ascent = 0;
  int descent = 0;
  int underlineTop = 0;  // rows below the baseline where the underline starts
  int underlineThickness = 1;
  int strikeoutTop = 0;  // rows above the baseline where the strike-out line starts
  int strikeoutThickness = 1;
};

class TFontFace {
 public:
  // Takes ownership of face, sizes it to pixelSize (em height in pixels). cellHeight, when
  // above 0, is the text cell's height exactly (a font asked for by cell height); else the
  // cell holds the face's whole design extent, rounded up. emboldenSynth and obliqueSynth
  // make bold and italic looks for faces that have none of their own.
  TFontFace(FT_Face face, int pixelSize, int cellHeight, bool emboldenSynth, bool obliqueSynth);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  const TFaceMetrics& Metrics() const { return metrics_; }
  int CellHeight() const { return metrics_.ascent + metrics_.descent; }
  // The glyph of a Unicode code point (the face's missing-glyph shape when it has none;
  // control characters have neither ink nor width).
  const TGlyph& Glyph(char32_t code);

  // The pixel size that gives a cell of cellHeight pixels in face (positive font heights).
  static int PixelSizeForCell(FT_Face face, int cellHeight);

 private:
  TGlyph Render(char32_t code) const;

  FT_Face face_;  // owned
  int pixel_size_;
  bool embolden_;
  bool oblique_;
  TFaceMetrics metrics_;
  std::unordered_map<char32_t, TGlyph> glyphs_;
};

}  // namespace tarvel
