// Linear (three- or four-colour) data to slices, AVX2 variant: two pixels
// per vector; an odd last pixel of a row alone.
#include <immintrin.h>

#include "processing/kernels/convert_setup.h"

namespace {

// The black levels stand in the vector twice, since lanes 0 to 3 hold pixel x and lanes 4 to 7
// pixel x + 1.
struct linear_avx_t {
  __m256 black, mul, zero, top;
  linear_avx_t(const float* b, float scale)
      : black(_mm256_setr_ps(b[0], b[1], b[2], b[3], b[0], b[1], b[2], b[3])),
        mul(_mm256_set1_ps(scale)),
        zero(_mm256_setzero_ps()),
        top(_mm256_set1_ps(65535.0f)) {}

  // The operand order matters: the maximum returns its second operand when the first is not a
  // number, so zero must come second.
  __m256 fromFloat(__m256 f) const {
    return _mm256_min_ps(_mm256_max_ps(_mm256_sub_ps(_mm256_mul_ps(f, mul), black), zero), top);
  }
  // Needs no upper clamp: a 16-bit sample is at most 65535, and subtracting a black level of 0 or
  // more cannot raise it.
  __m256 from16(__m128i fourPairs) const {
    return _mm256_max_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(fourPairs)), black), zero);
  }
  static void put(float* out, int* idx, __m256 v) {
    _mm256_storeu_ps(out, v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(idx), _mm256_cvttps_epi32(v));
  }
};

}  // namespace

void l2slice_avx(const raw_source_t& src, const slice_job_t& job) {
  const linear_avx_t k(job.black, job.scale);
  const int x0 = job.outer.left(), w = job.outer.width();
  kmo_linearSlice(src, job, [&](kmo_linear_source kind, int row, float* out, int* idx) {
    int x = 0;
    // With w = 5 the pairs start at 0 and 2, and x = 4 is left for the scalar call.
    for (; x + 2 <= w; x += 2) {
      __m256 v;
      switch (kind) {
        case kmo_linear_source::float4:
          v = k.fromFloat(_mm256_loadu_ps(*src.at(src.float4, row, x0 + x)));
          break;
        case kmo_linear_source::float3: {
          const float* s = *src.at(src.float3, row, x0 + x);
          // Reads six floats in a row, so both pixels must be adjacent in memory.
          v = k.fromFloat(_mm256_setr_ps(s[0], s[1], s[2], 0.0f, s[3], s[4], s[5], 0.0f));
          break;
        }
        case kmo_linear_source::ushort4:
          v = k.from16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(*src.at(src.ushort4, row, x0 + x))));
          break;
        default: {
          const quint16* s = *src.at(src.ushort3, row, x0 + x);
          // The casts may wrap, 40000 becoming -25536, but from16 widens without sign and gets
          // 40000 back.
          v = k.from16(_mm_setr_epi16(static_cast<short>(s[0]), static_cast<short>(s[1]),
                                      static_cast<short>(s[2]), 0, static_cast<short>(s[3]),
                                      static_cast<short>(s[4]), static_cast<short>(s[5]), 0));
          break;
        }
      }
      linear_avx_t::put(out + 4 * x, idx + 4 * x, v);
    }
    // For an even w, x equals w here and no pixel remains.
    kmo_linearRowScalar(src, kind, row, x0, x, w, job.black, job.scale, out, idx);
  });
}
