// Histogram of mosaic slices, AVX2 variant: eight columns (four cells) per
// step, the rest of a row one cell at a time, with the plain variant's cells.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_avx2.h"

namespace {

template <int P, bool Three>
int countMosaic(const kmo_sample_sse_t& s1, const kmo_sample_avx2_t& s2, kmo_hist_bin_t* bins,
                const data_slice_t& in, const QRect& innerRect) {
  using shuffle = mosaic_shuffle<P>;
  const int left = innerRect.left(), right = innerRect.right(), bottom = innerRect.bottom();
  int counted = 0;
  for (int y = innerRect.top(); y <= bottom; y += 2) {
    const float* a = in.row<const float>(y);
    const float* b = in.row<const float>(kmo_cellPartner(y, bottom));
    int x = left;
    for (; x + 7 <= right; x += 8) {
      const __m256 ra = _mm256_loadu_ps(a + x), rb = _mm256_loadu_ps(b + x);
      const __m256 first = shuffle::rowsSwapped ? rb : ra, second = shuffle::rowsSwapped ? ra : rb;
      kmo_countLevels2(bins, s2.levels<Three>(_mm256_shuffle_ps(first, second, shuffle::first)));
      kmo_countLevels2(bins, s2.levels<Three>(_mm256_shuffle_ps(first, second, shuffle::second)));
      counted += 4;
    }
    for (; x <= right; x += 2, ++counted) {
      const int x2 = kmo_cellPartner(x, right);
      kmo_countLevels(bins, s1.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a[x], a[x2], b[x], b[x2])));
    }
  }
  return counted;
}

template <bool Three>
int countColours(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                 float scale, const float matrix[3][4], const QRect& innerRect) {
  const kmo_sample_sse_t s1(wb, scale, matrix);
  const kmo_sample_avx2_t s2(s1);
  switch (kmo_mosaicPattern(filters)) {
    case 0:
      return countMosaic<0, Three>(s1, s2, bins, in, innerRect);
    case 1:
      return countMosaic<1, Three>(s1, s2, bins, in, innerRect);
    case 2:
      return countMosaic<2, Three>(s1, s2, bins, in, innerRect);
    case 3:
      return countMosaic<3, Three>(s1, s2, bins, in, innerRect);
    default:
      return 0;
  }
}

}  // namespace

int calcHistFloat1Color3SlicedData_AVX(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                       const float wb[4], float scale, const float matrix[3][4],
                                       const QRect& innerRect) {
  return countColours<true>(filters, bins, in, wb, scale, matrix, innerRect);
}

int calcHistFloat1Color4SlicedData_AVX(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                       const float wb[4], float scale, const float matrix[3][4],
                                       const QRect& innerRect) {
  return countColours<false>(filters, bins, in, wb, scale, matrix, innerRect);
}
