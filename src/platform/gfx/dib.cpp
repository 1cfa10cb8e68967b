/*
 * Allocates, reads, writes and paints an in-memory bitmap of 8, 24 or 32 bits. SetSize fixes
 * depth, size and row pitch; the pixel methods then find a row with ScanLine and pick the Px8,
 * Px24 or Px32 accessor by depth. ScanLine does no bounds check, so Pixel and SetPixel test the
 * coordinates first and Fill stays within the stored size. FloodFill is built on Pixel and
 * SetPixel and so shares their masking.
 */
#include "platform/gfx/dib.h"

#include <cstring>
#include <new>

#include "platform/core/errors.h"
#include "platform/gfx/pixel_format.h"

namespace tarvel {

using namespace pixfmt;

namespace {

constexpr int64_t kMaxDibBytes = int64_t{1} << 30;

}  // namespace

TDIB::TDIB() : palette_(256) {
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    palette_[static_cast<size_t>(i)] = RGB(v, v, v);
  }
}

void TDIB::SetSize(int width, int height, int bitCount) {
  if (bitCount != 8 && bitCount != 24 && bitCount != 32) {
    throw EGraphicsError(Format("Unsupported bitmap depth %d", bitCount));
  }
  bit_count_ = bitCount;
  if (width <= 0 || height <= 0) {
    width_ = height_ = pitch_ = 0;
    std::vector<uint8_t>().swap(pixels_);
    return;
  }
  // Rounds the row up to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, and (15 + 3)
  // & ~3 gives 16.
  const int64_t pitch = (static_cast<int64_t>(width) * (bitCount / 8) + 3) & ~int64_t{3};
  if (pitch * height > kMaxDibBytes) throw EGraphicsError("TDIB cannot be made");
  try {
    std::vector<uint8_t> memory(static_cast<size_t>(pitch * height), 0);
    pixels_.swap(memory);
  } catch (const std::bad_alloc&) {
    throw EGraphicsError("TDIB cannot be made");
  }
  width_ = width;
  height_ = height;
  pitch_ = static_cast<int>(pitch);
}

uint32_t TDIB::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* row = ScanLine(y);
  switch (bit_count_) {
    case 8: return Px8::Load(row, x);
    case 24: return Px24::Load(row, x);
    // The fourth byte is dropped so that 32-bit values compare like 24-bit ones, which FloodFill's
    // mask relies on.
    default: return Px32::Load(row, x) & 0xFFFFFF;
  }
}

void TDIB::SetPixel(int x, int y, uint32_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* row = ScanLine(y);
  switch (bit_count_) {
    case 8: Px8::Store(row, x, value); break;
    case 24: Px24::Store(row, x, value); break;
    default: Px32::Store(row, x, value & 0xFFFFFF); break;
  }
}

void TDIB::SetPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
  if (index < 0 || index >= static_cast<int>(palette_.size())) return;
  palette_[static_cast<size_t>(index)] = RGB(r, g, b);
}

void TDIB::Fill(uint32_t value) {
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = ScanLine(y);
    switch (bit_count_) {
      // Only width_ bytes are set, so the padding at the row's end keeps its contents.
      case 8: std::memset(row, static_cast<int>(value & 0xFF), static_cast<size_t>(width_)); break;
      case 24:
        for (int x = 0; x < width_; ++x) Px24::Store(row, x, value);
        break;
      default:
        for (int x = 0; x < width_; ++x) Px32::Store(row, x, value & 0xFFFFFF);
        break;
    }
  }
}

int TDIB::FloodFill(int x, int y, uint32_t value) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint32_t target = Pixel(x, y);
  const uint32_t mask = bit_count_ == 8 ? 0xFF : 0xFFFFFF;
  // Without this exit the painted pixels would still equal target, and the loop below would keep
  // pushing them for ever.
  if (target == (value & mask)) return 0;
  // Span filling with an explicit stack: no recursion, whatever the size of the area.
  int changed = 0;
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // An entry can be out of date: a span painted after it was pushed may already have covered it.
    if (Pixel(sx, sy) != target) continue;
    int left = sx;
    while (left > 0 && Pixel(left - 1, sy) == target) --left;
    int right = sx;
    while (right + 1 < width_ && Pixel(right + 1, sy) == target) ++right;
    for (int i = left; i <= right; ++i) {
      SetPixel(i, sy, value);
      ++changed;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool match = Pixel(i, ny) == target;
        // One seed per run is enough, since popping it widens to the whole run. If columns 2, 3
        // and 6 match, only 2 and 6 are pushed.
        if (match && !inRun) stack.emplace_back(i, ny);
        inRun = match;
      }
    }
  }
  return changed;
}

TColor TDIB::PixelColor(int x, int y) const {
  const uint32_t v = Pixel(x, y);
  // ColorTable hands out the vector itself, so a caller may have shortened it; an index past its
  // end gives black.
  if (bit_count_ == 8) return (v & 0xFF) < palette_.size() ? palette_[v & 0xFF] : clBlack;
  return static_cast<TColor>(XrgbToColor(v));
}

void TDIB::Assign(const TDIB& source) {
  if (&source == this) return;
  width_ = source.width_;
  height_ = source.height_;
  bit_count_ = source.bit_count_;
  pitch_ = source.pitch_;
  pixels_ = source.pixels_;
  palette_ = source.palette_;
  Transparent = source.Transparent;
}

}  // namespace tarvel
