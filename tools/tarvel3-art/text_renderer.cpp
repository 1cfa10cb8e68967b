/*
 * Opens one FreeType face for the object's lifetime and turns strings into coverage masks, with
 * glyphs placed on a common baseline. Without a face Render returns an empty mask. Render is const
 * but changes the size and glyph slot of the shared face, so calls on one renderer must not
 * overlap.
 */
#include "text_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace tarvel {

TTextRenderer::TTextRenderer(const std::string& fontFile) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return;
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontFile.c_str(), 0, &face) == 0) face_ = face;
}

TTextRenderer::~TTextRenderer() {
  // The face goes first, because closing the library also destroys its faces.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

TMask TTextRenderer::Render(const std::string& text, int pixelSize, int tracking) const {
  TMask mask;
  if (!face_) return mask;
  FT_Face face = static_cast<FT_Face>(face_);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
  // Metrics are in 1/64 pixel, so 832 gives 13. The descender is negative below the baseline,
  // hence the sign change.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int descent = static_cast<int>(-face->size->metrics.descender >> 6);
  // First pass measures, second draws.
  int width = 0;
  for (char ch : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_DEFAULT) != 0) continue;
    width += static_cast<int>(face->glyph->advance.x >> 6) + tracking;
  }
  // Drops the spacing after the last letter and adds a pixel on each side, matching penX = 1.
  // Advances 10 and 8 with tracking 2 give 22.
  mask.Width = std::max(1, width - tracking + 2);
  mask.Height = ascent + descent;
  mask.Cover.assign(static_cast<size_t>(mask.Width) * mask.Height, 0);
  int penX = 1;
  for (char ch : text) {
    if (FT_Load_Char(face, static_cast<unsigned char>(ch), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        const int x = penX + g->bitmap_left + static_cast<int>(col);
        const int y = ascent - g->bitmap_top + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= mask.Width || y >= mask.Height) continue;
        uint8_t& dst = mask.Cover[static_cast<size_t>(y) * mask.Width + x];
        // Keeps the stronger coverage where neighbouring glyphs overlap, so neither erases the
        // other.
        dst = std::max(dst, bm.buffer[row * bm.pitch + col]);
      }
    penX += static_cast<int>(g->advance.x >> 6) + tracking;
  }
  return mask;
}

}  // namespace tarvel
