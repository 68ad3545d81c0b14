// Gray levels into RGBA pixels through the 32-bit tone curve, AVX2
// variant: eight columns per step with a gather from the curve and
// streaming stores, prefetching the source. Each row's last pixel is
// repeated into up to four following columns and the last row into up to
// four following rows, never past the slice's side.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "processing/kernels/mono_kernels.h"

namespace {

inline int levelIndex(float v) {
  if (!(v > 0.0f)) return 0;
  return v < 65535.0f ? static_cast<int>(v) : 65535;
}

}  // namespace

void g2bwprocess_avx(const QRect& outer, const data_slice_t* levels, data_slice_t* out, const quint32* curve) {
  if (!levels || !out || !levels->data || !out->data || !curve) return;
  const int side = out->size;
  const int m = std::min({outer.width(), levels->size, side});
  const int h = std::min({outer.height(), levels->size, side});
  if (m <= 0 || h <= 0) return;
  const __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(65535.0f);
  const int* table = reinterpret_cast<const int*>(curve);
  for (int y = 0; y < h; ++y) {
    const float* in = levels->row<float>(y);
    quint32* dst = out->row<quint32>(y);
    const bool aligned = (reinterpret_cast<std::uintptr_t>(dst) & 31) == 0;
    int x = 0;
    for (; x + 8 <= m; x += 8) {
      _mm_prefetch(reinterpret_cast<const char*>(in + x + 64), _MM_HINT_T0);
      const __m256i idx = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(_mm256_loadu_ps(in + x), zero), top));
      const __m256i px = _mm256_i32gather_epi32(table, idx, 4);
      if (aligned)
        _mm256_stream_si256(reinterpret_cast<__m256i*>(dst + x), px);
      else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x), px);
    }
    for (; x < m; ++x) dst[x] = curve[levelIndex(in[x])];
    for (int p = m; p < std::min(m + 4, side); ++p) dst[p] = dst[m - 1];
  }
  _mm_sfence();
  const int padWidth = std::min(m + 4, side);
  const quint32* last = out->row<quint32>(h - 1);
  for (int y = h; y < std::min(h + 4, side); ++y)
    std::memcpy(out->row<quint32>(y), last, static_cast<size_t>(padWidth) * sizeof(quint32));
}
