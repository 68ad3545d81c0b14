// Rendering of mosaic slices (the four 2x2 Bayer codes), plain variant: each
// 2x2 cell becomes one RGBA pixel at half the slice's resolution. Four
// columns (two cells) per step; the columns left at the end of a row one
// cell at a time. An odd last column or row pairs with the one before it.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_sse.h"

namespace {

template <int P, bool Three>
void renderMosaic(const kmo_sample_sse_t& s, const data_slice_t& in, const uchar* lut, data_slice_t& out,
                  const QSize& validSize) {
  using shuffle = mosaic_shuffle<P>;
  kmo_walkMosaicCells<4>(
      in, 0, validSize.height() - 1, 0, validSize.width() - 1,
      [&](const float* a, const float* b, int y, int x) {
        quint32* dst = out.row<quint32>(y / 2) + x / 2;
        dst[0] = kmo_rgbaOfLevels(lut, s.levels<Three>(shuffle::left(a, b, x)));
        dst[1] = kmo_rgbaOfLevels(lut, s.levels<Three>(shuffle::right(a, b, x)));
      },
      [&](const float* a, const float* b, int y, int x, int x2) {
        out.row<quint32>(y / 2)[x / 2] =
            kmo_rgbaOfLevels(lut, s.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a, b, x, x2)));
      });
}

}  // namespace

void processFloat1SlicedData_SSE2(quint32 filters, uint colours, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize) {
  if (colours != 3 && colours != 4) return;
  const kmo_sample_sse_t s(wb, scale, matrix);
  kmo_forMosaicPattern(filters, [&](auto pattern) {
    constexpr int P = decltype(pattern)::value;
    colours == 3 ? renderMosaic<P, true>(s, in, lut, out, validSize)
                 : renderMosaic<P, false>(s, in, lut, out, validSize);
  });
}
