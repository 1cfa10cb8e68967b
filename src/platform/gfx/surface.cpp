// The surface's memory, format, colour matching, clipper, locks and single pixels.
// Fills are in surface_fill.cpp, blits in surface_blit.cpp.
#include "platform/gfx/surface.h"

#include <atomic>
#include <cstring>
#include <new>

#include "platform/core/errors.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dib.h"
#include "platform/gfx/pixel_format.h"
#include "platform/gfx/surface_clip.h"
#include "platform/gfx/surface_convert.h"

namespace tarvel {

using namespace pixfmt;

namespace {

// Larger surfaces are refused rather than attempted: no picture of the system comes near.
constexpr int64_t kMaxSurfaceBytes = int64_t{1} << 30;

// 3-3-2 colour cube, so an 8-bit surface without a palette of its own still shows colours.
std::vector<TColor> DefaultPalette() {
  std::vector<TColor> palette(256);
  for (int i = 0; i < 256; ++i) {
    // The index holds three bits of red, three of green and two of blue, each stretched to 0..255.
    // Index 37 (001 001 01) gives 36, 36, 85.
    const int r = (i >> 5) & 7;
    const int g = (i >> 2) & 7;
    const int b = i & 3;
    palette[static_cast<size_t>(i)] =
        RGB(static_cast<uint8_t>(r * 255 / 7), static_cast<uint8_t>(g * 255 / 7), static_cast<uint8_t>(b * 255 / 3));
  }
  return palette;
}

int CheckedDepth(int bitCount) {
  if (!IsSupportedDepth(bitCount)) throw EGraphicsError(Format("Unsupported pixel depth %d", bitCount));
  return bitCount;
}

uint64_t NextIdentity() {
  // Shared by all threads; relaxed order is enough because the numbers only have to differ. The
  // first one given out is 1.
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

// Without a TDirectDraw the depth is 32, which LoadPNG relies on when it reads four-byte pixels
// straight into the surface. An unsupported display depth throws from here.
TDirectDrawSurface::TDirectDrawSurface(TDirectDraw* directDraw)
    : ddraw_(directDraw), bit_count_(directDraw ? CheckedDepth(directDraw->BitCount()) : 32),
      palette_(DefaultPalette()), identity_(NextIdentity()) {}

// Defined here because canvas.h makes TCanvas a complete type, which destroying canvas_ needs.
TDirectDrawSurface::~TDirectDrawSurface() = default;

void TDirectDrawSurface::RequireUnlocked(const char* operation) const {
  // The pixel pointer handed out by Lock must stay valid until Unlock.
  if (lock_count_ > 0) throw EGraphicsError(Format("TDirectDrawSurface cannot %s while locked", operation));
}

// Size, pitch and pixel pointer change together here. The clip region is cut to the surface's
// size, so it has to be rebuilt last, from the new values.
void TDirectDrawSurface::SetGeometry(int width, int height, int bitCount, int pitch, uint8_t* pixels) {
  width_ = width;
  height_ = height;
  bit_count_ = bitCount;
  pitch_ = pitch;
  pixels_ = pixels;
  Touched();
  UpdateClipRegion();
}

void TDirectDrawSurface::SetSize(int width, int height) {
  RequireUnlocked("change its size");
  if (width <= 0 || height <= 0) {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(owned_);
    SetGeometry(0, 0, bit_count_, 0, nullptr);
    return;
  }
  const int64_t bytes = bit_count_ / 8;
  // 100 pixels at 24 bits make 300 bytes, already a multiple of four; 1024 pixels at 16 bits make
  // 2048, which the next step raises to 2112.
  int64_t pitch = (static_cast<int64_t>(width) * bytes + 3) & ~int64_t{3};
  // Rows a multiple of 512 bytes long (1024 pixels at 16 bits, 1024 or 512 at 32) would put
  // a column's pixels into only a few cache sets, so that drawing down a tall column (a
  // window's frame) misses the cache on every row and evicts the rows around it: one cache
  // line of slack spreads the rows over all the sets.
  if (pitch % 512 == 0) pitch += 64;
  const int64_t total = pitch * height;
  if (pitch > INT32_MAX || total > kMaxSurfaceBytes) throw EGraphicsError("TDirectDrawSurface cannot be made");
  try {
    std::vector<uint8_t> memory(static_cast<size_t>(total), 0);
    // pixels_ still points at the previous memory after the swap, until SetGeometry below replaces
    // it.
    owned_.swap(memory);
  } catch (const std::bad_alloc&) {
    throw EGraphicsError("TDirectDrawSurface cannot be made");
  }
  SetGeometry(width, height, bit_count_, static_cast<int>(pitch), owned_.data());
}

void TDirectDrawSurface::SetBitCount(int bitCount) {
  CheckedDepth(bitCount);
  RequireUnlocked("change its depth");
  // When OwnsPixels is false, even the same depth goes on to SetSize, which gives the surface
  // zeroed memory of its own. Old pixels are not converted in either case.
  if (bitCount == bit_count_ && OwnsPixels()) return;  // same depth: nothing changes
  bit_count_ = bitCount;
  SetSize(width_, height_);
}

void TDirectDrawSurface::WrapPixels(void* pixels, int width, int height, int pitch, int bitCount) {
  CheckedDepth(bitCount);
  RequireUnlocked("take other pixels");
  std::vector<uint8_t>().swap(owned_);
  // Unusable arguments leave an empty surface rather than throwing. The pitch must hold a full
  // row, so 10 pixels at 24 bits need at least 30 bytes; it need not be a multiple of four.
  if (!pixels || width <= 0 || height <= 0 || pitch < width * (bitCount / 8)) {
    SetGeometry(0, 0, bitCount, 0, nullptr);
    return;
  }
  // The memory stays the caller's and must outlive its use here.
  SetGeometry(width, height, bitCount, pitch, static_cast<uint8_t*>(pixels));
}

uint32_t TDirectDrawSurface::ColorMatch(TColor color) const {
  // TColor has red in the low byte, so it is swapped before encoding: $0000FF becomes $FF0000.
  // DeviceToColor goes the other way.
  const uint32_t xrgb = ColorToXrgb(static_cast<uint32_t>(ColorToRGB(color)) & 0xFFFFFF);
  return EncodeXrgb(PixelLayout{bit_count_, &palette_}, xrgb);
}

TColor TDirectDrawSurface::DeviceToColor(uint32_t value) const {
  return static_cast<TColor>(XrgbToColor(DecodeToXrgb(PixelLayout{bit_count_, &palette_}, value)));
}

void TDirectDrawSurface::SetTransparentColor(uint32_t deviceValue) {
  // The key is compared and kept as a device value, not as a TColor.
  if (deviceValue == color_key_) return;  // the same key: nothing changes
  color_key_ = deviceValue;
  Touched();
}

void TDirectDrawSurface::SetClipRects(const std::vector<TRect>& rects) {
  clip_rects_ = rects;
  ClipRectsChanged();
}

void TDirectDrawSurface::SetClipRect(const TRect& rect) {
  clip_rects_.assign(1, rect);
  ClipRectsChanged();
}

void TDirectDrawSurface::ClipRectsChanged() {
  // Set even for an empty list, which then clips everything away; only ClearClipper brings back
  // drawing on the whole surface.
  has_clipper_ = true;
  // The pieces must be renewed before UpdateClipRegion, which reads them and not clip_rects_.
  DisjointRects(clip_rects_, clip_pieces_);
  UpdateClipRegion();
}

void TDirectDrawSurface::ClearClipper() {
  clip_rects_.clear();
  clip_pieces_.clear();
  has_clipper_ = false;
  UpdateClipRegion();
}

void TDirectDrawSurface::SetPaintLimit(const std::vector<TRect>& rects) {
  DisjointRects(rects, paint_limit_);
  // As with the clipper, an empty list forbids all drawing, while ClearPaintLimit lifts the limit.
  has_paint_limit_ = true;
  UpdateClipRegion();
}

void TDirectDrawSurface::ClearPaintLimit() {
  paint_limit_.clear();
  has_paint_limit_ = false;
  UpdateClipRegion();
}

// Rebuilds the region as surface, clipper and paint limit cut together. On a 100 x 50 surface,
// clip (80, 0, 120, 30) and limit (0, 10, 90, 50) leave (80, 10, 90, 30). The inputs are kept
// uncut, so a later, larger size can show more of them.
void TDirectDrawSurface::UpdateClipRegion() {
  clip_region_.clear();
  if (IsEmpty()) return;
  const TRect client = ClientRect();
  auto add = [this](const TRect& piece) {
    if (!has_paint_limit_) {
      clip_region_.push_back(piece);
      return;
    }
    for (const TRect& limit : paint_limit_) {
      TRect part;
      if (IntersectRects(piece, limit, part)) clip_region_.push_back(part);
    }
  };
  if (!has_clipper_) {
    add(client);
    return;
  }
  for (const TRect& r : clip_pieces_) {
    TRect piece;
    if (IntersectRects(r, client, piece)) add(piece);
  }
}

bool TDirectDrawSurface::Lock(DDSURFACEDESC& desc) {
  Touched();
  // A failed lock is not counted and leaves desc unfilled, so it needs no Unlock.
  if (IsEmpty()) return false;
  desc.lpSurface = pixels_;
  desc.lPitch = pitch_;
  desc.dwWidth = static_cast<uint32_t>(width_);
  desc.dwHeight = static_cast<uint32_t>(height_);
  desc.dwRGBBitCount = static_cast<uint32_t>(bit_count_);
  ++lock_count_;
  return true;
}

void TDirectDrawSurface::Unlock() {
  // Surplus calls are ignored. A count of -1 would make the next Lock bring it to 0, and
  // RequireUnlocked would then let the memory change under a pointer in use.
  if (lock_count_ > 0) --lock_count_;
}

uint32_t TDirectDrawSurface::GetPixel(int x, int y) const {
  // Outside the surface the result is 0, which a real pixel can also hold.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  uint32_t value = 0;
  WithFormat(bit_count_, [&](auto f) { value = decltype(f)::Load(ScanLine(y), x); });
  return value;
}

void TDirectDrawSurface::SetPixel(int x, int y, uint32_t value) {
  // Only the surface's bounds are tested; the clip region does not apply here.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  WithFormat(bit_count_, [&](auto f) { decltype(f)::Store(ScanLine(y), x, value); });
}

TCanvas& TDirectDrawSurface::Canvas() {
  // Made on first use; it keeps a plain pointer back to this surface, which owns it.
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(this);
  return *canvas_;
}

void TDirectDrawSurface::LoadFromDIB(const TDIB& dib) {
  RequireUnlocked("load a bitmap");
  const int depth = ddraw_ ? ddraw_->BitCount() : dib.BitCount();
  // The depth must be set before SetSize, which works out the pitch from it.
  bit_count_ = CheckedDepth(depth);
  // Only an 8-bit bitmap on an 8-bit surface brings its palette along; otherwise the surface keeps
  // its own and colours are converted to it.
  if (depth == 8 && dib.BitCount() == 8) palette_ = dib.ColorTable();
  SetSize(dib.Width(), dib.Height());
  if (IsEmpty()) return;
  if (depth == dib.BitCount() && (depth != 8 || palette_ == dib.ColorTable())) {
    const size_t rowBytes = static_cast<size_t>(width_) * static_cast<size_t>(depth / 8);
    // Copied row by row because the pitches can differ: 1024 pixels at 32 bits take 4096 bytes in
    // the DIB but 4160 here.
    for (int y = 0; y < height_; ++y) std::memcpy(ScanLine(y), dib.ScanLine(y), rowBytes);
    return;
  }
  RowConverter converter(PixelLayout{dib.BitCount(), &dib.ColorTable()}, PixelLayout{bit_count_, &palette_});
  for (int y = 0; y < height_; ++y) converter.Convert(dib.ScanLine(y), 0, nullptr, width_, ScanLine(y));
}

}  // namespace tarvel
