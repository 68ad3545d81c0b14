// Built with the half-float conversion instructions enabled (this file only):
// it runs only where the processor reports them.
#include "processing/base/half_float.h"

#if defined(__F16C__)
#include <immintrin.h>
#endif

void convertHalf2Float_128(float* dst, const quint16* src, quint32 n) {
  quint32 i = 0;
#if defined(__F16C__)
  for (; i + 4 <= n; i += 4) {
    const __m128i halves = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + i));
    _mm_storeu_ps(dst + i, _mm_cvtph_ps(halves));
  }
#endif
  for (; i < n; i++) dst[i] = halfToFloat(src[i]);
}
