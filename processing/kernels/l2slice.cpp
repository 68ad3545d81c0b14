// Linear (three- or four-colour) data to slices, 128-bit variant: one pixel
// per vector, its channels in the four lanes.
#include <emmintrin.h>

#include "processing/kernels/convert_setup.h"

namespace {

struct linear_sse_t {
  __m128 black, mul, zero, top;
  linear_sse_t(const float* b, float scale)
      : black(_mm_loadu_ps(b)), mul(_mm_set1_ps(scale)), zero(_mm_setzero_ps()), top(_mm_set1_ps(65535.0f)) {}

  // Float samples: scaled, black subtracted, clamped (not a number -> 0).
  __m128 fromFloat(__m128 f) const {
    return _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_mul_ps(f, mul), black), zero), top);
  }
  // 16-bit samples (as 32-bit integers): s > b ? s - b : 0.
  __m128 from16(__m128i s) const { return _mm_max_ps(_mm_sub_ps(_mm_cvtepi32_ps(s), black), zero); }
  static void put(float* out, int* idx, __m128 v) {
    _mm_storeu_ps(out, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(idx), _mm_cvttps_epi32(v));
  }
};

}  // namespace

void l2slice(const raw_source_t& src, const slice_job_t& job) {
  const linear_sse_t k(job.black, job.scale);
  const int x0 = job.outer.left(), w = job.outer.width();
  kmo_linearSlice(src, job, [&](kmo_linear_source kind, int row, float* out, int* idx) {
    for (int x = 0; x < w; ++x) {
      __m128 v;
      switch (kind) {
        case kmo_linear_source::float4:
          v = k.fromFloat(_mm_loadu_ps(*src.at(src.float4, row, x0 + x)));
          break;
        case kmo_linear_source::float3: {
          const float* s = *src.at(src.float3, row, x0 + x);
          v = k.fromFloat(_mm_setr_ps(s[0], s[1], s[2], 0.0f));
          break;
        }
        case kmo_linear_source::ushort4: {
          const __m128i s =
              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(*src.at(src.ushort4, row, x0 + x)));
          v = k.from16(_mm_unpacklo_epi16(s, _mm_setzero_si128()));
          break;
        }
        default: {
          const quint16* s = *src.at(src.ushort3, row, x0 + x);
          v = k.from16(_mm_setr_epi32(s[0], s[1], s[2], 0));
          break;
        }
      }
      linear_sse_t::put(out + 4 * x, idx + 4 * x, v);
    }
  });
}
