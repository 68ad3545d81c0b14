// Gray levels into RGBA pixels through the 32-bit tone curve, plain
// variant: four columns per step with streaming stores, prefetching the
// source; the columns the vector loop leaves one at a time.
#include <emmintrin.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cstdint>

#include "processing/kernels/mono_kernels.h"
#include "vocab/cpu_features.h"

// Turns each gray level into one 32-bit pixel by clamping it to 0..65535, truncating it and
// looking it up in the curve, which therefore needs 65536 entries. The work covers the part of the
// outer rectangle that both slices can hold. The second function chooses between this loop and the
// AVX2 one at run time.
void g2bwprocess(const QRect& outer, const data_slice_t* levels, data_slice_t* out, const quint32* curve) {
  if (!levels || !out || !levels->data || !out->data || !curve) return;
  const int m = std::min({outer.width(), levels->size, out->size});
  const int h = std::min({outer.height(), levels->size, out->size});
  const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(65535.0f);
  for (int y = 0; y < h; ++y) {
    const float* in = levels->row<float>(y);
    quint32* dst = out->row<quint32>(y);
    // One test per row is enough: each step advances 16 bytes, so the alignment holds along the
    // row. A streaming store to an unaligned address would fault.
    const bool aligned = (reinterpret_cast<std::uintptr_t>(dst) & 15) == 0;
    int x = 0;
    for (; x + 4 <= m; x += 4) {
      _mm_prefetch(reinterpret_cast<const char*>(in + x + 64), _MM_HINT_T0);
      alignas(16) int idx[4];
      // With zero as the second operand, max turns not-a-number into 0. Clamping must precede the
      // conversion: -3 gives index 0 and 70000 gives 65535.
      _mm_store_si128(reinterpret_cast<__m128i*>(idx),
                      _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(in + x), zero), top)));
      const __m128i px = _mm_setr_epi32(static_cast<int>(curve[idx[0]]), static_cast<int>(curve[idx[1]]),
                                        static_cast<int>(curve[idx[2]]), static_cast<int>(curve[idx[3]]));
      if (aligned)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), px);
      else
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), px);
    }
    for (; x < m; ++x) dst[x] = curve[kmo_curveIndex(in[x])];
  }
  // Streaming stores are weakly ordered; the fence completes them before any later store.
  _mm_sfence();
}

// The AVX2 variant also repeats edge pixels up to four columns and rows further; the plain one
// writes nothing there.
void g2bwprocess_map1(const QRect& outer, const data_slice_t* levels, data_slice_t* out, const quint32* curve) {
  if (kmo_isAVX2())
    g2bwprocess_avx(outer, levels, out, curve);
  else
    g2bwprocess(outer, levels, out, curve);
}
