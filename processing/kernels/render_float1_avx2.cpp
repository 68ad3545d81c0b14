// Rendering of mosaic slices, AVX2 variant: eight columns (four cells) per
// step, the rest of a row one cell at a time, with the plain variant's
// pairing of odd last columns and rows.
#include "processing/kernels/kernels.h"
#include "processing/kernels/sample_avx2.h"

namespace {

template <int P, bool Three>
void renderMosaic(const kmo_sample_sse_t& s1, const kmo_sample_avx2_t& s2, const data_slice_t& in,
                  const uchar* lut, data_slice_t& out, const QSize& validSize) {
  using shuffle = mosaic_shuffle<P>;
  const int w = validSize.width(), h = validSize.height();
  for (int y = 0; y < h; y += 2) {
    const float* a = in.row<const float>(y);
    const float* b = in.row<const float>(kmo_cellPartner(y, h - 1));
    quint32* dst = out.row<quint32>(y / 2);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      const __m256 ra = _mm256_loadu_ps(a + x), rb = _mm256_loadu_ps(b + x);
      const __m256 first = shuffle::rowsSwapped ? rb : ra, second = shuffle::rowsSwapped ? ra : rb;
      quint32* o = dst + x / 2;
      // Lane halves: cells 0 and 2, then cells 1 and 3.
      kmo_rgbaOfLevels2(lut, s2.levels<Three>(_mm256_shuffle_ps(first, second, shuffle::first)), o[0], o[2]);
      kmo_rgbaOfLevels2(lut, s2.levels<Three>(_mm256_shuffle_ps(first, second, shuffle::second)), o[1], o[3]);
    }
    for (; x < w; x += 2) {
      const int x2 = kmo_cellPartner(x, w - 1);
      dst[x / 2] = kmo_rgbaOfLevels(
          lut, s1.levels<Three>(kmo_gatherCell(mosaicPatterns[P], a[x], a[x2], b[x], b[x2])));
    }
  }
}

template <int P>
void renderPattern(uint colours, const kmo_sample_sse_t& s1, const kmo_sample_avx2_t& s2,
                   const data_slice_t& in, const uchar* lut, data_slice_t& out, const QSize& validSize) {
  if (colours == 3)
    renderMosaic<P, true>(s1, s2, in, lut, out, validSize);
  else
    renderMosaic<P, false>(s1, s2, in, lut, out, validSize);
}

}  // namespace

void processFloat1SlicedData_AVX(quint32 filters, uint colours, const data_slice_t& in, const float wb[4],
                                 float scale, const float matrix[3][4], const uchar* lut, data_slice_t& out,
                                 const QSize& validSize) {
  const int pattern = kmo_mosaicPattern(filters);
  if (pattern < 0 || (colours != 3 && colours != 4)) return;
  const kmo_sample_sse_t s1(wb, scale, matrix);
  const kmo_sample_avx2_t s2(s1);
  switch (pattern) {
    case 0:
      return renderPattern<0>(colours, s1, s2, in, lut, out, validSize);
    case 1:
      return renderPattern<1>(colours, s1, s2, in, lut, out, validSize);
    case 2:
      return renderPattern<2>(colours, s1, s2, in, lut, out, validSize);
    default:
      return renderPattern<3>(colours, s1, s2, in, lut, out, validSize);
  }
}
