// Copies between surfaces: opaque, colour-keyed, stretched (nearest neighbour) and the
// raster operations, converting between depths where the formats differ. Every copy is
// clipped once here, to the source, to the destination and to its clipper; the rows are then
// handed to the loops of surface_kernels.h chosen for the format and operation.
#include <cstring>
#include <optional>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/gfx/surface_clip.h"
#include "platform/gfx/surface_convert.h"
#include "platform/gfx/surface_kernels.h"

namespace tarvel {

namespace {

using namespace kernels;

enum class Rop { kCopy, kOr, kAnd, kXor };

bool RopFromCode(uint32_t code, Rop& rop) {
  switch (code) {
    case SRCCOPY: rop = Rop::kCopy; return true;
    case SRCPAINT: rop = Rop::kOr; return true;
    case SRCAND: rop = Rop::kAnd; return true;
    case SRCINVERT: rop = Rop::kXor; return true;
    default: return false;
  }
}

template <class Fn>
void WithOp(Rop rop, Fn&& fn) {
  switch (rop) {
    case Rop::kCopy: fn(OpCopy{}); break;
    case Rop::kOr: fn(OpOr{}); break;
    case Rop::kAnd: fn(OpAnd{}); break;
    case Rop::kXor: fn(OpXor{}); break;
  }
}

bool Reversed(const TRect& r) { return r.Right < r.Left || r.Bottom < r.Top; }

// One copy after validation. source is never the destination's own memory (see Run).
struct BlitJob {
  TDirectDrawSurface& dest;
  const TDirectDrawSurface& source;
  TRect destRect;
  TRect srcRect;
  Rop rop;
  bool keyed;
  uint32_t key;  // device value of the source's format
};

bool SameFormat(const TDirectDrawSurface& a, const TDirectDrawSurface& b) {
  return a.BitCount() == b.BitCount() && (a.BitCount() != 8 || a.Palette() == b.Palette());
}

PixelLayout LayoutOf(const TDirectDrawSurface& s) { return PixelLayout{s.BitCount(), &s.Palette()}; }

// Same size: rows of equal length, no scaling.
void CopyUnscaled(const BlitJob& job) {
  TRect s;
  if (!IntersectRects(job.srcRect, job.source.ClientRect(), s)) return;
  TRect d = s;
  OffsetRect(d, job.destRect.Left - job.srcRect.Left, job.destRect.Top - job.srcRect.Top);

  const bool same = SameFormat(job.source, job.dest);
  std::vector<uint8_t> row;
  std::vector<uint8_t> mask;
  // Built only when the formats differ: an 8-bit source fills a table on construction.
  std::optional<RowConverter> converter;
  if (!same) converter.emplace(LayoutOf(job.source), LayoutOf(job.dest));

  pixfmt::WithFormat(job.dest.BitCount(), [&](auto f) {
    using F = decltype(f);
    WithOp(job.rop, [&](auto op) {
      using Op = decltype(op);
      for (const TRect& piece : job.dest.ClipRegion()) {
        TRect c;
        if (!IntersectRects(d, piece, c)) continue;
        const int n = c.Width();
        const int sx = s.Left + (c.Left - d.Left);
        const int sy = s.Top + (c.Top - d.Top);
        if (same) {
          for (int y = c.Top; y < c.Bottom; ++y) {
            uint8_t* dr = job.dest.ScanLine(y) + static_cast<intptr_t>(c.Left) * F::kBytes;
            const uint8_t* sr = job.source.ScanLine(sy + (y - c.Top)) + static_cast<intptr_t>(sx) * F::kBytes;
            if (job.keyed) {
              RowKeyed<F, Op>(dr, sr, n, job.key);
            } else {
              RowOpaque<F, Op>(dr, sr, n);
            }
          }
          continue;
        }
        row.resize(static_cast<size_t>(n) * F::kBytes);
        mask.resize(static_cast<size_t>(n));
        for (int y = c.Top; y < c.Bottom; ++y) {
          uint8_t* dr = job.dest.ScanLine(y) + static_cast<intptr_t>(c.Left) * F::kBytes;
          const uint8_t* sr = job.source.ScanLine(sy + (y - c.Top));
          converter->Convert(sr, sx, nullptr, n, row.data());
          if (job.keyed) {
            converter->KeyMask(sr, sx, nullptr, n, job.key, mask.data());
            RowMasked<F, Op>(dr, row.data(), mask.data(), n);
          } else {
            RowOpaque<F, Op>(dr, row.data(), n);
          }
        }
      }
    });
  });
}

// Source coordinate of destination coordinate v (nearest neighbour, left/top aligned).
inline int MapCoord(int v, int destStart, int destLen, int srcStart, int srcLen) {
  return srcStart + static_cast<int>((static_cast<int64_t>(v - destStart) * srcLen) / destLen);
}

void CopyScaled(const BlitJob& job) {
  const TRect& dr = job.destRect;
  const TRect& sr = job.srcRect;
  const int srcW = job.source.Width();
  const int srcH = job.source.Height();
  const bool same = SameFormat(job.source, job.dest);
  std::vector<int32_t> xs;
  std::vector<uint8_t> row;
  std::vector<uint8_t> mask;
  // Built only when the formats differ: an 8-bit source fills a table on construction.
  std::optional<RowConverter> converter;
  if (!same) converter.emplace(LayoutOf(job.source), LayoutOf(job.dest));

  pixfmt::WithFormat(job.dest.BitCount(), [&](auto f) {
    using F = decltype(f);
    WithOp(job.rop, [&](auto op) {
      using Op = decltype(op);
      for (const TRect& piece : job.dest.ClipRegion()) {
        TRect c;
        if (!IntersectRects(dr, piece, c)) continue;
        // Columns: the source column of each destination column, with the ends that fall
        // outside the source cut off (the mapping only grows, so those lie at the ends).
        int left = c.Left;
        int right = c.Right;
        while (left < right && MapCoord(left, dr.Left, dr.Width(), sr.Left, sr.Width()) < 0) ++left;
        while (right > left && MapCoord(right - 1, dr.Left, dr.Width(), sr.Left, sr.Width()) >= srcW) --right;
        const int n = right - left;
        if (n <= 0) continue;
        xs.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) xs[static_cast<size_t>(i)] = MapCoord(left + i, dr.Left, dr.Width(), sr.Left, sr.Width());
        row.resize(static_cast<size_t>(n) * F::kBytes);
        mask.resize(static_cast<size_t>(n));

        int previousSy = -1;
        uint8_t* previousRow = nullptr;
        for (int y = c.Top; y < c.Bottom; ++y) {
          const int sy = MapCoord(y, dr.Top, dr.Height(), sr.Top, sr.Height());
          if (sy < 0 || sy >= srcH) continue;
          uint8_t* d = job.dest.ScanLine(y) + static_cast<intptr_t>(left) * F::kBytes;
          if constexpr (std::is_same_v<Op, OpCopy>) {
            // A plain copy of the same source row again: repeat the row just written.
            if (!job.keyed && sy == previousSy) {
              std::memcpy(d, previousRow, static_cast<size_t>(n) * F::kBytes);
              continue;
            }
          }
          const uint8_t* s = job.source.ScanLine(sy);
          if (same) {
            if (job.keyed) {
              RowStretchKeyed<F, Op>(d, s, xs.data(), n, job.key);
            } else {
              RowStretch<F, Op>(d, s, xs.data(), n);
            }
          } else {
            converter->Convert(s, 0, xs.data(), n, row.data());
            if (job.keyed) {
              converter->KeyMask(s, 0, xs.data(), n, job.key, mask.data());
              RowMasked<F, Op>(d, row.data(), mask.data(), n);
            } else {
              RowOpaque<F, Op>(d, row.data(), n);
            }
          }
          previousSy = sy;
          previousRow = d;
        }
      }
    });
  });
}

bool SharesMemory(const TDirectDrawSurface& a, const TDirectDrawSurface& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  const uint8_t* a0 = a.Bits();
  const uint8_t* a1 = a0 + static_cast<intptr_t>(a.Pitch()) * a.Height();
  const uint8_t* b0 = b.Bits();
  const uint8_t* b1 = b0 + static_cast<intptr_t>(b.Pitch()) * b.Height();
  return a0 < b1 && b0 < a1;
}

void Run(BlitJob job) {
  if (job.dest.IsEmpty() || job.source.IsEmpty() || job.destRect.IsEmpty() || job.srcRect.IsEmpty()) return;
  if (SharesMemory(job.dest, job.source)) {
    // Onto itself: copy the source part aside first, so no row reads what this blit wrote.
    TRect part;
    if (!IntersectRects(job.srcRect, job.source.ClientRect(), part)) return;
    TDirectDrawSurface copy;
    copy.SetBitCount(job.source.BitCount());
    copy.Palette() = job.source.Palette();
    copy.SetSize(part.Width(), part.Height());
    const size_t rowBytes = static_cast<size_t>(part.Width()) * static_cast<size_t>(job.source.BitCount() / 8);
    for (int y = 0; y < part.Height(); ++y) {
      std::memcpy(copy.ScanLine(y),
                  job.source.ScanLine(part.Top + y) + static_cast<intptr_t>(part.Left) * (job.source.BitCount() / 8),
                  rowBytes);
    }
    TRect srcRect = job.srcRect;
    OffsetRect(srcRect, -part.Left, -part.Top);
    Run(BlitJob{job.dest, copy, job.destRect, srcRect, job.rop, job.keyed, job.key});
    return;
  }
  if (job.destRect.Width() == job.srcRect.Width() && job.destRect.Height() == job.srcRect.Height()) {
    CopyUnscaled(job);
  } else {
    CopyScaled(job);
  }
}

}  // namespace

void TDirectDrawSurface::Draw(int x, int y, const TRect& srcRect, const TDirectDrawSurface* source, bool transparent) {
  if (!source || Reversed(srcRect)) return;
  const TRect destRect{x, y, x + srcRect.Width(), y + srcRect.Height()};
  Run(BlitJob{*this, *source, destRect, srcRect, Rop::kCopy, transparent, source->TransparentColor()});
}

void TDirectDrawSurface::Draw(int x, int y, const TDirectDrawSurface* source, bool transparent) {
  if (!source) return;
  Draw(x, y, source->ClientRect(), source, transparent);
}

void TDirectDrawSurface::StretchDraw(const TRect& destRect, const TRect& srcRect, const TDirectDrawSurface* source,
                                     bool transparent) {
  if (!source || Reversed(destRect) || Reversed(srcRect)) return;
  Run(BlitJob{*this, *source, destRect, srcRect, Rop::kCopy, transparent, source->TransparentColor()});
}

bool TDirectDrawSurface::Blt(const TRect* destRect, const TDirectDrawSurface* source, const TRect* srcRect,
                             uint32_t flags, const DDBLTFX& fx) {
  constexpr uint32_t kKnown = DDBLT_COLORFILL | DDBLT_KEYSRC | DDBLT_ROP | DDBLT_WAIT;
  if ((flags & ~kKnown) != 0) return false;
  const TRect dest = destRect ? *destRect : ClientRect();
  if (Reversed(dest)) return false;

  const bool fill = (flags & DDBLT_COLORFILL) != 0;
  const bool rop = (flags & DDBLT_ROP) != 0;
  if (fill == rop) return false;  // exactly one operation
  if (fill) {
    FillRect(dest, fx.dwFillColor);
    return true;
  }
  Rop op;
  if (!source || !RopFromCode(fx.dwROP, op)) return false;
  const TRect src = srcRect ? *srcRect : source->ClientRect();
  if (Reversed(src)) return false;
  const bool keyed = (flags & DDBLT_KEYSRC) != 0;
  Run(BlitJob{*this, *source, dest, src, op, keyed, source->TransparentColor()});
  return true;
}

}  // namespace tarvel
