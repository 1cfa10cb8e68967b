// The four pixel formats of the surfaces as small static types, so that every inner loop is
// compiled once per format (templates, no run-time switch inside a loop):
//   Px8   palette index, one byte
//   Px16  RGB565 in a 16-bit word
//   Px24  bytes B, G, R (device value $00RRGGBB)
//   Px32  XRGB8888 in a 32-bit word (device value $00RRGGBB)
// Direct-colour formats convert to and from $00RRGGBB ("xrgb"); the paletted one needs its
// palette and is converted by table (see surface_convert.h).
#pragma once

#include <cstdint>
#include <cstring>

namespace tarvel::pixfmt {

struct Px8 {
  static constexpr int kBits = 8;
  static constexpr int kBytes = 1;
  static constexpr uint32_t kMask = 0xFF;
  static uint32_t Load(const uint8_t* row, int x) { return row[x]; }
  static void Store(uint8_t* row, int x, uint32_t v) { row[x] = static_cast<uint8_t>(v); }
};

struct Px16 {
  static constexpr int kBits = 16;
  static constexpr int kBytes = 2;
  static constexpr uint32_t kMask = 0xFFFF;
  static uint32_t Load(const uint8_t* row, int x) { return reinterpret_cast<const uint16_t*>(row)[x]; }
  static void Store(uint8_t* row, int x, uint32_t v) {
    reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v);
  }
  static uint32_t ToXrgb(uint32_t v) {
    const uint32_t r = (v >> 11) & 0x1F;
    const uint32_t g = (v >> 5) & 0x3F;
    const uint32_t b = v & 0x1F;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
  }
  static uint32_t FromXrgb(uint32_t c) {
    return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
  }
};

struct Px24 {
  static constexpr int kBits = 24;
  static constexpr int kBytes = 3;
  static constexpr uint32_t kMask = 0xFFFFFF;
  static uint32_t Load(const uint8_t* row, int x) {
    const uint8_t* p = row + 3 * x;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
  }
  static void Store(uint8_t* row, int x, uint32_t v) {
    uint8_t* p = row + 3 * x;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
  }
  static uint32_t ToXrgb(uint32_t v) { return v & 0xFFFFFF; }
  static uint32_t FromXrgb(uint32_t c) { return c & 0xFFFFFF; }
};

struct Px32 {
  static constexpr int kBits = 32;
  static constexpr int kBytes = 4;
  static constexpr uint32_t kMask = 0xFFFFFFFF;
  static uint32_t Load(const uint8_t* row, int x) { return reinterpret_cast<const uint32_t*>(row)[x]; }
  static void Store(uint8_t* row, int x, uint32_t v) { reinterpret_cast<uint32_t*>(row)[x] = v; }
  static uint32_t ToXrgb(uint32_t v) { return v & 0xFFFFFF; }
  static uint32_t FromXrgb(uint32_t c) { return c & 0xFFFFFF; }
};

// $00BBGGRR (TColor without the system bit) <-> $00RRGGBB.
inline uint32_t ColorToXrgb(uint32_t bgr) {
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}
inline uint32_t XrgbToColor(uint32_t xrgb) { return ColorToXrgb(xrgb); }

// Calls fn with a value of the format type that matches bitCount; returns false for a depth
// that no surface has.
template <class Fn>
bool WithFormat(int bitCount, Fn&& fn) {
  switch (bitCount) {
    case 8: fn(Px8{}); return true;
    case 16: fn(Px16{}); return true;
    case 24: fn(Px24{}); return true;
    case 32: fn(Px32{}); return true;
    default: return false;
  }
}

inline bool IsSupportedDepth(int bitCount) {
  return bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

}  // namespace tarvel::pixfmt
