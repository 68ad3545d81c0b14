// The inside of a full-size X-Trans slice, AVX2 variant: eight pixels of a
// row per step, one 256-bit weight vector per window cell and output colour.
// Each lane adds the window's cells in the same order, with the same
// multiplications, as the plain kernel adds them into its four-colour
// vector (a zero weight adds +0, which changes no sum of levels), so the
// floats, codes and counts are the plain kernel's to the bit.
#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "processing/kernels/xtrans_kernels.h"

namespace {

// The weights of eight pixels that start at pattern column `phase`: for
// each window cell n and output colour k, lane j holds the weight of pixel
// phase + j (mod 6).
struct row_weights_t {
  __m256 w[9][3];
};

void buildWeights(const lin_coeffs2_t* coeffs, int p, int phase, row_weights_t& out) {
  for (int n = 0; n < 9; ++n)
    for (int k = 0; k < 3; ++k) {
      alignas(32) float lanes[8];
      for (int j = 0; j < 8; ++j) lanes[j] = coeffs[p * 6 + (phase + j) % 6].weights[n][k];
      out.w[n][k] = _mm256_load_ps(lanes);
    }
}

// The table indices kmo_xtransCode takes for eight levels: 0 for a level
// not above 0, the truncated level below 65535, 65535 from there on.
inline __m256i codeIndices(__m256 v) {
  const __m256 positive = _mm256_cmp_ps(v, _mm256_setzero_ps(), _CMP_GT_OQ);
  const __m256i whole = _mm256_cvttps_epi32(_mm256_min_ps(v, _mm256_set1_ps(65535.0f)));
  return _mm256_and_si256(whole, _mm256_castps_si256(positive));
}

}  // namespace

void fujixt_lin_interpolate_area_AVX2(const lin_coeffs2_t* coeffs, const QPoint& origin, const QSize& size,
                                      const data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes,
                                      const QRect& inner, hist_t<4>* bins, const uchar* codeTable, int rowBegin,
                                      int rowEnd) {
  int w = 0, h = 0;
  if (!kmo_xtransArea(size, rawPlane, floats, codes, w, h)) return;
  const int x1 = origin.x(), y1 = origin.y();
  if (x1 < 0 || y1 < 0) {
    fujixt_lin_interpolate_area(coeffs, origin, size, rawPlane, floats, codes, inner, bins, codeTable, rowBegin,
                                rowEnd);
    return;
  }
  const uchar zeroCode = codeTable[0];
  // The vectors of a row start at column 1 and move on by 8 columns, 2
  // pattern columns: three phases a row.
  const int phase0 = (x1 + 1) % 6;
  row_weights_t weights[6][3];
  for (int p = 0; p < 6; ++p)
    for (int s = 0; s < 3; ++s) buildWeights(coeffs, p, (phase0 + 2 * s) % 6, weights[p][s]);

  const __m256 zero = _mm256_setzero_ps();
  for (int y = std::max(1, rowBegin); y < std::min(h - 1, rowEnd); ++y) {
    const float* rows[3] = {rawPlane->row<float>(y - 1), rawPlane->row<float>(y), rawPlane->row<float>(y + 1)};
    float* out = floats->row<float>(y);
    uchar* code = codes->row<uchar>(y);
    const int p = (y1 + y) % 6;
    int x = 1, step = 0;
    for (; x + 8 <= w - 1; x += 8, step = step == 2 ? 0 : step + 1) {
      const row_weights_t& W = weights[p][step];
      __m256 acc[3] = {zero, zero, zero};
      for (int n = 0; n < 9; ++n) {
        const __m256 s = _mm256_loadu_ps(rows[n / 3] + x - 1 + n % 3);
        for (int k = 0; k < 3; ++k) acc[k] = _mm256_add_ps(acc[k], _mm256_mul_ps(s, W.w[n][k]));
      }
      // Colour-planar vectors into four-float pixels (the fourth 0).
      const __m256 rg0 = _mm256_unpacklo_ps(acc[0], acc[1]), rg1 = _mm256_unpackhi_ps(acc[0], acc[1]);
      const __m256 b0 = _mm256_unpacklo_ps(acc[2], zero), b1 = _mm256_unpackhi_ps(acc[2], zero);
      const __m256 p04 = _mm256_shuffle_ps(rg0, b0, 0x44), p15 = _mm256_shuffle_ps(rg0, b0, 0xEE);
      const __m256 p26 = _mm256_shuffle_ps(rg1, b1, 0x44), p37 = _mm256_shuffle_ps(rg1, b1, 0xEE);
      float* o = out + 4 * x;
      _mm256_storeu_ps(o, _mm256_permute2f128_ps(p04, p15, 0x20));
      _mm256_storeu_ps(o + 8, _mm256_permute2f128_ps(p26, p37, 0x20));
      _mm256_storeu_ps(o + 16, _mm256_permute2f128_ps(p04, p15, 0x31));
      _mm256_storeu_ps(o + 24, _mm256_permute2f128_ps(p26, p37, 0x31));

      alignas(32) qint32 index[3][8];
      for (int k = 0; k < 3; ++k)
        _mm256_store_si256(reinterpret_cast<__m256i*>(index[k]), codeIndices(acc[k]));
      alignas(32) quint32 packed[8];
      for (int j = 0; j < 8; ++j)
        packed[j] = quint32(codeTable[index[0][j]]) | quint32(codeTable[index[1][j]]) << 8 |
                    quint32(codeTable[index[2][j]]) << 16 | quint32(zeroCode) << 24;
      std::memcpy(code + 4 * x, packed, sizeof packed);
    }
    for (; x < w - 1; ++x) kmo_xtransPixel(coeffs[p * 6 + (x1 + x) % 6], rows, x, out, code, codeTable, zeroCode);
    if (y < inner.top() || y >= inner.bottom()) continue;
    for (int x = std::max(0, inner.left()); x < std::min(w, inner.right()); ++x)
      for (int k = 0; k < 3; ++k) ++bins[code[4 * x + k]].c[k];
  }
}
