// Rendering of four-float slices, AVX2 variant: two pixels per step.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_avx2.h"

namespace {

// Feeds every valid row to the eight-lane row routine together with the four-lane transform, which
// takes the pixel left over when the width is odd.
template <bool Three>
void renderFloat4(const data_slice_t& in, const float wb[4], float scale, const float matrix[3][4],
                  const uchar* lut, data_slice_t& out, const QSize& validSize) {
  // Must be built before s2, which copies its multipliers, matrix rows and masks into both halves;
  // pairs and single pixels thus share the same constants.
  const kmo_sample_sse_t s1(wb, scale, matrix);
  const kmo_sample_avx2_t s2(s1);
  // A width of 5 gives pairs at 0 and 2 and a single pixel at 4.
  for (int y = 0; y < validSize.height(); ++y)
    kmo_renderPixelsAVX2<Three>(s1, s2, lut, in.row<const float>(y), out.row<quint32>(y), 0,
                                validSize.width());
}

}  // namespace

void processFloat3SlicedData_AVX_base(const data_slice_t& in, const float wb[4], float scale,
                                      const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                      const QSize& validSize) {
  renderFloat4<true>(in, wb, scale, matrix, lut, out, validSize);
}

void processFloat4SlicedData_AVX_base(const data_slice_t& in, const float wb[4], float scale,
                                      const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                      const QSize& validSize) {
  renderFloat4<false>(in, wb, scale, matrix, lut, out, validSize);
}
