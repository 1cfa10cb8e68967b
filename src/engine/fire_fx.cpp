#include "engine/fire_fx.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/autosurf.h"
#include "draw/helpers.h"
#include "draw/primitives.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/surface_clip.h"

namespace tarvel {

namespace {

// value / 10 taken to the nearest integer, ties to the even one, in exact integers.
int32_t RoundTenthsHalfEven(int32_t value) {
  int32_t q = value / 10;
  const int32_t rem = value % 10;
  if (rem > 5 || (rem == 5 && (q & 1) != 0)) ++q;
  return q;
}

// channel / 255 * i to the nearest integer. The exact quotient never lies halfway between two
// integers (2 * channel * i is even, 255 times an odd number is odd), so rounding the double
// is exact whatever the tie rule.
uint8_t Ramp(uint8_t channel, int i) {
  return static_cast<uint8_t>(std::nearbyint(static_cast<double>(channel) / 255.0 * i));
}

}  // namespace

TFireFX::TFireFX(TColor color) : Color(color) {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  SplitColor(ColorToRGB(color), r, g, b);
  Picture.SetSize(kPictureWidth, kPictureHeight, 8);
  for (int i = 0; i < 256; ++i) Picture.SetPaletteEntry(i, Ramp(r, i), Ramp(g, i), Ramp(b, i));
  Picture.Transparent = false;
}

TFireFX::~TFireFX() = default;

void TFireFX::Seed(int row) {
  if (row < 0 || row >= kRows) return;
  for (int c = 10; c <= 149; ++c) {
    const int32_t n = 256 - 2 * std::abs(c - 85);
    // RandomBelow(n) * 2.1, rounded: 21 * r / 10 in exact integers.
    int32_t v = RoundTenthsHalfEven(RandomBelow(n) * 21);
    if (v > 255) v = 255;
    v *= RandomBelow(2);
    Cell(row, c) = static_cast<uint16_t>(v);
  }
}

namespace {

// The decayed average of four cells: their sum (in 16 bits, as the cells are) over four, less
// one while it is above zero.
inline uint16_t Decayed(uint16_t sum) {
  const uint16_t v = static_cast<uint16_t>(sum / 4);
  return v > 0 ? static_cast<uint16_t>(v - 1) : v;
}

}  // namespace

void TFireFX::Step() {
  uint16_t* cells = Buffer.data();
  // Rows go from the top down, so each cell reads cells this step has not changed yet. The
  // buffer is one run of cells: column 0's left neighbour is the last cell of its own row,
  // column 159's right neighbour the first cell two rows below.
  for (int i = 0; i <= kRows - 3; ++i) {
    uint16_t* row = cells + static_cast<ptrdiff_t>(i) * kColumns;
    const uint16_t* below = row + kColumns;
    const uint16_t* twoBelow = below + kColumns;
    // The whole row is worked out aside first, whole vectors at a time: column 0 reads this
    // row's last cell (below[-1]) as it was before the step.
    uint16_t next[kColumns];
    for (int c = 0; c < kColumns; ++c) {
      next[c] = Decayed(static_cast<uint16_t>(below[c - 1] + below[c] + below[c + 1] + twoBelow[c]));
    }
    std::memcpy(row, next, sizeof next);
    // The picture shows the row twice as wide, mirrored, and twice as high.
    uint8_t* top = Picture.ScanLine(2 + 2 * i);
    uint16_t pairs[kColumns];
    for (int x = 0; x < kColumns; ++x) pairs[x] = static_cast<uint16_t>((next[kColumns - 1 - x] & 0xFF) * 0x0101);
    std::memcpy(top, pairs, sizeof pairs);
    std::memcpy(Picture.ScanLine(3 + 2 * i), top, kPictureWidth);
  }
}

void TFireFX::Render(TAutoSurf* dest, const TRect& destRect) {
  if (!NoFeed) {
    Seed(98 + RandomBelow(2));
    Seed(97 + RandomBelow(2));
  }
  Step();
  if (FireSurface == nullptr) {
    FireSurface = std::make_unique<TAutoSurf>(dest != nullptr ? dest->DXDraw() : nullptr, [this] { RestoreSurface(); });
    RestoreSurface();
    return;
  }
  TDirectDrawSurface* surface = FireSurface->Surface();
  if (surface == nullptr) return;
  if (dest != nullptr && dest->Surface() != nullptr && OrCellsOnto(*dest->Surface(), destRect, surface->BitCount())) {
    return;
  }
  if (PaintCells(*surface)) {
    if (dest != nullptr && dest->Surface() != nullptr) {
      BltRop(dest->Surface(), surface, destRect, kCellSourceRect, SRCPAINT, false);
    }
    return;
  }
  surface->Fill(0);
  TCanvas& canvas = surface->Canvas();
  canvas.Draw(0, 0, Picture);
  canvas.Release();
  if (dest != nullptr && dest->Surface() != nullptr) {
    BltRop(dest->Surface(), surface, destRect, kSourceRect, SRCPAINT, false);
  }
}

void TFireFX::MatchPalette(const TDirectDrawSurface& surface) {
  if (device_colors_bits_ == surface.BitCount()) return;
  TDIB indexes;
  indexes.SetSize(256, 1, 8);
  indexes.ColorTable() = Picture.ColorTable();
  for (int i = 0; i < 256; ++i) indexes.ScanLine(0)[i] = static_cast<uint8_t>(i);
  TDirectDrawSurface probe(surface.DDraw());
  probe.SetSize(256, 1);
  if (probe.BitCount() != surface.BitCount()) probe.SetBitCount(surface.BitCount());
  TCanvas& canvas = probe.Canvas();
  canvas.Draw(0, 0, indexes);
  canvas.Release();
  for (int i = 0; i < 256; ++i) device_colors_[static_cast<size_t>(i)] = probe.GetPixel(i, 0);
  device_colors_bits_ = surface.BitCount();
}

namespace {

// Cell image row y shows picture rows 2y and 2y + 1: row 0 is never painted, row y > 0 is
// heat row y - 1. Column x shows picture columns 2x and 2x + 1, which mirror heat column
// 159 - x.
template <class Word>
void PutCells(TDirectDrawSurface& surface, const uint16_t* cells, const std::array<uint32_t, 256>& colors,
              int columns, int rows) {
  for (int y = 0; y < rows; ++y) {
    auto* out = reinterpret_cast<Word*>(surface.ScanLine(y));
    if (y == 0) {
      for (int x = 0; x < columns; ++x) out[x] = static_cast<Word>(colors[0]);
      continue;
    }
    const uint16_t* heat = cells + static_cast<ptrdiff_t>(y - 1) * columns;
    for (int x = 0; x < columns; ++x) out[x] = static_cast<Word>(colors[static_cast<uint8_t>(heat[columns - 1 - x])]);
  }
}

}  // namespace

bool TFireFX::PaintCells(TDirectDrawSurface& surface) {
  const int columns = kCellSourceRect.Right;
  const int rows = kCellSourceRect.Bottom;
  if (surface.Width() < columns || surface.Height() < rows) return false;
  if (surface.BitCount() != 16 && surface.BitCount() != 32) return false;
  MatchPalette(surface);
  if (surface.BitCount() == 16) {
    PutCells<uint16_t>(surface, Buffer.data(), device_colors_, columns, rows);
  } else {
    PutCells<uint32_t>(surface, Buffer.data(), device_colors_, columns, rows);
  }
  return true;
}

namespace {

// d[i] |= s[i] for n words, sixteen bytes at a time where the target has vectors.
template <class Word>
void OrRow(Word* d, const Word* s, int n) {
  typedef Word Vector __attribute__((vector_size(16)));
  constexpr int kLanes = 16 / sizeof(Word);
  int i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Vector sv;
    Vector dv;
    std::memcpy(&sv, s + i, sizeof sv);
    std::memcpy(&dv, d + i, sizeof dv);
    dv |= sv;
    std::memcpy(d + i, &dv, sizeof dv);
  }
  for (; i < n; ++i) d[i] |= s[i];
}

template <class Word>
void OrCells(TDirectDrawSurface& dest, const TRect& destRect, const TRect& shown, const uint16_t* cells,
             const std::array<uint32_t, 256>& colors, int columns, int rows) {
  const int n = shown.Width();
  // The heat column of every destination column (cell image column x shows heat column
  // columns - 1 - x), and one cell image row in destination colours at a time.
  std::vector<int> heatColumn(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    heatColumn[static_cast<size_t>(i)] = columns - 1 - StretchSourceCoord(shown.Left + i, destRect.Left, destRect.Width(), 0, columns);
  }
  std::vector<Word> row(static_cast<size_t>(n));
  int rowShown = -1;
  for (int y = shown.Top; y < shown.Bottom; ++y) {
    const int sy = StretchSourceCoord(y, destRect.Top, destRect.Height(), 0, rows);
    if (sy != rowShown) {
      // Cell image row 0 is never painted; row sy > 0 is heat row sy - 1.
      if (sy == 0) {
        std::fill(row.begin(), row.end(), static_cast<Word>(colors[0]));
      } else {
        const uint16_t* heat = cells + static_cast<ptrdiff_t>(sy - 1) * columns;
        for (int i = 0; i < n; ++i) {
          row[static_cast<size_t>(i)] = static_cast<Word>(colors[static_cast<uint8_t>(heat[heatColumn[static_cast<size_t>(i)]])]);
        }
      }
      rowShown = sy;
    }
    OrRow(reinterpret_cast<Word*>(dest.ScanLine(y)) + shown.Left, row.data(), n);
  }
}

}  // namespace

bool TFireFX::OrCellsOnto(TDirectDrawSurface& dest, const TRect& destRect, int bits) {
  // A clipper or a paint limit cuts the blit into pieces, and another depth converts: those
  // go through the surface and the blit.
  if (dest.HasClipper() || dest.HasPaintLimit() || dest.BitCount() != bits || (bits != 16 && bits != 32)) return false;
  TRect shown;
  if (destRect.IsEmpty() || !IntersectRects(destRect, dest.ClientRect(), shown)) return true;  // nothing to show
  MatchPalette(dest);
  const int columns = kCellSourceRect.Right;
  const int rows = kCellSourceRect.Bottom;
  if (bits == 16) {
    OrCells<uint16_t>(dest, destRect, shown, Buffer.data(), device_colors_, columns, rows);
  } else {
    OrCells<uint32_t>(dest, destRect, shown, Buffer.data(), device_colors_, columns, rows);
  }
  return true;
}

void TFireFX::RestoreSurface() {
  if (FireSurface == nullptr || FireSurface->Surface() == nullptr) return;
  FireSurface->Surface()->SetSize(kPictureWidth, kPictureHeight);
  FireSurface->Surface()->Fill(0);
}

}  // namespace tarvel
