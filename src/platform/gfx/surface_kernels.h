// The inner loops of fills and blits, one instantiation per pixel format and raster
// operation. Callers clip first; these loops trust their rectangles and never overlap
// source and destination (a blit of a surface onto itself goes through a copy).
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/core/types.h"
#include "platform/gfx/pixel_format.h"

namespace tarvel::kernels {

// The raster operations, on words or on vectors of words alike.
struct OpCopy {
  template <class T>
  static T Apply(T s, T) { return s; }
};
struct OpOr {
  template <class T>
  static T Apply(T s, T d) { return s | d; }
};
struct OpAnd {
  template <class T>
  static T Apply(T s, T d) { return s & d; }
};
struct OpXor {
  template <class T>
  static T Apply(T s, T d) { return s ^ d; }
};

// n words of a 16- or 32-bit format set to v, a cache line at a time.
template <class Word>
void FillWords(Word* __restrict p, size_t n, Word v) {
  constexpr size_t kWords = 64 / sizeof(Word);
  if (n < kWords) {
    // Short runs (the columns of frames and bevels) are not worth building a line for.
    for (size_t i = 0; i < n; ++i) p[i] = v;
    return;
  }
  Word line[kWords];
  for (size_t i = 0; i < kWords; ++i) line[i] = v;
  for (; n >= kWords; n -= kWords, p += kWords) std::memcpy(p, line, sizeof line);
  for (size_t i = 0; i < n; ++i) p[i] = v;
}

// One row of n pixels set to v.
template <class F>
void FillRow(uint8_t* __restrict row, int n, uint32_t v) {
  if constexpr (F::kBytes == 1) {
    std::memset(row, static_cast<int>(v & 0xFF), static_cast<size_t>(n));
  } else if constexpr (F::kBytes == 2) {
    FillWords(reinterpret_cast<uint16_t*>(row), static_cast<size_t>(n), static_cast<uint16_t>(v));
  } else if constexpr (F::kBytes == 4) {
    FillWords(reinterpret_cast<uint32_t*>(row), static_cast<size_t>(n), v);
  } else {
    // Three bytes a pixel: 64 pixels (192 bytes, a whole number of words) from a pattern.
    uint8_t pattern[192];
    for (int i = 0; i < 64; ++i) F::Store(pattern, i, v);
    int x = 0;
    for (; x + 64 <= n; x += 64) std::memcpy(row + 3 * x, pattern, sizeof pattern);
    for (; x < n; ++x) F::Store(row, x, v);
  }
}

// rect (already clipped) of the pixels at base, pitch bytes a row, set to v.
template <class F>
void FillRect(uint8_t* base, int pitch, const TRect& rect, uint32_t v) {
  const int n = rect.Width();
  uint8_t* row = base + static_cast<intptr_t>(rect.Top) * pitch + static_cast<intptr_t>(rect.Left) * F::kBytes;
  if (pitch == n * F::kBytes) {
    // Whole rows that follow each other: one run.
    FillRow<F>(row, n * rect.Height(), v);
    return;
  }
  if constexpr (F::kBytes == 2 || F::kBytes == 4) {
    using Word = std::conditional_t<F::kBytes == 2, uint16_t, uint32_t>;
    const Word w = static_cast<Word>(v);
    if (n <= 4) {
      // The one-pixel columns of frames and bevels: plain stores down the rows.
      for (int y = rect.Top; y < rect.Bottom; ++y, row += pitch) {
        Word* p = reinterpret_cast<Word*>(row);
        for (int x = 0; x < n; ++x) p[x] = w;
      }
      return;
    }
    // One 64-byte line of the value, built once, copied along every row; the rest of a row
    // is one short copy of its start.
    constexpr size_t kWords = 64 / sizeof(Word);
    Word line[kWords];
    for (size_t i = 0; i < kWords; ++i) line[i] = w;
    for (int y = rect.Top; y < rect.Bottom; ++y, row += pitch) {
      Word* p = reinterpret_cast<Word*>(row);
      size_t m = static_cast<size_t>(n);
      for (; m >= kWords; m -= kWords, p += kWords) std::memcpy(p, line, sizeof line);
      if (m != 0) std::memcpy(p, line, m * sizeof(Word));
    }
    return;
  }
  for (int y = rect.Top; y < rect.Bottom; ++y, row += pitch) FillRow<F>(row, n, v);
}

// d[i] = Op(s[i], d[i]) for n pixels.
template <class F, class Op>
void RowOpaque(uint8_t* __restrict d, const uint8_t* __restrict s, int n) {
  if constexpr (std::is_same_v<Op, OpCopy>) {
    std::memcpy(d, s, static_cast<size_t>(n) * F::kBytes);
  } else {
    // The operations are bitwise, so they work on the bytes alike, in 64-byte blocks.
    const size_t bytes = static_cast<size_t>(n) * F::kBytes;
    size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
      for (size_t j = 0; j < 64; ++j) d[i + j] = static_cast<uint8_t>(Op::Apply(s[i + j], d[i + j]));
    }
    for (; i < bytes; ++i) d[i] = static_cast<uint8_t>(Op::Apply(s[i], d[i]));
  }
}

// As RowOpaque, skipping source pixels equal to key.
template <class F, class Op>
void RowKeyed(uint8_t* __restrict d, const uint8_t* __restrict s, int n, uint32_t key) {
  const uint32_t k = key & F::kMask;
  int i = 0;
  if constexpr (F::kBytes == 2 || F::kBytes == 4) {
    // Sixteen bytes at a time: compare with the key, then blend the result with what was
    // there (compiler vector types: SIMD where the target has it, plain words elsewhere).
    using Word = std::conditional_t<F::kBytes == 2, uint16_t, uint32_t>;
    typedef Word Vector __attribute__((vector_size(16)));
    constexpr int kLanes = 16 / F::kBytes;
    const Vector keyVector = Vector{} + static_cast<Word>(k);
    for (; i + kLanes <= n; i += kLanes) {
      Vector sv;
      Vector dv;
      std::memcpy(&sv, s + i * F::kBytes, sizeof sv);
      std::memcpy(&dv, d + i * F::kBytes, sizeof dv);
      const Vector keyed = reinterpret_cast<Vector>(sv == keyVector);  // all ones: leave alone
      const Vector out = (Op::Apply(sv, dv) & ~keyed) | (dv & keyed);
      std::memcpy(d + i * F::kBytes, &out, sizeof out);
    }
  }
  for (; i < n; ++i) {
    const uint32_t sv = F::Load(s, i);
    if (sv != k) F::Store(d, i, Op::Apply(sv, F::Load(d, i)));
  }
}

// As RowOpaque, skipping pixels whose mask byte is set.
template <class F, class Op>
void RowMasked(uint8_t* __restrict d, const uint8_t* __restrict s, const uint8_t* __restrict mask, int n) {
  for (int i = 0; i < n; ++i) {
    if (mask[i]) continue;
    F::Store(d, i, Op::Apply(F::Load(s, i), F::Load(d, i)));
  }
}

// d[i] = Op(s[xs[i]], d[i]): one row of a nearest-neighbour stretch.
template <class F, class Op>
void RowStretch(uint8_t* __restrict d, const uint8_t* __restrict s, const int32_t* __restrict xs, int n) {
  if constexpr (F::kBytes == 2 || F::kBytes == 4) {
    // Gathered words, four a step so that loads and stores overlap; a raster operation
    // combines each with the word below it in the same step.
    using Word = std::conditional_t<F::kBytes == 2, uint16_t, uint32_t>;
    Word* __restrict dw = reinterpret_cast<Word*>(d);
    const Word* __restrict sw = reinterpret_cast<const Word*>(s);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
      const Word a = sw[xs[i]];
      const Word b = sw[xs[i + 1]];
      const Word c = sw[xs[i + 2]];
      const Word e = sw[xs[i + 3]];
      dw[i] = Op::Apply(a, dw[i]);
      dw[i + 1] = Op::Apply(b, dw[i + 1]);
      dw[i + 2] = Op::Apply(c, dw[i + 2]);
      dw[i + 3] = Op::Apply(e, dw[i + 3]);
    }
    for (; i < n; ++i) dw[i] = Op::Apply(sw[xs[i]], dw[i]);
  } else {
    for (int i = 0; i < n; ++i) F::Store(d, i, Op::Apply(F::Load(s, xs[i]), F::Load(d, i)));
  }
}

template <class F, class Op>
void RowStretchKeyed(uint8_t* __restrict d, const uint8_t* __restrict s, const int32_t* __restrict xs, int n,
                     uint32_t key) {
  const uint32_t k = key & F::kMask;
  for (int i = 0; i < n; ++i) {
    const uint32_t sv = F::Load(s, xs[i]);
    if (sv == k) continue;
    F::Store(d, i, Op::Apply(sv, F::Load(d, i)));
  }
}

}  // namespace tarvel::kernels
