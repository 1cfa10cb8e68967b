// Software pixel surfaces in 8 (paletted), 16 (RGB565), 24 and 32 (XRGB8888) bits per pixel,
// with the blit, colour-key, lock and clipper operations the drawing code relies on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/types.h"

namespace tarvel {

class TCanvas;
class TDIB;
class TDirectDrawSurface;

// The display's drawing object: it fixes the pixel depth of every surface made on it.
// Owned by the display; surfaces keep a non-owning pointer.
class TDirectDraw : public TObject {
 public:
  explicit TDirectDraw(int bitCount) : bit_count_(bitCount) {}
  int BitCount() const { return bit_count_; }

 private:
  int bit_count_;
};

// Blit flags and the blit record, with the values the drawing primitives pass.
inline constexpr uint32_t DDBLT_COLORFILL = 0x00000400;
inline constexpr uint32_t DDBLT_KEYSRC = 0x00008000;
inline constexpr uint32_t DDBLT_ROP = 0x00020000;
inline constexpr uint32_t DDBLT_WAIT = 0x01000000;

// Raster operations.
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;

struct DDBLTFX {
  uint32_t dwSize = 0;
  uint32_t dwROP = 0;
  uint32_t dwFillColor = 0;
};

// What a lock yields: the pixels of the whole surface.
struct DDSURFACEDESC {
  void* lpSurface = nullptr;  // not owned: valid until Unlock
  int32_t lPitch = 0;         // bytes per row
  uint32_t dwWidth = 0;
  uint32_t dwHeight = 0;
  uint32_t dwRGBBitCount = 0;
};

class TDirectDrawSurface : public TObject {
 public:
  // A surface made on the display's drawing object takes its depth; without one it is 32 bits.
  explicit TDirectDrawSurface(TDirectDraw* directDraw = nullptr);
  ~TDirectDrawSurface() override;

  TDirectDraw* DDraw() const { return ddraw_; }

  // Gives the surface its own pixel memory of that size (contents black). Width or height
  // of 0 or less leaves an empty surface. Raises EGraphicsError "TDirectDrawSurface cannot be
  // made" when the memory cannot be had.
  void SetSize(int width, int height);
  // Changes the depth (8, 16, 24, 32) of an own-memory surface, keeping its size.
  void SetBitCount(int bitCount);
  // Wraps pixels that someone else owns (a presented texture, a video frame); nothing is
  // freed by the surface. The memory must outlive the surface or the next SetSize/Wrap.
  void WrapPixels(void* pixels, int width, int height, int pitch, int bitCount);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bit_count_; }
  int Pitch() const { return pitch_; }
  TRect ClientRect() const { return TRect{0, 0, width_, height_}; }
  bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
  // Writable pixels count as changed (see Revision).
  uint8_t* Bits() {
    Touched();
    return pixels_;
  }
  const uint8_t* Bits() const { return pixels_; }
  uint8_t* ScanLine(int y) {
    Touched();
    return pixels_ + static_cast<intptr_t>(y) * pitch_;
  }
  const uint8_t* ScanLine(int y) const { return pixels_ + static_cast<intptr_t>(y) * pitch_; }

  // Device value of a colour in this surface's format (system colours resolved). On 8 bits
  // the nearest palette entry.
  uint32_t ColorMatch(TColor color) const;
  // The device value turned back into a TColor ($00BBGGRR).
  TColor DeviceToColor(uint32_t value) const;
  // 256 entries of $00BBGGRR; used by 8-bit surfaces.
  std::vector<TColor>& Palette() {
    Touched();
    return palette_;
  }
  const std::vector<TColor>& Palette() const { return palette_; }

  // Colour key of the surface as a source: pixels equal to it are skipped by transparent copies.
  void SetTransparentColor(uint32_t deviceValue);
  uint32_t TransparentColor() const { return color_key_; }

  // Changes with every change of the pixels, the size, the depth, the palette or the colour
  // key: everything that writes pixels goes through the writable accessors, Lock, the fills
  // or the blits, which all count. What is worked out from the pixels may be kept while it
  // stays the same.
  uint64_t Revision() const { return revision_; }
  // Never the same for two surfaces of the process, also one made where another was freed:
  // with the revision it tells that a surface still holds what was seen of it.
  uint64_t Identity() const { return identity_; }
  // Kept by colour-keyed copies from this surface: where its rows hold pixels other than the
  // key (surface_blit.cpp), for a surface that is copied again and again unchanged.
  struct TKeyRuns;
  mutable std::shared_ptr<const TKeyRuns> key_runs;
  mutable uint64_t key_runs_wanted = 0;  // the revision at which a keyed copy last saw it
  mutable int key_runs_uses = 0;         // keyed copies of it seen at that revision

  // Clipper: blits into this surface are further limited to the union of these rectangles.
  void SetClipRects(const std::vector<TRect>& rects);
  // The same with one rectangle.
  void SetClipRect(const TRect& rect);
  void ClearClipper();
  bool HasClipper() const { return has_clipper_; }
  const std::vector<TRect>& ClipRects() const { return clip_rects_; }
  // Where blits may write: the client rectangle without a clipper, else the clipper's
  // rectangles cut to the client rectangle and made disjoint (no pixel is covered twice).
  const std::vector<TRect>& ClipRegion() const { return clip_region_; }
  // A limit beneath the clipper: while set, blits and fills write only inside these
  // rectangles as well, whatever clipper the drawing code sets meanwhile. The frame uses it to
  // repaint only the damaged parts of the screen with the drawing code unchanged.
  void SetPaintLimit(const std::vector<TRect>& rects);
  void ClearPaintLimit();
  bool HasPaintLimit() const { return has_paint_limit_; }
  // True when the pixels belong to the surface (SetSize), false when they are borrowed
  // (WrapPixels) or there are none.
  bool OwnsPixels() const { return pixels_ != nullptr && pixels_ == owned_.data(); }

  // The whole surface filled with a device value (no clipper).
  void Fill(uint32_t deviceValue);
  // A rectangle filled, clipped to the surface and the clipper.
  void FillRect(const TRect& rect, uint32_t deviceValue);

  // Copies srcRect of source to (x, y), through source's colour key when transparent; clipped
  // to both surfaces and to this surface's clipper. Sources of another depth are converted.
  void Draw(int x, int y, const TRect& srcRect, const TDirectDrawSurface* source, bool transparent);
  void Draw(int x, int y, const TDirectDrawSurface* source, bool transparent);
  // Nearest-neighbour copy of srcRect into destRect.
  void StretchDraw(const TRect& destRect, const TRect& srcRect, const TDirectDrawSurface* source,
                   bool transparent);

  // The raw blit: DDBLT_COLORFILL fills destRect (nullptr: whole surface) with fx.dwFillColor;
  // DDBLT_ROP copies srcRect of source to destRect with fx.dwROP (SRCCOPY, SRCPAINT, SRCAND,
  // SRCINVERT; stretched when the sizes differ), DDBLT_KEYSRC through source's colour key.
  // Returns false when nothing could be done (unknown flags or operation).
  bool Blt(const TRect* destRect, const TDirectDrawSurface* source, const TRect* srcRect,
           uint32_t flags, const DDBLTFX& fx);

  // Nested locks of the whole surface; the pixels stay put while locked.
  bool Lock(DDSURFACEDESC& desc);
  void Unlock();
  int LockCount() const { return lock_count_; }

  uint32_t GetPixel(int x, int y) const;        // 0 outside
  void SetPixel(int x, int y, uint32_t value);  // ignored outside

  // The GDI-style canvas on this surface. Release it (Canvas().Release()) when done.
  TCanvas& Canvas();

  // Size, depth and pixels taken from a DIB (converted to this surface's depth when it was
  // made on a display object, else the DIB's own depth).
  void LoadFromDIB(const TDIB& dib);

 private:
  TDirectDraw* ddraw_;  // not owned
  int width_ = 0;
  int height_ = 0;
  int bit_count_ = 32;
  int pitch_ = 0;
  uint8_t* pixels_ = nullptr;       // owned_ or borrowed
  std::vector<uint8_t> owned_;
  std::vector<TColor> palette_;
  uint32_t color_key_ = 0;
  bool has_clipper_ = false;
  std::vector<TRect> clip_rects_;
  std::vector<TRect> clip_pieces_;  // clip_rects_ made disjoint
  int lock_count_ = 0;
  std::unique_ptr<TCanvas> canvas_;
  std::vector<TRect> clip_region_;  // derived from clip_rects_, the paint limit and the size
  bool has_paint_limit_ = false;
  uint64_t revision_ = 1;
  uint64_t identity_;
  void Touched() { ++revision_; }
  std::vector<TRect> paint_limit_;  // disjoint

  void SetGeometry(int width, int height, int bitCount, int pitch, uint8_t* pixels);
  void ClipRectsChanged();
  void UpdateClipRegion();
  void RequireUnlocked(const char* operation) const;
};

}  // namespace tarvel
