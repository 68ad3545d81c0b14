// The histogram dispatcher: picks the kernel for a slice's layout and the
// plain or AVX2 variant.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sliced_kernels.h"
#include "vocab/cpu_features.h"

// Picks one counting kernel from the slice's type, the colour count, D and filters, and takes the
// AVX2 variant when the processor has it. The kernel adds to the bins of the local histogram and
// returns how many samples it counted. Only the rotated kernels, chosen when D is not 0, receive
// tileRect, D and W.
level_histogram_t calcHist_map1(uint colours, quint32 filters, const data_slice_t& in, const float wb[4],
                                float scale, const float matrix[3][4], QRect innerRect, QRect tileRect, int D,
                                int W) {
  level_histogram_t histogram;
  if (!in.data) return histogram;
  // Only rows and columns that the slice holds are read.
  innerRect &= QRect(0, 0, in.size, in.size);
  // A rectangle wholly outside the slice becomes empty here, so no kernel sees reversed bounds.
  if (innerRect.isEmpty()) return histogram;
  const bool avx2 = kmo_isAVX2();
  kmo_hist_bin_t* bins = histogram.bins.data();
  int counted = 0;
  if (in.type == PIXEL_FLOAT1) {
    if (colours == 3)
      counted = (avx2 ? calcHistFloat1Color3SlicedData_AVX : calcHistFloat1Color3SlicedData_SSE3_gw)(
          filters, bins, in, wb, scale, matrix, innerRect);
    else if (colours == 4)
      counted = (avx2 ? calcHistFloat1Color4SlicedData_AVX : calcHistFloat1Color4SlicedData_SSE3_gw)(
          filters, bins, in, wb, scale, matrix, innerRect);
  } else if (in.type != PIXEL_FLOAT4) {
    // Any other pixel type leaves the bins untouched.
    counted = 0;
  } else if (D != 0) {
    // Rotated data with a colour count other than 3 or 4 counts nothing.
    if (colours == 3)
      counted = (avx2 ? calcFujiRHistFloat3SlicedData_AVX_base : calcFujiRHistFloat3SlicedData_SSE3)(
          bins, in, wb, scale, matrix, innerRect, tileRect, D, W);
    else if (colours == 4)
      counted = (avx2 ? calcFujiRHistFloat4SlicedData_AVX_base : calcFujiRHistFloat4SlicedData_SSE3)(
          bins, in, wb, scale, matrix, innerRect, tileRect, D, W);
  } else if (filters < 1000 || colours == 4) {
    // This test comes before the three-colour one, so three colours with filters 0 use the
    // four-channel kernel, while filters of 1000 or more reach the branch below.
    counted = (avx2 ? calcHistFloat4SlicedData_AVX_base : calcHistFloat4SlicedData_SSE3)(bins, in, wb, scale,
                                                                                         matrix, innerRect);
  } else if (colours == 3) {
    counted = (avx2 ? calcHistFloat3SlicedData_AVX_base : calcHistFloat3SlicedData_SSE3)(bins, in, wb, scale,
                                                                                         matrix, innerRect);
  }
  histogram.count = counted;
  return histogram;
}
