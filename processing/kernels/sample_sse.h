#pragma once
// The sample transform on four lanes: one four-float pixel, or one mosaic
// cell gathered into colour-index order, becomes three output levels.
//   1. p[k] = min(v[k] x multiplier[k], 65535); not-a-number gives 65535.
//   2. Three colours: p[1] = (p[1] + p[3]) / 2, p[3] = 0.
//   3. q[c] = (m[c][0] p[0] + m[c][1] p[1]) + (m[c][2] p[2] + m[c][3] p[3]).
//   4. q[c] clamped to 0 (not-a-number gives 0), then to 65535.
//   5. level = q[c] truncated.
// The operations are single precision in exactly this order; the kernel
// sources are built without contraction into fused multiply-adds, so every
// variant gives the same levels.
#include <pmmintrin.h>

#include "processing/kernels/sample_setup.h"

namespace {

struct kmo_sample_sse_t {
  __m128 mul, row0, row1, row2, top, zero, half, keep02, keep1;

  kmo_sample_sse_t(const float wb[4], float scale, const float matrix[3][4]) {
    float m[4];
    kmo_sampleMultipliers(wb, scale, m);
    mul = _mm_loadu_ps(m);
    row0 = _mm_loadu_ps(matrix[0]);
    row1 = _mm_loadu_ps(matrix[1]);
    row2 = _mm_loadu_ps(matrix[2]);
    top = _mm_set1_ps(65535.0f);
    zero = _mm_setzero_ps();
    half = _mm_set1_ps(0.5f);
    keep02 = _mm_castsi128_ps(_mm_setr_epi32(-1, 0, -1, 0));
    keep1 = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
  }

  // Levels of one pixel in lanes 0..2 (lane 3 repeats lane 2).
  template <bool Three>
  __m128i levels(__m128 v) const {
    // minps returns its second operand when the first is not a number.
    __m128 p = _mm_min_ps(_mm_mul_ps(v, mul), top);
    if (Three) {
      // Lane 1 of p + [p0, p3, p2, p3] is p1 + p3.
      const __m128 sum = _mm_add_ps(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 2, 3, 0)));
      p = _mm_or_ps(_mm_and_ps(p, keep02), _mm_and_ps(_mm_mul_ps(sum, half), keep1));
    }
    // Pairwise horizontal sums give (a0 + a1) + (a2 + a3) per row.
    const __m128 h01 = _mm_hadd_ps(_mm_mul_ps(row0, p), _mm_mul_ps(row1, p));
    const __m128 t2 = _mm_mul_ps(row2, p);
    const __m128 q = _mm_hadd_ps(h01, _mm_hadd_ps(t2, t2));
    // maxps returns its second operand (0) when the first is not a number.
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(q, zero), top));
  }
};

// The RGBA word of three levels: lut bytes in memory order, alpha 255.
inline quint32 kmo_rgbaOfLevels(const uchar* lut, __m128i levels) {
  alignas(16) qint32 l[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(l), levels);
  return quint32(lut[l[0]]) | quint32(lut[l[1]]) << 8 | quint32(lut[l[2]]) << 16 | 0xFF000000u;
}

// Counts three levels in their 8-level bins.
template <typename Bins>
inline void kmo_countLevels(Bins* bins, __m128i levels) {
  alignas(16) qint32 l[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(l), _mm_srli_epi32(levels, 3));
  ++bins[l[0]].c[0];
  ++bins[l[1]].c[1];
  ++bins[l[2]].c[2];
}

// A mosaic cell gathered into colour-index order: columns x and x2 of the
// cell rows a and b.
inline __m128 kmo_gatherCell(const mosaic_pattern_t& pattern, const float* a, const float* b, int x, int x2) {
  alignas(16) float v[4];
  v[pattern.channel[0]] = a[x];
  v[pattern.channel[1]] = a[x2];
  v[pattern.channel[2]] = b[x];
  v[pattern.channel[3]] = b[x2];
  return _mm_load_ps(v);
}

// Shuffles that gather two neighbouring mosaic cells from four columns of a
// cell's two rows: [a0 a1 a2 a3] (first row) and [b0 b1 b2 b3] (second
// row). shuffle(X, Y, first) is the left cell in colour-index order,
// shuffle(X, Y, second) the right one; X and Y are the rows in the order
// given by rowsSwapped.
template <int P>
struct mosaic_shuffle {
  static constexpr quint32 filters = mosaicPatterns[P].filters;
  static constexpr bool rowsSwapped = filters == FILTERS_GBRG || filters == FILTERS_BGGR;
  static constexpr int first = (filters == FILTERS_GBRG || filters == FILTERS_RGGB) ? _MM_SHUFFLE(0, 1, 1, 0)
                                                                                    : _MM_SHUFFLE(1, 0, 0, 1);
  static constexpr int second = first + 0xAA;  // every source index + 2

  // The left and right cells of four columns from x of the rows a and b.
  static __m128 left(const float* a, const float* b, int x) {
    const __m128 ra = _mm_loadu_ps(a + x), rb = _mm_loadu_ps(b + x);
    return rowsSwapped ? _mm_shuffle_ps(rb, ra, first) : _mm_shuffle_ps(ra, rb, first);
  }
  static __m128 right(const float* a, const float* b, int x) {
    const __m128 ra = _mm_loadu_ps(a + x), rb = _mm_loadu_ps(b + x);
    return rowsSwapped ? _mm_shuffle_ps(rb, ra, second) : _mm_shuffle_ps(ra, rb, second);
  }
};

// Renders four-float pixels [begin, end) of one row into RGBA words.
template <bool Three>
inline void kmo_renderPixelsSSE(const kmo_sample_sse_t& s, const uchar* lut, const float* src, quint32* dst,
                                int begin, int end) {
  for (int x = begin; x < end; ++x)
    dst[x] = kmo_rgbaOfLevels(lut, s.levels<Three>(_mm_loadu_ps(src + 4 * x)));
}

// Counts four-float pixels [first, last] of one row; returns how many.
template <bool Three, typename Bins>
inline int kmo_countPixelsSSE(const kmo_sample_sse_t& s, Bins* bins, const float* src, int first, int last) {
  for (int x = first; x <= last; ++x) kmo_countLevels(bins, s.levels<Three>(_mm_loadu_ps(src + 4 * x)));
  return last >= first ? last - first + 1 : 0;
}

}  // namespace
