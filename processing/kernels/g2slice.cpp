// One-colour raw samples into gray levels and codes, 128-bit vectors: eight
// 16-bit or four float samples per step, levels written with streaming
// stores; the columns the vector loop leaves one at a time.
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>

#include "processing/kernels/mono_kernels.h"

namespace {

// Subtracts black from each sample, clamps the result to a level of 0..65535 and stores it, then
// uses the truncated level as an index into the grey table to get the code. Rows are converted by
// vector steps with scalar helpers for the remaining columns, and both follow the same arithmetic.
// Codes and histogram counts are read back from the finished row, so a row must be converted
// before it is coded and counted.
inline float level16(quint16 s, float b) {
  float v = static_cast<float>(s) - b;
  if (!(v > 0.0f)) v = 0.0f;
  if (v > 65535.0f) v = 65535.0f;
  return v;
}

// Scale applies before black, so black is in scaled units: 0.5 with scale 1000 and black 100 gives
// 400.
inline float levelFloat(float f, float scale, float b) {
  const float scaled = f * scale;
  float v = scaled - b;
  if (!(v > 0.0f)) v = 0.0f;  // negative or not a number
  if (v > 65535.0f) v = 65535.0f;
  return v;
}

// Stores four levels: streaming when the address allows it.
inline void put4(float* out, __m128 v) {
  // Checked at each store because the slice's row address is not assumed to be aligned, and a
  // streaming store needs 16 bytes.
  if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0)
    _mm_stream_ps(out, v);
  else
    _mm_storeu_ps(out, v);
}

// Holds the constants of one call, so that both row loops share them.
struct mono_sse_t {
  __m128 black, mul, zero, top;
  mono_sse_t(float b, float scale)
      : black(_mm_set1_ps(b)), mul(_mm_set1_ps(scale)), zero(_mm_setzero_ps()), top(_mm_set1_ps(65535.0f)) {}
  // max(v, 0) takes 0 for not-a-number: the second operand wins.
  __m128 clamp(__m128 v) const { return _mm_min_ps(_mm_max_ps(v, zero), top); }
  // The samples arrive widened to 32 bits, so the signed conversion is exact and never negative.
  __m128 from16(__m128i s) const { return clamp(_mm_sub_ps(_mm_cvtepi32_ps(s), black)); }
  __m128 fromFloat(__m128 f) const { return clamp(_mm_sub_ps(_mm_mul_ps(f, mul), black)); }
};

void row16(const quint16* s, int w, float b, const mono_sse_t& k, float* out) {
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    // Interleaving with zero widens the low four samples without a sign: 65535 stays 65535 rather
    // than becoming -1.
    put4(out + x, k.from16(_mm_unpacklo_epi16(eight, _mm_setzero_si128())));
    put4(out + x + 4, k.from16(_mm_unpackhi_epi16(eight, _mm_setzero_si128())));
  }
  for (; x < w; ++x) out[x] = level16(s[x], b);
}

void rowFloat(const float* s, int w, float b, float scale, const mono_sse_t& k, float* out) {
  int x = 0;
  for (; x + 4 <= w; x += 4) put4(out + x, k.fromFloat(_mm_loadu_ps(s + x)));
  for (; x < w; ++x) out[x] = levelFloat(s[x], scale, b);
}

}  // namespace

void g2slice(const raw_source_t& src, const QRect& outer, data_slice_t* levels, data_slice_t* codes, float black,
             float scale, const QRect& inner, hist_t<4>* bins, const quint32* grey) {
  if (!levels || !codes || !levels->data || !codes->data) return;
  if (!src.mono16 && !src.monoFloat) return;
  const int h = std::min({outer.height(), levels->size, codes->size});
  const int w = std::min({outer.width(), levels->size, codes->size});
  if (h <= 0 || w <= 0) return;
  const mono_sse_t k(black, scale);
  // Both ends are inclusive and relative to the slice. With w 256 and an inner rectangle of
  // columns 4 to 300, columns 4 to 255 are counted.
  const int countFrom = std::max(0, inner.left()), countTo = std::min(w - 1, inner.right());
  for (int y = 0; y < h; ++y) {
    float* out = levels->row<float>(y);
    const int imageRow = outer.top() + y;
    // 16-bit samples win when both sources are set, and scale is not applied to them.
    if (src.mono16)
      row16(src.at(src.mono16, imageRow, outer.left()), w, black, k, out);
    else
      rowFloat(src.at(src.monoFloat, imageRow, outer.left()), w, black, scale, k, out);
    quint32* code = codes->row<quint32>(y);
    // The clamp keeps the index within 0..65535, so grey must hold 65536 entries.
    for (int x = 0; x < w; ++x) code[x] = grey[static_cast<int>(out[x])];
    if (y < inner.top() || y > inner.bottom()) continue;
    // The low byte of the code selects the bin, and only channel 0 is counted.
    for (int x = countFrom; x <= countTo; ++x) ++bins[code[x] & 0xFF].c[0];
  }
  _mm_sfence();
}
