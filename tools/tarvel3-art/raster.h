// A plain RGB picture with the few drawing operations the art generator paints with.
// Coordinates outside the picture are ignored, or wrapped round for tiles that must repeat.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvel {

struct TRGB {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRGB& o) const { return R == o.R && G == o.G && B == o.B; }
};

// Colour arithmetic on 0..255 channels, clamped.
TRGB Mix(TRGB a, TRGB b, double t);     // t = 0 gives a, 1 gives b
TRGB Scale(TRGB c, double factor);      // brighter above 1, darker below
TRGB Rgb(int r, int g, int b);

class TRaster {
 public:
  TRaster(int width, int height, TRGB fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Wrapping: every coordinate is taken modulo the size (for seamless tiles).
  void SetWrap(bool wrap) { wrap_ = wrap; }

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  TRGB Get(int x, int y) const;
  void Set(int x, int y, TRGB c);
  void Blend(int x, int y, TRGB c, double alpha);
  void Fill(TRGB c);
  void FillRect(int x, int y, int w, int h, TRGB c);
  // Copies src with its top-left at (x, y); pixels equal to key are skipped when useKey is set.
  void Draw(const TRaster& src, int x, int y, bool useKey = false, TRGB key = {});

  const std::vector<TRGB>& Pixels() const { return pixels_; }

 private:
  bool Map(int& x, int& y) const;

  int width_;
  int height_;
  bool wrap_ = false;
  std::vector<TRGB> pixels_;
};

// Writes the picture as an 8-bit RGB PNG; returns false (with errno-style text in error) on
// failure, leaving no partial file.
bool WritePng(const TRaster& picture, const std::string& path, std::string& error);

}  // namespace tarvel
