// Rendering of four-float slices, plain variant: every valid pixel (x, y)
// becomes RGBA pixel (x, y).
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

// Carries each valid row through the shared four-lane transform into RGBA words. Both entry points
// end in the same loop and differ only in the Three flag, which is fixed at compile time so that
// no pixel tests it.
template <bool Three>
void renderFloat4(const data_slice_t& in, const float wb[4], float scale, const float matrix[3][4],
                  const uchar* lut, data_slice_t& out, const QSize& validSize) {
  const kmo_sample_sse_t s(wb, scale, matrix);
  for (int y = 0; y < validSize.height(); ++y)
    kmo_renderPixelsSSE<Three>(s, lut, in.row<const float>(y), out.row<quint32>(y), 0, validSize.width());
}

}  // namespace

void processFloat3SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                  const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize) {
  // Lanes 1 and 3 merge before the matrix: (100, 200, 300, 220) after the multipliers becomes
  // (100, 210, 300, 0).
  renderFloat4<true>(in, wb, scale, matrix, lut, out, validSize);
}

void processFloat4SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                  const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize) {
  // All four lanes reach the matrix, so its fourth column counts.
  renderFloat4<false>(in, wb, scale, matrix, lut, out, validSize);
}
