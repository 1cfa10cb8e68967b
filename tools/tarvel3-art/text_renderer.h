// Coverage masks of text in one TrueType face, for lettering drawn into pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

struct TMask {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Cover;  // 0..255, row after row
  uint8_t At(int x, int y) const {
    return x < 0 || y < 0 || x >= Width || y >= Height ? 0 : Cover[static_cast<size_t>(y) * Width + x];
  }
};

class TTextRenderer {
 public:
  // Opens the face; Ok() tells whether that worked.
  explicit TTextRenderer(const std::string& fontFile);
  ~TTextRenderer();
  TTextRenderer(const TTextRenderer&) = delete;
  TTextRenderer& operator=(const TTextRenderer&) = delete;

  bool Ok() const { return face_ != nullptr; }
  // The text (ASCII) at that pixel size with extra spacing between letters; the mask is as
  // wide as the text and as high as the face's line.
  TMask Render(const std::string& text, int pixelSize, int tracking = 0) const;

 private:
  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
};

}  // namespace tarvel
