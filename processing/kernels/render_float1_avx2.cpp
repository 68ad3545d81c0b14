// Rendering of mosaic slices, AVX2 variant: eight columns (four cells) per
// step, the rest of a row one cell at a time, with the plain variant's
// pairing of odd last columns and rows.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_avx2.h"

namespace {

template <int P, bool Three>
void renderMosaic(const kmo_sample_sse_t& s1, const kmo_sample_avx2_t& s2, const data_slice_t& in,
                  const uchar* lut, data_slice_t& out, const QSize& validSize) {
  kmo_walkMosaicCells<8>(
      in, 0, validSize.height() - 1, 0, validSize.width() - 1,
      [&](const float* a, const float* b, int y, int x) {
        __m256 even, odd;
        kmo_mosaicCells8<P>(a, b, x, even, odd);
        quint32* dst = out.row<quint32>(y / 2) + x / 2;
        kmo_rgbaOfLevels2(lut, s2.levels<Three>(even), dst[0], dst[2]);
        kmo_rgbaOfLevels2(lut, s2.levels<Three>(odd), dst[1], dst[3]);
      },
      [&](const float* a, const float* b, int y, int x, int x2) {
        out.row<quint32>(y / 2)[x / 2] =
            kmo_rgbaOfLevels(lut, s1.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a, b, x, x2)));
      });
}

}  // namespace

void processFloat1SlicedData_AVX(quint32 filters, uint colours, const data_slice_t& in, const float wb[4],
                                 float scale, const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                 const QSize& validSize) {
  if (colours != 3 && colours != 4) return;
  const kmo_sample_sse_t s1(wb, scale, matrix);
  const kmo_sample_avx2_t s2(s1);
  kmo_forMosaicPattern(filters, [&](auto pattern) {
    constexpr int P = decltype(pattern)::value;
    colours == 3 ? renderMosaic<P, true>(s1, s2, in, lut, out, validSize)
                 : renderMosaic<P, false>(s1, s2, in, lut, out, validSize);
  });
}
