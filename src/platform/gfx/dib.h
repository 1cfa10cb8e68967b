// A device-independent bitmap held in memory: 8 bits per pixel with an editable 256-entry
// palette, or 24 / 32 bits of direct colour. Rows run top-down; each row is padded to a
// multiple of four bytes as bitmap files have it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

class TDIB : public TObject {
 public:
  // One pixel of a DIB, read and written through Pixels[x][y]. Reading outside gives 0;
  // writing outside is ignored.
  class PixelRef {
   public:
    PixelRef(TDIB* dib, int x, int y) : dib_(dib), x_(x), y_(y) {}
    operator uint32_t() const { return dib_->Pixel(x_, y_); }
    PixelRef& operator=(uint32_t value) {
      dib_->SetPixel(x_, y_, value);
      return *this;
    }
    PixelRef& operator=(const PixelRef& other) { return *this = static_cast<uint32_t>(other); }

   private:
    TDIB* dib_;  // not owned
    int x_;
    int y_;
  };
  class Column {
   public:
    Column(TDIB* dib, int x) : dib_(dib), x_(x) {}
    PixelRef operator[](int y) const { return PixelRef(dib_, x_, y); }

   private:
    TDIB* dib_;  // not owned
    int x_;
  };
  class PixelAccess {
   public:
    explicit PixelAccess(TDIB* dib) : dib_(dib) {}
    Column operator[](int x) const { return Column(dib_, x); }

   private:
    TDIB* dib_;  // not owned: the DIB this member belongs to
  };

  TDIB();

  // New pixel memory of that size and depth (8, 24 or 32), all zero; the palette is kept.
  // A width or height of 0 or less leaves an empty DIB. Raises EGraphicsError for another
  // depth or when the memory cannot be had.
  void SetSize(int width, int height, int bitCount);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bit_count_; }
  int Pitch() const { return pitch_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  uint8_t* ScanLine(int y) { return pixels_.data() + static_cast<size_t>(y) * pitch_; }
  const uint8_t* ScanLine(int y) const { return pixels_.data() + static_cast<size_t>(y) * pitch_; }

  // A pixel value: the palette index on 8 bits, $00RRGGBB (bytes B, G, R in memory) on 24
  // and 32 bits.
  uint32_t Pixel(int x, int y) const;
  void SetPixel(int x, int y, uint32_t value);
  PixelAccess Pixels{this};

  // 256 entries of $00BBGGRR, grey ramp at creation. Edited in place; drawing reads it as
  // it stands.
  std::vector<TColor>& ColorTable() { return palette_; }
  const std::vector<TColor>& ColorTable() const { return palette_; }
  void SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b);

  // Whether the picture is drawn through a colour key (its pixel at (0, 0)) by its users.
  bool Transparent = false;

  // Every pixel set to value.
  void Fill(uint32_t value);
  // The 4-connected area of pixels equal to the one at (x, y) set to value; returns the
  // number of pixels changed (0 when (x, y) lies outside or already holds value).
  int FloodFill(int x, int y, uint32_t value);

  // The colour of a pixel as $00BBGGRR (the palette entry on 8 bits).
  TColor PixelColor(int x, int y) const;

  void Assign(const TDIB& source);

 private:
  int width_ = 0;
  int height_ = 0;
  int bit_count_ = 8;
  int pitch_ = 0;
  std::vector<uint8_t> pixels_;
  std::vector<TColor> palette_;
};

}  // namespace tarvel
