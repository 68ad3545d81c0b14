// Histogram of the rotated (45-degree) layout, plain variant. Only pixels well
// inside the valid diamond count: each row's valid span loses 16 columns on
// the left and 15 on the right (the last counted column lies one past the
// shortened span's end).
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

template <bool Three>
int countFujiR(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4], float scale,
               const float matrix[3][4], const QRect& innerRect, const QRect& tileRect, int D, int W) {
  const kmo_sample_sse_t s(wb, scale, matrix);
  int counted = 0;
  for (int y = innerRect.top(); y <= innerRect.bottom(); ++y) {
    int first, last;
    if (kmo_rotatedHistSpan(y, tileRect.top(), tileRect.left(), tileRect.right(), innerRect.left(),
                            innerRect.right(), D, W, first, last))
      counted += kmo_countPixelsSSE<Three>(s, bins, in.row<const float>(y), first, last);
  }
  return counted;
}

}  // namespace

int calcFujiRHistFloat3SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                       float scale, const float matrix[3][4], const QRect& innerRect,
                                       const QRect& tileRect, int D, int W) {
  return countFujiR<true>(bins, in, wb, scale, matrix, innerRect, tileRect, D, W);
}

int calcFujiRHistFloat4SlicedData_SSE3(kmo_hist_bin_t* bins, const data_slice_t& in, const float wb[4],
                                       float scale, const float matrix[3][4], const QRect& innerRect,
                                       const QRect& tileRect, int D, int W) {
  return countFujiR<false>(bins, in, wb, scale, matrix, innerRect, tileRect, D, W);
}
