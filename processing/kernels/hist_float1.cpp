// Histogram of mosaic slices (the four 2x2 Bayer codes), plain variant:
// cells are formed inside the inner rectangle, each cell is one sample. Four
// columns (two cells) per step, the columns left at the end of a row one cell
// at a time; an odd last column or row pairs with the one before it.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

template <bool Three>
int countMosaic(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4], float scale,
                const float matrix[3][4], const QRect& r) {
  const kmo_sample_sse_t s(wb, scale, matrix);
  int counted = 0;
  kmo_forMosaicPattern(filters, [&](auto pattern) {
    constexpr int P = decltype(pattern)::value;
    using shuffle = mosaic_shuffle<P>;
    kmo_walkMosaicCells<4>(
        in, r.top(), r.bottom(), r.left(), r.right(),
        [&](const float* a, const float* b, int, int x) {
          kmo_countLevels(bins, s.levels<Three>(shuffle::left(a, b, x)));
          kmo_countLevels(bins, s.levels<Three>(shuffle::right(a, b, x)));
          counted += 2;
        },
        [&](const float* a, const float* b, int, int x, int x2) {
          kmo_countLevels(bins, s.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a, b, x, x2)));
          ++counted;
        });
  });
  return counted;
}

}  // namespace

int calcHistFloat1Color3SlicedData_SSE3_gw(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                           const float wb[4], float scale, const float matrix[3][4],
                                           const QRect& innerRect) {
  return countMosaic<true>(filters, bins, in, wb, scale, matrix, innerRect);
}

int calcHistFloat1Color4SlicedData_SSE3_gw(quint32 filters, kmo_hist_bin_t* bins, const data_slice_t& in,
                                           const float wb[4], float scale, const float matrix[3][4],
                                           const QRect& innerRect) {
  return countMosaic<false>(filters, bins, in, wb, scale, matrix, innerRect);
}
