// Copies between surfaces: opaque, colour-keyed, stretched (nearest neighbour) and the
// raster operations, converting between depths where the formats differ. Every copy is
// clipped once here, to the source, to the destination and to its clipper; the rows are then
// handed to the loops of surface_kernels.h chosen for the format and operation.
#include <algorithm>
#include <cstring>
#include <memory>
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

}  // namespace

// Where a surface's rows are not the key: per row, spans in which every pixel is shown
// (copied whole) or that mix shown pixels with short keyed gaps (copied through the key);
// what lies outside the spans is the key and is not touched at all.
struct TDirectDrawSurface::TKeyRuns {
  struct Span {
    int32_t left;
    int32_t right;
    bool opaque;
  };
  uint64_t revision;
  uint32_t key;
  std::vector<uint32_t> row_start;  // spans of row y: [row_start[y], row_start[y + 1])
  std::vector<Span> spans;
};

namespace {

using TKeyRuns = TDirectDrawSurface::TKeyRuns;

// Shown runs this close together are copied as one span through the key: a gap this short
// costs less to test than to jump over.
constexpr int kKeyGap = 16;

template <class F>
std::shared_ptr<const TKeyRuns> BuildKeyRuns(const TDirectDrawSurface& source, uint32_t key) {
  auto runs = std::make_shared<TKeyRuns>();
  runs->revision = source.Revision();
  runs->key = key;
  const uint32_t k = key & F::kMask;
  runs->row_start.reserve(static_cast<size_t>(source.Height()) + 1);
  for (int y = 0; y < source.Height(); ++y) {
    runs->row_start.push_back(static_cast<uint32_t>(runs->spans.size()));
    const uint8_t* row = source.ScanLine(y);
    const int w = source.Width();
    int x = 0;
    while (x < w) {
      while (x < w && F::Load(row, x) == k) ++x;
      if (x >= w) break;
      const int left = x;
      while (x < w && F::Load(row, x) != k) ++x;
      auto& spans = runs->spans;
      const bool joins = spans.size() > runs->row_start.back() && left - spans.back().right < kKeyGap;
      if (joins) {
        spans.back().right = x;
        spans.back().opaque = false;
      } else {
        spans.push_back(TKeyRuns::Span{left, x, true});
      }
    }
  }
  runs->row_start.push_back(static_cast<uint32_t>(runs->spans.size()));
  return runs;
}

// The runs of a source that keyed copies take again and again unchanged: none for the first
// copies at a revision (a cache redrawn whenever its control's look changes, as a button's
// under a moving pointer, is not worth indexing), then kept until it changes.
constexpr int kKeyedCopiesBeforeRuns = 2;

template <class F>
const TKeyRuns* KeyRunsFor(const TDirectDrawSurface& source, uint32_t key) {
  if (!source.OwnsPixels()) return nullptr;  // borrowed pixels change behind the surface's back
  const std::shared_ptr<const TKeyRuns>& kept = source.key_runs;
  if (kept && kept->revision == source.Revision() && kept->key == key) return kept.get();
  if (source.key_runs_wanted != source.Revision()) {
    source.key_runs_wanted = source.Revision();
    source.key_runs_uses = 0;
  }
  if (source.key_runs_uses < kKeyedCopiesBeforeRuns) {
    ++source.key_runs_uses;
    return nullptr;
  }
  source.key_runs = BuildKeyRuns<F>(source, key);
  return source.key_runs.get();
}

// One row of a keyed copy by its runs: columns sx .. sx + n of the source row to d.
template <class F, class Op>
void RowByRuns(uint8_t* d, const uint8_t* s, const TKeyRuns& runs, int sourceRow, int sx, int n, uint32_t key) {
  const uint32_t first = runs.row_start[static_cast<size_t>(sourceRow)];
  const uint32_t last = runs.row_start[static_cast<size_t>(sourceRow) + 1];
  for (uint32_t i = first; i < last; ++i) {
    const TKeyRuns::Span& span = runs.spans[i];
    const int l = std::max(span.left, sx);
    const int r = std::min(span.right, sx + n);
    if (l >= r) continue;
    uint8_t* dp = d + static_cast<intptr_t>(l - sx) * F::kBytes;
    const uint8_t* sp = s + static_cast<intptr_t>(l) * F::kBytes;
    if (span.opaque) {
      RowOpaque<F, Op>(dp, sp, r - l);
    } else {
      RowKeyed<F, Op>(dp, sp, r - l, key);
    }
  }
}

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
      // Asked once for the whole copy: a copy cut into several clip pieces is still one use of
      // the source at its revision.
      const TKeyRuns* runs = same && job.keyed ? KeyRunsFor<F>(job.source, job.key) : nullptr;
      for (const TRect& piece : job.dest.ClipRegion()) {
        TRect c;
        if (!IntersectRects(d, piece, c)) continue;
        const int n = c.Width();
        const int sx = s.Left + (c.Left - d.Left);
        const int sy = s.Top + (c.Top - d.Top);
        if (same) {
          // The rows' addresses step by the pitches, worked out once: the surface counts every
          // writable row it hands out as a change, which per row would cost a store and keep
          // the compiler from holding the pitch in a register (small pictures have short rows).
          const TDirectDrawSurface& source = job.source;
          uint8_t* dr = job.dest.ScanLine(c.Top) + static_cast<intptr_t>(c.Left) * F::kBytes;
          const uint8_t* sr = source.ScanLine(sy);
          const intptr_t destPitch = job.dest.Pitch();
          const intptr_t sourcePitch = source.Pitch();
          const intptr_t sourceLeft = static_cast<intptr_t>(sx) * F::kBytes;
          for (int y = c.Top; y < c.Bottom; ++y, dr += destPitch, sr += sourcePitch) {
            if (runs != nullptr) {
              RowByRuns<F, Op>(dr, sr, *runs, sy + (y - c.Top), sx, n, job.key);
            } else if (job.keyed) {
              RowKeyed<F, Op>(dr, sr + sourceLeft, n, job.key);
            } else {
              RowOpaque<F, Op>(dr, sr + sourceLeft, n);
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
        while (left < right && StretchSourceCoord(left, dr.Left, dr.Width(), sr.Left, sr.Width()) < 0) ++left;
        while (right > left && StretchSourceCoord(right - 1, dr.Left, dr.Width(), sr.Left, sr.Width()) >= srcW) --right;
        const int n = right - left;
        if (n <= 0) continue;
        xs.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) xs[static_cast<size_t>(i)] = StretchSourceCoord(left + i, dr.Left, dr.Width(), sr.Left, sr.Width());
        row.resize(static_cast<size_t>(n) * F::kBytes);
        mask.resize(static_cast<size_t>(n));

        int previousSy = -1;
        uint8_t* previousRow = nullptr;
        int stretchedSy = -1;  // the source row that row holds stretched, for the raster operations
        for (int y = c.Top; y < c.Bottom; ++y) {
          const int sy = StretchSourceCoord(y, dr.Top, dr.Height(), sr.Top, sr.Height());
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
            } else if constexpr (std::is_same_v<Op, OpCopy>) {
              RowStretch<F, Op>(d, s, xs.data(), n);
            } else {
              // A raster operation: the source row is stretched once aside and combined from
              // there, with every destination row it lands on, in whole blocks.
              if (sy != stretchedSy) {
                RowStretch<F, OpCopy>(row.data(), s, xs.data(), n);
                stretchedSy = sy;
              }
              RowOpaque<F, Op>(d, row.data(), n);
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
