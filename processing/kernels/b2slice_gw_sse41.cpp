// Row-pair conversion of mosaic slices, SSE4.1 variant: eight columns of a
// 16-bit row (four of a float row) per step, streamed into the float slice;
// the columns left at the end of a row one at a time.
#include <smmintrin.h>

#include <cstdint>

#include "processing/kernels/convert_setup.h"

namespace {

inline bool aligned16(const float* p) {
  return (reinterpret_cast<std::uintptr_t>(p) & 15) == 0;
}

void rowSse(const quint16* s, int w, float b0, float b1, float* out, int* idx) {
  const __m128 black = _mm_setr_ps(b0, b1, b0, b1), zero = _mm_setzero_ps();
  const bool stream = aligned16(out);
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128 lo = _mm_cvtepi32_ps(_mm_cvtepu16_epi32(raw));
    const __m128 hi = _mm_cvtepi32_ps(_mm_cvtepu16_epi32(_mm_srli_si128(raw, 8)));
    // s > b ? s - b : 0, as max(s - b, 0) (+0 either way).
    const __m128 v0 = _mm_max_ps(_mm_sub_ps(lo, black), zero);
    const __m128 v1 = _mm_max_ps(_mm_sub_ps(hi, black), zero);
    if (stream) {
      _mm_stream_ps(out + x, v0);
      _mm_stream_ps(out + x + 4, v1);
    } else {
      _mm_storeu_ps(out + x, v0);
      _mm_storeu_ps(out + x + 4, v1);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(idx + x), _mm_cvttps_epi32(v0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(idx + x + 4), _mm_cvttps_epi32(v1));
  }
  kmo_mosaicRowScalar(s, x, w, b0, b1, out, idx);
}

void rowSse(const float* s, int w, float b0, float b1, float scale, float* out, int* idx) {
  const __m128 black = _mm_setr_ps(b0, b1, b0, b1), zero = _mm_setzero_ps();
  const __m128 mul = _mm_set1_ps(scale), top = _mm_set1_ps(65535.0f);
  const bool stream = aligned16(out);
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    const __m128 scaled = _mm_mul_ps(_mm_loadu_ps(s + x), mul);
    // maxps gives its second operand (0) for a value that is not a number.
    const __m128 v = _mm_min_ps(_mm_max_ps(_mm_sub_ps(scaled, black), zero), top);
    if (stream)
      _mm_stream_ps(out + x, v);
    else
      _mm_storeu_ps(out + x, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(idx + x), _mm_cvttps_epi32(v));
  }
  kmo_mosaicRowScalar(s, x, w, b0, b1, scale, out, idx);
}

}  // namespace

void b2slice_gw_sse(const raw_source_t& src, const slice_job_t& job) {
  const int x0 = job.outer.left(), w = job.outer.width();
  if (src.mono16) {
    kmo_rowPairSlice(src, job, [&](int row, float b0, float b1, float* out, int* idx) {
      rowSse(src.at(src.mono16, row, x0), w, b0, b1, out, idx);
    });
  } else if (src.monoFloat) {
    kmo_rowPairSlice(src, job, [&](int row, float b0, float b1, float* out, int* idx) {
      rowSse(src.at(src.monoFloat, row, x0), w, b0, b1, job.scale, out, idx);
    });
  }
  _mm_sfence();
}
