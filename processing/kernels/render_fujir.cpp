// Rendering of the rotated (45-degree) layout, plain variant: in every row
// only the part inside the valid diamond is rendered; the dispatcher
// blackens the pixels outside it.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

// Clips each row of a rotated slice to the diamond and renders only that span with the four-lane
// transform. The entry points choose, through Three, whether lanes 1 and 3 are averaged, and pass
// the tile's place in the layout on unchanged.
template <bool Three>
void renderFujiR(const data_slice_t& in, const float wb[4], float scale, const float matrix[3][4],
                 const uchar* lut, data_slice_t& out, const QSize& validSize, const QRect& tileRect, int D,
                 int W) {
  const kmo_sample_sse_t s(wb, scale, matrix);
  for (int y = 0; y < validSize.height(); ++y) {
    int begin, end;
    // With D = 4, W = 6 and a wide enough tile at (0, 0), row 1 spans columns 2 to 4, so begin = 2
    // and end = 5; row 0 is skipped. After a false result begin and end may be unset and must not
    // be read.
    if (kmo_rotatedRenderSpan(y, tileRect.top(), tileRect.left(), tileRect.right(), validSize.width(), D, W,
                              begin, end))
      kmo_renderPixelsSSE<Three>(s, lut, in.row<const float>(y), out.row<quint32>(y), begin, end);
  }
}

}  // namespace

void processFujiRFloat3SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                       const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                       const QSize& validSize, const QRect& tileRect, int D, int W) {
  renderFujiR<true>(in, wb, scale, matrix, lut, out, validSize, tileRect, D, W);
}

void processFujiRFloat4SlicedData_SSE2(const data_slice_t& in, const float wb[4], float scale,
                                       const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                       const QSize& validSize, const QRect& tileRect, int D, int W) {
  renderFujiR<false>(in, wb, scale, matrix, lut, out, validSize, tileRect, D, W);
}
