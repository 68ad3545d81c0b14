// Histogram of mosaic slices (the four 2x2 Bayer codes), plain variant:
// cells are formed inside the inner rectangle, each cell is one sample. Four
// columns (two cells) per step, the columns left at the end of a row one cell
// at a time; an odd last column or row pairs with the one before it.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

template <int P, bool Three>
int countMosaic(const kmo_sample_sse_t& s, kmo_hist_bin_t* bins, const data_slice_t& in,
                const QRect& innerRect) {
  using shuffle = mosaic_shuffle<P>;
  const int left = innerRect.left(), right = innerRect.right(), bottom = innerRect.bottom();
  int counted = 0;
  for (int y = innerRect.top(); y <= bottom; y += 2) {
    const float* a = in.row<const float>(y);
    const float* b = in.row<const float>(kmo_cellPartner(y, bottom));
    int x = left;
    for (; x + 3 <= right; x += 4) {
      const __m128 ra = _mm_loadu_ps(a + x), rb = _mm_loadu_ps(b + x);
      const __m128 first = shuffle::rowsSwapped ? rb : ra, second = shuffle::rowsSwapped ? ra : rb;
      kmo_countLevels(bins, s.levels<Three>(_mm_shuffle_ps(first, second, shuffle::first)));
      kmo_countLevels(bins, s.levels<Three>(_mm_shuffle_ps(first, second, shuffle::second)));
      counted += 2;
    }
    for (; x <= right; x += 2, ++counted) {
      const int x2 = kmo_cellPartner(x, right);
      kmo_countLevels(bins, s.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a[x], a[x2], b[x], b[x2])));
    }
  }
  return counted;
}

template <bool Three>
int countColours(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                 float scale, const float matrix[3][4], const QRect& innerRect) {
  const kmo_sample_sse_t s(wb, scale, matrix);
  switch (kmo_mosaicPattern(filters)) {
    case 0:
      return countMosaic<0, Three>(s, bins, in, innerRect);
    case 1:
      return countMosaic<1, Three>(s, bins, in, innerRect);
    case 2:
      return countMosaic<2, Three>(s, bins, in, innerRect);
    case 3:
      return countMosaic<3, Three>(s, bins, in, innerRect);
    default:
      return 0;
  }
}

}  // namespace

int calcHistFloat1Color3SlicedData_SSE3_gw(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                           const float wb[4], float scale, const float matrix[3][4],
                                           const QRect& innerRect) {
  return countColours<true>(filters, bins, in, wb, scale, matrix, innerRect);
}

int calcHistFloat1Color4SlicedData_SSE3_gw(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                           const float wb[4], float scale, const float matrix[3][4],
                                           const QRect& innerRect) {
  return countColours<false>(filters, bins, in, wb, scale, matrix, innerRect);
}
