// The half-float conversion of float slices with the F16C instructions.
#include <immintrin.h>

#include "processing/kernels/float_to_half.h"

void convertFloat2Half_128aligned(float* dst, float* src, uint n, float scale) {
  const bool scaled = scale >= 0.5f;
  const __m256 factor = _mm256_set1_ps(0.98f);
  __m128i* out = reinterpret_cast<__m128i*>(dst);
  uint start = 0;
  for (; n - start >= 8; start += 8) {  // start never passes n
    __m256 v = _mm256_loadu_ps(src + start);
    if (scaled) v = _mm256_mul_ps(v, factor);
    _mm_stream_si128(out + start / 8, _mm256_cvtps_ph(v, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
  }
  // The last values that do not fill a group of eight, one at a time with
  // the same rounding.
  quint16* tail = reinterpret_cast<quint16*>(dst);
  for (; start < n; ++start) {
    const float value = scaled ? src[start] * 0.98f : src[start];
    tail[start] = _cvtss_sh(value, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  }
  // Cache-bypassing stores are weakly ordered: make them visible before the
  // caller hands the slice to another thread.
  _mm_sfence();
}
