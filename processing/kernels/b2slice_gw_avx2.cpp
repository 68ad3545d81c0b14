// Row-pair conversion of mosaic slices, AVX2 variant: sixteen columns of a
// 16-bit row (eight of a float row) per step, streamed into the float
// slice; the columns left at the end of a row one at a time.
#include <immintrin.h>

#include <cstdint>

#include "processing/kernels/convert_setup.h"

namespace {

inline bool aligned32(const float* p) {
  return (reinterpret_cast<std::uintptr_t>(p) & 31) == 0;
}

inline void put(float* out, int* idx, __m256 v, bool stream) {
  if (stream)
    _mm256_stream_ps(out, v);
  else
    _mm256_storeu_ps(out, v);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(idx), _mm256_cvttps_epi32(v));
}

void rowAvx(const quint16* s, int w, float b0, float b1, float* out, int* idx) {
  const __m256 black = _mm256_setr_ps(b0, b1, b0, b1, b0, b1, b0, b1), zero = _mm256_setzero_ps();
  const bool stream = aligned32(out);
  int x = 0;
  for (; x + 16 <= w; x += 16) {
    const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
    const __m256 lo = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(raw)));
    const __m256 hi = _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(raw, 1)));
    put(out + x, idx + x, _mm256_max_ps(_mm256_sub_ps(lo, black), zero), stream);
    put(out + x + 8, idx + x + 8, _mm256_max_ps(_mm256_sub_ps(hi, black), zero), stream);
  }
  kmo_mosaicRowScalar(s, x, w, b0, b1, out, idx);
}

void rowAvx(const float* s, int w, float b0, float b1, float scale, float* out, int* idx) {
  const __m256 black = _mm256_setr_ps(b0, b1, b0, b1, b0, b1, b0, b1), zero = _mm256_setzero_ps();
  const __m256 mul = _mm256_set1_ps(scale), top = _mm256_set1_ps(65535.0f);
  const bool stream = aligned32(out);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m256 scaled = _mm256_mul_ps(_mm256_loadu_ps(s + x), mul);
    // maxps gives its second operand (0) for a value that is not a number.
    put(out + x, idx + x, _mm256_min_ps(_mm256_max_ps(_mm256_sub_ps(scaled, black), zero), top), stream);
  }
  kmo_mosaicRowScalar(s, x, w, b0, b1, scale, out, idx);
}

}  // namespace

void b2slice_gw_avx(const raw_source_t& src, const slice_job_t& job) {
  const int x0 = job.outer.left(), w = job.outer.width();
  if (src.mono16) {
    kmo_rowPairSlice(src, job, [&](int row, float b0, float b1, float* out, int* idx) {
      rowAvx(src.at(src.mono16, row, x0), w, b0, b1, out, idx);
    });
  } else if (src.monoFloat) {
    kmo_rowPairSlice(src, job, [&](int row, float b0, float b1, float* out, int* idx) {
      rowAvx(src.at(src.monoFloat, row, x0), w, b0, b1, job.scale, out, idx);
    });
  }
  _mm_sfence();
}
