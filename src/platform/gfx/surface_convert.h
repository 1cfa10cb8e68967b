// Conversion of pixel rows between depths (8 paletted, 16, 24, 32) for blits between
// surfaces of different formats and for loading bitmaps into surfaces.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/types.h"

namespace tarvel {

// What a converter needs to know of one side: its depth and, on 8 bits, its palette
// ($00BBGGRR entries; not owned, must outlive the converter).
struct PixelLayout {
  int bitCount = 32;
  const std::vector<TColor>* palette = nullptr;
};

// The palette index nearest to a colour ($00RRGGBB) by squared distance; ties go to the
// lower index. 0 for an empty palette.
uint8_t NearestPaletteIndex(const std::vector<TColor>& palette, uint32_t xrgb);

// The device value of an $00RRGGBB colour in a layout.
uint32_t EncodeXrgb(const PixelLayout& layout, uint32_t xrgb);
// The $00RRGGBB colour of a device value in a layout.
uint32_t DecodeToXrgb(const PixelLayout& layout, uint32_t value);

class RowConverter {
 public:
  RowConverter(PixelLayout source, PixelLayout dest);

  // Writes n pixels to destRow in the destination format: pixel i is taken from source
  // column xs[i] when xs is given (stretching), else from column x0 + i.
  void Convert(const uint8_t* srcRow, int x0, const int32_t* xs, int n, uint8_t* destRow);

  // mask[i] = 1 where the source pixel (chosen as in Convert) equals key, a device value of
  // the source format; else 0.
  void KeyMask(const uint8_t* srcRow, int x0, const int32_t* xs, int n, uint32_t key,
               uint8_t* mask) const;

 private:
  PixelLayout source_;
  PixelLayout dest_;
  std::vector<uint32_t> table_;                  // 8-bit source: device value per index
  std::unordered_map<uint32_t, uint8_t> nearest_;  // 8-bit destination: colour -> index
};

}  // namespace tarvel
