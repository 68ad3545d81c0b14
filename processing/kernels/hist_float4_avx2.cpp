// Histogram of four-float slices, AVX2 variant: two pixels per step.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_avx2.h"

namespace {

// Sums the counts of the inner rectangle's rows like the plain variant, but gives the row counter
// both a 128-bit and a 256-bit sample converter.
template <bool Three>
int countFloat4(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4], float scale,
                const float matrix[3][4], const QRect& innerRect) {
  const kmo_sample_sse_t s1(wb, scale, matrix);
  // Derived from s1, which must be built first; both then share the same white balance, scale and
  // matrix.
  const kmo_sample_avx2_t s2(s1);
  int counted = 0;
  // An empty rectangle has its bottom above its top, so the loop does not run and the count is 0.
  for (int y = innerRect.top(); y <= innerRect.bottom(); ++y)
    counted +=
        kmo_countPixelsAVX2<Three>(s1, s2, bins, in.row<const float>(y), innerRect.left(), innerRect.right());
  return counted;
}

}  // namespace

// Needs a processor with AVX2; the dispatcher checks that before choosing it.
int calcHistFloat3SlicedData_AVX_base(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                      float scale, const float matrix[3][4], const QRect& innerRect) {
  return countFloat4<true>(bins, in, wb, scale, matrix, innerRect);
}

int calcHistFloat4SlicedData_AVX_base(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                      float scale, const float matrix[3][4], const QRect& innerRect) {
  return countFloat4<false>(bins, in, wb, scale, matrix, innerRect);
}
