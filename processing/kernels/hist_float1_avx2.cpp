// Histogram of mosaic slices, AVX2 variant: eight columns (four cells) per
// step, the rest of a row one cell at a time, with the plain variant's cells.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_avx2.h"

namespace {

// Counts mosaic cells with one shared body for three and four colours, selected by the template
// flag. The pattern is resolved once per slice into a compile-time constant, and the walker then
// calls one lambda for groups of four cells and another for single cells. Both lambdas add to the
// same bins and the same running count.
template <bool Three>
int countMosaic(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4], float scale,
                const float matrix[3][4], const QRect& r) {
  const kmo_sample_sse_t s1(wb, scale, matrix);
  // Built from s1, so that vector steps and single cells use the same parameters.
  const kmo_sample_avx2_t s2(s1);
  int counted = 0;
  kmo_forMosaicPattern(filters, [&](auto pattern) {
    constexpr int P = decltype(pattern)::value;
    kmo_walkMosaicCells<8>(
        in, r.top(), r.bottom(), r.left(), r.right(),
        [&](const float* a, const float* b, int, int x) {
          // Each register receives two of the four cells.
          __m256 even, odd;
          kmo_mosaicCells8<P>(a, b, x, even, odd);
          kmo_countLevels2(bins, s2.levels<Three>(even));
          kmo_countLevels2(bins, s2.levels<Three>(odd));
          // Ten columns make one full step, adding 4, and one single cell, adding 1: 5 samples per
          // row pair.
          counted += 4;
        },
        [&](const float* a, const float* b, int, int x, int x2) {
          // The second column is passed separately because a cell at an odd row end pairs with the
          // column before it.
          kmo_countLevels(bins, s1.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a, b, x, x2)));
          ++counted;
        });
  });
  return counted;
}

}  // namespace

int calcHistFloat1Color3SlicedData_AVX(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                       const float wb[4], float scale, const float matrix[3][4],
                                       const QRect& innerRect) {
  return countMosaic<true>(filters, bins, in, wb, scale, matrix, innerRect);
}

int calcHistFloat1Color4SlicedData_AVX(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                       const float wb[4], float scale, const float matrix[3][4],
                                       const QRect& innerRect) {
  return countMosaic<false>(filters, bins, in, wb, scale, matrix, innerRect);
}
