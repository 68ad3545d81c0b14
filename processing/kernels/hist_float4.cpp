// Histogram of four-float slices, plain variant: every pixel of the inner
// rectangle is one sample.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

// Walks the rows of the inner rectangle and adds up the pixels counted in each, with one body
// serving both colour counts through the template flag.
template <bool Three>
int countFloat4(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4], float scale,
                const float matrix[3][4], const QRect& innerRect) {
  // Prepared once per slice, as the parameters are the same for every row.
  const kmo_sample_sse_t s(wb, scale, matrix);
  int counted = 0;
  // Bottom and right are inclusive: a rectangle 256 rows high from 0 ends at row 255.
  for (int y = innerRect.top(); y <= innerRect.bottom(); ++y)
    counted +=
        kmo_countPixelsSSE<Three>(s, bins, in.row<const float>(y), innerRect.left(), innerRect.right());
  return counted;
}

}  // namespace

int calcHistFloat3SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const QRect& innerRect) {
  return countFloat4<true>(bins, in, wb, scale, matrix, innerRect);
}

// The dispatcher also sends three-colour slices here when filters is below 1000.
int calcHistFloat4SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const QRect& innerRect) {
  return countFloat4<false>(bins, in, wb, scale, matrix, innerRect);
}
