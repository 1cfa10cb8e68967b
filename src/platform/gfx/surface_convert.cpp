/*
 * Translates rows of pixels between surface layouts, with XRGB as the common form in between. A
 * converter is built for one pair of layouts and then called row by row. An 8-bit source goes
 * through a table filled in the constructor, a direct-colour source bound for a palette goes
 * through a search whose answers are remembered, and the other pairs are computed pixel by pixel.
 * Table and memo both hold results worked out from the palettes, so a palette change calls for a
 * new converter.
 */
#include "platform/gfx/surface_convert.h"

#include <limits>

#include "platform/gfx/pixel_format.h"

namespace tarvel {

using namespace pixfmt;

namespace {

// With xs the columns are absolute and x0 is ignored; without it they run on from x0.
inline int SourceColumn(int x0, const int32_t* xs, int i) { return xs ? xs[i] : x0 + i; }

// Direct colour to direct colour.
template <class S, class D>
void ConvertDirect(const uint8_t* src, int x0, const int32_t* xs, int n, uint8_t* dst) {
  for (int i = 0; i < n; ++i) D::Store(dst, i, D::FromXrgb(S::ToXrgb(S::Load(src, SourceColumn(x0, xs, i)))));
}

// Palette index to any destination through a table of 256 device values.
template <class D>
void ConvertByTable(const uint8_t* src, int x0, const int32_t* xs, int n, uint8_t* dst,
                    const uint32_t* table) {
  for (int i = 0; i < n; ++i) D::Store(dst, i, table[src[SourceColumn(x0, xs, i)]]);
}

// Direct colour to the nearest palette index, remembering each colour's answer.
template <class S>
void ConvertToPalette(const uint8_t* src, int x0, const int32_t* xs, int n, uint8_t* dst,
                      const std::vector<TColor>& palette, std::unordered_map<uint32_t, uint8_t>& memo) {
  for (int i = 0; i < n; ++i) {
    const uint32_t c = S::ToXrgb(S::Load(src, SourceColumn(x0, xs, i)));
    auto it = memo.find(c);
    // A repeated colour costs one lookup instead of up to 256 distance calculations.
    if (it == memo.end()) it = memo.emplace(c, NearestPaletteIndex(palette, c)).first;
    dst[i] = it->second;
  }
}

// Compares raw source values, before conversion, so a colour that merely converts to the same
// destination value as the key is still shown. Key bits outside the format's mask are ignored.
template <class S>
void MaskOf(const uint8_t* src, int x0, const int32_t* xs, int n, uint32_t key, uint8_t* mask) {
  const uint32_t k = key & S::kMask;
  for (int i = 0; i < n; ++i) mask[i] = S::Load(src, SourceColumn(x0, xs, i)) == k ? 1 : 0;
}

const std::vector<TColor>& PaletteOf(const PixelLayout& layout) {
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<TColor> kNone;
  return layout.palette ? *layout.palette : kNone;
}

}  // namespace

// Smallest squared RGB distance wins, and the strict comparison keeps the lowest index on a tie.
// An empty palette gives 0.
uint8_t NearestPaletteIndex(const std::vector<TColor>& palette, uint32_t xrgb) {
  const int r = static_cast<int>((xrgb >> 16) & 0xFF);
  const int g = static_cast<int>((xrgb >> 8) & 0xFF);
  const int b = static_cast<int>(xrgb & 0xFF);
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  const int count = static_cast<int>(palette.size() < 256 ? palette.size() : 256);
  for (int i = 0; i < count; ++i) {
    const uint32_t e = static_cast<uint32_t>(palette[static_cast<size_t>(i)]);
    // Palette entries hold red in the low byte, XRGB holds it in bits 16 to 23: 0xFF0000 matches
    // entry 0x0000FF at distance 0.
    const int dr = r - static_cast<int>(e & 0xFF);
    const int dg = g - static_cast<int>((e >> 8) & 0xFF);
    const int db = b - static_cast<int>((e >> 16) & 0xFF);
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

uint32_t EncodeXrgb(const PixelLayout& layout, uint32_t xrgb) {
  switch (layout.bitCount) {
    case 8: return NearestPaletteIndex(PaletteOf(layout), xrgb);
    case 16: return Px16::FromXrgb(xrgb);
    default: return xrgb & 0xFFFFFF;
  }
}

uint32_t DecodeToXrgb(const PixelLayout& layout, uint32_t value) {
  switch (layout.bitCount) {
    case 8: {
      const auto& palette = PaletteOf(layout);
      const size_t index = value & 0xFF;
      // An index past the end of a short palette decodes to black.
      return index < palette.size() ? ColorToXrgb(static_cast<uint32_t>(palette[index]) & 0xFFFFFF) : 0;
    }
    case 16: return Px16::ToXrgb(value);
    default: return value & 0xFFFFFF;
  }
}

RowConverter::RowConverter(PixelLayout source, PixelLayout dest) : source_(source), dest_(dest) {
  if (source_.bitCount == 8) {
    table_.resize(256);
    // For a 16-bit destination, an index whose entry is 0x0000FF decodes to 0xFF0000 and is stored
    // as 0xF800.
    for (uint32_t i = 0; i < 256; ++i) table_[i] = EncodeXrgb(dest_, DecodeToXrgb(source_, i));
  }
}

void RowConverter::Convert(const uint8_t* srcRow, int x0, const int32_t* xs, int n, uint8_t* destRow) {
  if (source_.bitCount == 8) {
    WithFormat(dest_.bitCount, [&](auto d) {
      ConvertByTable<decltype(d)>(srcRow, x0, xs, n, destRow, table_.data());
    });
    return;
  }
  if (dest_.bitCount == 8) {
    const auto& palette = PaletteOf(dest_);
    switch (source_.bitCount) {
      case 16: ConvertToPalette<Px16>(srcRow, x0, xs, n, destRow, palette, nearest_); break;
      case 24: ConvertToPalette<Px24>(srcRow, x0, xs, n, destRow, palette, nearest_); break;
      case 32: ConvertToPalette<Px32>(srcRow, x0, xs, n, destRow, palette, nearest_); break;
      default: break;
    }
    return;
  }
  // Both depths are settled before the loop starts, so no pixel pays for a depth test.
  auto direct = [&](auto s) {
    using S = decltype(s);
    switch (dest_.bitCount) {
      case 16: ConvertDirect<S, Px16>(srcRow, x0, xs, n, destRow); break;
      case 24: ConvertDirect<S, Px24>(srcRow, x0, xs, n, destRow); break;
      case 32: ConvertDirect<S, Px32>(srcRow, x0, xs, n, destRow); break;
      default: break;
    }
  };
  switch (source_.bitCount) {
    case 16: direct(Px16{}); break;
    case 24: direct(Px24{}); break;
    case 32: direct(Px32{}); break;
    default: break;
  }
}

// Takes the unconverted source row. Pass the same x0, xs and n as to Convert, so that mask[i]
// belongs to pixel i of the converted row.
void RowConverter::KeyMask(const uint8_t* srcRow, int x0, const int32_t* xs, int n, uint32_t key,
                           uint8_t* mask) const {
  WithFormat(source_.bitCount, [&](auto s) { MaskOf<decltype(s)>(srcRow, x0, xs, n, key, mask); });
}

}  // namespace tarvel
