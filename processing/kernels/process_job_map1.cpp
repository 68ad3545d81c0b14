// The rendering dispatcher: picks the kernel for a slice's layout and the
// plain or AVX2 variant.
#include <algorithm>

#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_setup.h"
#include "processing/kernels/sliced_kernels.h"
#include "vocab/cpu_features.h"

namespace {

// Whether the valid area lies inside the input slice and its rendering
// inside the output slice (`outDivisor` 2 for mosaic input).
bool fits(const data_slice_t& in, const data_slice_t& out, const QSize& validSize, int outDivisor) {
  const int w = validSize.width(), h = validSize.height();
  return in.data && out.data && w <= in.size && h <= in.size &&
         (w + outDivisor - 1) / outDivisor <= out.size && (h + outDivisor - 1) / outDivisor <= out.size &&
         out.type == PIXEL_BYTE4;
}

// An opaque black pixel of the 8-bit RGBA output.
constexpr quint32 kBlackPixel = 0xFF000000u;

// The output pixels of a rotated slice that lie outside the sensor's
// diamond become black: the kernels render the diamond only, and the slice
// memory comes back from earlier images holding their pixels.
void blackenOutsideDiamond(data_slice_t& out, const QSize& validSize, const QRect& tileRect, int D, int W) {
  const int width = validSize.width();
  for (int y = 0; y < validSize.height(); ++y) {
    quint32* row = out.row<quint32>(y);
    int begin = width, end = width;
    if (!kmo_rotatedRenderSpan(y, tileRect.top(), tileRect.left(), tileRect.right(), width, D, W, begin, end))
      begin = end = width;
    std::fill(row, row + begin, kBlackPixel);
    std::fill(row + end, row + width, kBlackPixel);
  }
}

}  // namespace

int processJob_map1(quint32 filters, uint colours, const data_slice_t& in, data_slice_t* out,
                    const float wb[4], float scale, const float matrix[3][4], const uchar* lut,
                    const QSize& validSize, const QRect& tileRect, int D, int W) {
  if (!out || validSize.isEmpty()) return 0;
  const bool avx2 = kmo_isAVX2();
  // A four-float kernel reads 16 bytes a pixel: only four-float slices.
  const bool float4 = in.type == PIXEL_FLOAT4 && fits(in, *out, validSize, 1);
  if (filters < 1000) {
    if (!float4) return 0;
    (avx2 ? processFloat4SlicedData_AVX_base : processFloat4SlicedData_SSE2)(in, wb, scale, matrix, lut, *out,
                                                                             validSize);
    return 1;
  }
  if (D != 0) {
    if (!float4 || (colours != 3 && colours != 4)) return 0;
    if (colours == 3)
      (avx2 ? processFujiRFloat3SlicedData_AVX_base : processFujiRFloat3SlicedData_SSE2)(
          in, wb, scale, matrix, lut, *out, validSize, tileRect, D, W);
    else
      (avx2 ? processFujiRFloat4SlicedData_AVX_base : processFujiRFloat4SlicedData_SSE2)(
          in, wb, scale, matrix, lut, *out, validSize, tileRect, D, W);
    blackenOutsideDiamond(*out, validSize, tileRect, D, W);
    return 1;
  }
  if (in.type == PIXEL_FLOAT1) {
    if (!fits(in, *out, validSize, 2)) return 0;
    (avx2 ? processFloat1SlicedData_AVX : processFloat1SlicedData_SSE2)(filters, colours, in, wb, scale,
                                                                        matrix, lut, *out, validSize);
    return 1;
  }
  if (in.type == PIXEL_FLOAT4 && float4) {
    if (colours == 3)
      (avx2 ? processFloat3SlicedData_AVX_base : processFloat3SlicedData_SSE2)(in, wb, scale, matrix, lut,
                                                                               *out, validSize);
    else if (colours == 4)
      (avx2 ? processFloat4SlicedData_AVX_base : processFloat4SlicedData_SSE2)(in, wb, scale, matrix, lut,
                                                                               *out, validSize);
    else
      return 0;
    return 1;
  }
  return 0;
}
