#pragma once
// The sample transform of sample_sse.h on eight lanes: two four-float
// pixels, or two mosaic cells, per step, with the matrix rows held twice.
// Only for sources built with AVX2.
#include <immintrin.h>

#include "processing/kernels/sample_sse.h"

namespace {

struct kmo_sample_avx2_t {
  __m256 mul, row0, row1, row2, top, zero, half, keep02, keep1;

  explicit kmo_sample_avx2_t(const kmo_sample_sse_t& s)
      : mul(_mm256_set_m128(s.mul, s.mul)),
        row0(_mm256_set_m128(s.row0, s.row0)),
        row1(_mm256_set_m128(s.row1, s.row1)),
        row2(_mm256_set_m128(s.row2, s.row2)),
        top(_mm256_set1_ps(65535.0f)),
        zero(_mm256_setzero_ps()),
        half(_mm256_set1_ps(0.5f)),
        keep02(_mm256_set_m128(s.keep02, s.keep02)),
        keep1(_mm256_set_m128(s.keep1, s.keep1)) {}

  // Levels of two pixels: lanes 0..2 and 4..6.
  template <bool Three>
  __m256i levels(__m256 v) const {
    __m256 p = _mm256_min_ps(_mm256_mul_ps(v, mul), top);
    if (Three) {
      const __m256 sum = _mm256_add_ps(p, _mm256_shuffle_ps(p, p, _MM_SHUFFLE(3, 2, 3, 0)));
      p = _mm256_or_ps(_mm256_and_ps(p, keep02), _mm256_and_ps(_mm256_mul_ps(sum, half), keep1));
    }
    const __m256 h01 = _mm256_hadd_ps(_mm256_mul_ps(row0, p), _mm256_mul_ps(row1, p));
    const __m256 t2 = _mm256_mul_ps(row2, p);
    const __m256 q = _mm256_hadd_ps(h01, _mm256_hadd_ps(t2, t2));
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(q, zero), top));
  }
};

// The RGBA words of two pixels' levels.
inline void kmo_rgbaOfLevels2(const uchar* lut, __m256i levels, quint32& first, quint32& second) {
  alignas(32) qint32 l[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(l), levels);
  first = quint32(lut[l[0]]) | quint32(lut[l[1]]) << 8 | quint32(lut[l[2]]) << 16 | 0xFF000000u;
  second = quint32(lut[l[4]]) | quint32(lut[l[5]]) << 8 | quint32(lut[l[6]]) << 16 | 0xFF000000u;
}

template <typename Bins>
inline void kmo_countLevels2(Bins* bins, __m256i levels) {
  alignas(32) qint32 l[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(l), _mm256_srli_epi32(levels, 3));
  ++bins[l[0]].c[0];
  ++bins[l[1]].c[1];
  ++bins[l[2]].c[2];
  ++bins[l[4]].c[0];
  ++bins[l[5]].c[1];
  ++bins[l[6]].c[2];
}

// Cells of eight columns from x of the mosaic rows a and b: cells 0 and 2
// (the lane halves of `even`), cells 1 and 3 (of `odd`).
template <int P>
inline void kmo_mosaicCells8(const float* a, const float* b, int x, __m256& even, __m256& odd) {
  using shuffle = mosaic_shuffle<P>;
  const __m256 ra = _mm256_loadu_ps(a + x), rb = _mm256_loadu_ps(b + x);
  const __m256 first = shuffle::rowsSwapped ? rb : ra, second = shuffle::rowsSwapped ? ra : rb;
  even = _mm256_shuffle_ps(first, second, shuffle::first);
  odd = _mm256_shuffle_ps(first, second, shuffle::second);
}

// Renders four-float pixels [begin, end) of one row: two per step, a last
// odd pixel alone.
template <bool Three>
inline void kmo_renderPixelsAVX2(const kmo_sample_sse_t& s1, const kmo_sample_avx2_t& s2, const uchar* lut,
                                 const float* src, quint32* dst, int begin, int end) {
  int x = begin;
  for (; x + 2 <= end; x += 2)
    kmo_rgbaOfLevels2(lut, s2.levels<Three>(_mm256_loadu_ps(src + 4 * x)), dst[x], dst[x + 1]);
  if (x < end) dst[x] = kmo_rgbaOfLevels(lut, s1.levels<Three>(_mm_loadu_ps(src + 4 * x)));
}

// Counts four-float pixels [first, last] of one row; returns how many.
template <bool Three, typename Bins>
inline int kmo_countPixelsAVX2(const kmo_sample_sse_t& s1, const kmo_sample_avx2_t& s2, Bins* bins,
                               const float* src, int first, int last) {
  int x = first;
  for (; x + 1 <= last; x += 2) kmo_countLevels2(bins, s2.levels<Three>(_mm256_loadu_ps(src + 4 * x)));
  if (x <= last) kmo_countLevels(bins, s1.levels<Three>(_mm_loadu_ps(src + 4 * x)));
  return last >= first ? last - first + 1 : 0;
}

}  // namespace
