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
  const int w = validSize.width(), h = validSize.height();
  for (int y = 0; y < h; y += 2) {
    const float* a = in.row<const float>(y);
    const float* b = in.row<const float>(kmo_cellPartner(y, h - 1));
    quint32* dst = out.row<quint32>(y / 2);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
      const __m128 ra = _mm_loadu_ps(a + x), rb = _mm_loadu_ps(b + x);
      const __m128 first = shuffle::rowsSwapped ? rb : ra, second = shuffle::rowsSwapped ? ra : rb;
      dst[x / 2] = kmo_rgbaOfLevels(lut, s.levels<Three>(_mm_shuffle_ps(first, second, shuffle::first)));
      dst[x / 2 + 1] = kmo_rgbaOfLevels(lut, s.levels<Three>(_mm_shuffle_ps(first, second, shuffle::second)));
    }
    for (; x < w; x += 2) {
      const int x2 = kmo_cellPartner(x, w - 1);
      dst[x / 2] =
          kmo_rgbaOfLevels(lut, s.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a[x], a[x2], b[x], b[x2])));
    }
  }
}

template <int P>
void renderPattern(uint colours, const kmo_sample_sse_t& s, const data_slice_t& in, const uchar* lut,
                   data_slice_t& out, const QSize& validSize) {
  if (colours == 3)
    renderMosaic<P, true>(s, in, lut, out, validSize);
  else
    renderMosaic<P, false>(s, in, lut, out, validSize);
}

}  // namespace

void processFloat1SlicedData_SSE2(quint32 filters, uint colours, const data_slice_t& in, const float wb[4],
                                  float scale, const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                  const QSize& validSize) {
  const int pattern = kmo_mosaicPattern(filters);
  if (pattern < 0 || (colours != 3 && colours != 4)) return;
  const kmo_sample_sse_t s(wb, scale, matrix);
  switch (pattern) {
    case 0:
      return renderPattern<0>(colours, s, in, lut, out, validSize);
    case 1:
      return renderPattern<1>(colours, s, in, lut, out, validSize);
    case 2:
      return renderPattern<2>(colours, s, in, lut, out, validSize);
    default:
      return renderPattern<3>(colours, s, in, lut, out, validSize);
  }
}
