// X-Trans data at full size: the black-corrected samples go to the
// one-float plane, then every pixel gets its missing colours from its 3 x 3
// neighbourhood: plain means on the slice's one-pixel ring, precomputed
// weights (128-bit vectors, the four output colours at once) inside it.
#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "processing/kernels/convert_setup.h"
#include "processing/kernels/xtrans_kernels.h"
#include "vocab/cpu_features.h"

namespace {

// Turns one tile of 16-bit X-Trans samples into a float plane, a four-float slice and a slice of
// level codes, and counts the codes. The work has two stages: placing writes the corrected samples
// and clears what lies outside the image, then finishing fills in the missing colours from that
// plane, ring first, interior second. Both stages take a band of rows, but finishing reads one
// plane row above and below its band, so those rows must be placed before it starts.
inline int patternColour(const char (*pattern)[6], int row, int col) {
  return pattern[((row % 6) + 6) % 6][((col % 6) + 6) % 6] & 3;
}

// Fills the bytes of `slice` outside its top-left w x h pixels with `value`,
// in rows [rowBegin, rowEnd).
void clearOutside(data_slice_t* slice, int w, int h, int value, int rowBegin, int rowEnd) {
  const size_t pixel = static_cast<size_t>(kmo_bytesPerPixel(slice->type));
  const size_t rowBytes = static_cast<size_t>(slice->size) * pixel;
  auto* bytes = static_cast<uchar*>(slice->data);
  const int kept = std::max(0, h);
  const size_t keptBytes = static_cast<size_t>(std::max(0, w)) * pixel;
  const int first = std::max(0, rowBegin), end = std::min(slice->size, rowEnd);
  if (keptBytes < rowBytes)
    for (int y = first; y < std::min(kept, end); ++y)
      std::memset(bytes + y * rowBytes + keptBytes, value, rowBytes - keptBytes);
  // For a slice of 512 rows with h = 300 and the band 256 to 384, rows 256 to 299 lose only their
  // right-hand tail above, and rows 300 to 383 are cleared whole here.
  const int cleared = std::max(kept, first);
  if (cleared < end) std::memset(bytes + cleared * rowBytes, value, static_cast<size_t>(end - cleared) * rowBytes);
}

}  // namespace

// Writes sample minus black, limited to 0..65535, for the rows of the band that lie in both the
// tile and the plane. Each row depends on the source alone, so bands can be placed in any order.
void fujiXT2float1_job(const raw_source_t& src, const QRect& outer, data_slice_t* rawPlane, float black,
                       int rowBegin, int rowEnd) {
  if (!src.mono16 || !rawPlane || !rawPlane->data) return;
  const int h = std::min(outer.height(), rawPlane->size), w = std::min(outer.width(), rawPlane->size);
  const __m128 b = _mm_set1_ps(black), zero = _mm_setzero_ps(), top = _mm_set1_ps(65535.0f);
  for (int y = std::max(0, rowBegin); y < std::min(h, rowEnd); ++y) {
    const quint16* s = src.at(src.mono16, outer.top() + y, outer.left());
    float* out = rawPlane->row<float>(y);
    // Streaming stores fault on addresses that are not multiples of 16. Each step advances 32
    // bytes, so testing the row start is enough; an unaligned row goes entirely through the scalar
    // loop.
    const bool aligned = (reinterpret_cast<std::uintptr_t>(out) & 15) == 0;
    int x = 0;
    if (aligned)
      for (; x + 8 <= w; x += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        // Interleaving with zero widens the samples as unsigned numbers, so 40000 stays 40000
        // instead of turning negative.
        const __m128 lo = _mm_cvtepi32_ps(_mm_unpacklo_epi16(eight, _mm_setzero_si128()));
        const __m128 hi = _mm_cvtepi32_ps(_mm_unpackhi_epi16(eight, _mm_setzero_si128()));
        _mm_stream_ps(out + x, _mm_min_ps(_mm_max_ps(_mm_sub_ps(lo, b), zero), top));
        _mm_stream_ps(out + x + 4, _mm_min_ps(_mm_max_ps(_mm_sub_ps(hi, b), zero), top));
      }
    for (; x < w; ++x) out[x] = kmo_level16(s[x], black);
  }
  // Streamed stores are weakly ordered; the fence puts them ahead of any later store, such as one
  // telling another thread that the band is ready.
  _mm_sfence();
}

// Fills 36 records, one per position of the 6 x 6 pattern, found at p * 6 + q. In each,
// weights[n][t] is the share of neighbour n (0 to 8 in row order, 4 the centre) in colour t. The
// pixel's own colour comes from the centre alone.
void fujixt_lin_interpolate_coeffs(const char (*pattern)[6], lin_coeffs2_t* coeffs) {
  for (int p = 0; p < 6; ++p)
    for (int q = 0; q < 6; ++q) {
      lin_coeffs2_t& rec = coeffs[p * 6 + q];
      std::memset(&rec, 0, sizeof rec);
      const int o = pattern[p][q] & 3;
      rec.colour = o;
      float sums[4] = {0, 0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int n = (dy + 1) * 3 + (dx + 1);
          // Neighbours wrap round the pattern: for p = 0 and dy = -1 the row is -1, whose
          // remainder -1 becomes 5.
          const int t = patternColour(pattern, p + dy, q + dx);
          float weight = 0.0f;
          if (dy == 0 && dx == 0)
            weight = 1.0f;
          else if (t != o)
            weight = (dy != 0 && dx != 0) ? 1.0f : 0.5f;
          else
            continue;
          rec.weights[n][t] = weight;
          sums[t] += weight;
        }
      // Dividing by the colour's sum makes its weights add up to 1, so a flat area keeps its
      // level. The threshold skips zero entries, which also avoids 0 / 0 for a colour with no
      // neighbour.
      for (auto& cell : rec.weights)
        for (int k = 0; k < 4; ++k)
          if (cell[k] > 0.0001f) cell[k] /= sums[k];
    }
}

// Gives the pixels within B of the edge their missing colours as plain means over the 3 x 3 block,
// cut off at the edge, so a corner uses four samples. Rows next to the band are read from rawPlane
// but not written.
void fujixt_border_interpolate_area(unsigned int B, const char (*pattern)[6], const QPoint& origin,
                                    const QSize& size, const data_slice_t* rawPlane, data_slice_t* floats,
                                    data_slice_t* codes, const uchar* codeTable, int rowBegin, int rowEnd) {
  if (!rawPlane || !floats || !codes || !rawPlane->data || !floats->data || !codes->data) return;
  const int side = std::min({rawPlane->size, floats->size, codes->size});
  const int h = std::min(size.height(), side), w = std::min(size.width(), side);
  const int ring = static_cast<int>(B);
  const int x1 = origin.x(), y1 = origin.y();
  for (int y = std::max(0, rowBegin); y < std::min(h, rowEnd); ++y) {
    const bool wholeRow = y < ring || y >= h - ring;
    for (int x = 0; x < w; ++x) {
      // Jumps over the interior: with B = 1 and w = 100, x goes from 0 straight to 99. With B = 0
      // it lands on w, and the next check ends the row.
      if (!wholeRow && x >= ring && x < w - ring) x = w - ring;
      if (x < 0 || x >= w) break;
      float sum[4] = {0, 0, 0, 0};
      int count[4] = {0, 0, 0, 0};
      for (int row = std::max(0, y - 1); row <= std::min(h - 1, y + 1); ++row)
        for (int col = std::max(0, x - 1); col <= std::min(w - 1, x + 1); ++col) {
          // The pattern is anchored to the image, not to the tile, hence the origin added to both
          // coordinates.
          const int t = patternColour(pattern, y1 + row, x1 + col);
          sum[t] += rawPlane->row<float>(row)[col];
          ++count[t];
        }
      const int o = patternColour(pattern, y1 + y, x1 + x);
      float* px = floats->row<float>(y) + 4 * x;
      uchar* code = codes->row<uchar>(y) + 4 * x;
      for (int k = 0; k < 3; ++k) {
        // The measured colour keeps its own sample rather than the mean; a colour absent from the
        // cut-off block becomes 0.
        px[k] = k == o ? rawPlane->row<float>(y)[x] : count[k] > 0 ? sum[k] / static_cast<float>(count[k]) : 0.0f;
        code[k] = kmo_xtransCode(codeTable, px[k]);
      }
      px[3] = 0.0f;
      code[3] = codeTable[0];
    }
  }
}

// Interpolates the pixels inside the one-pixel ring and counts codes into bins. The bins are added
// to, never cleared, and without locking, so bands running at the same time need bins of their
// own.
void fujixt_lin_interpolate_area(const lin_coeffs2_t* coeffs, const QPoint& origin, const QSize& size,
                                 const data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes,
                                 const QRect& inner, hist_t<4>* bins, const uchar* codeTable, int rowBegin,
                                 int rowEnd) {
  int w = 0, h = 0;
  if (!kmo_xtransArea(size, rawPlane, floats, codes, w, h)) return;
  const int x1 = origin.x(), y1 = origin.y();
  const uchar zeroCode = codeTable[0];
  for (int y = std::max(1, rowBegin); y < std::min(h - 1, rowEnd); ++y) {
    const float* rows[3] = {rawPlane->row<float>(y - 1), rawPlane->row<float>(y), rawPlane->row<float>(y + 1)};
    float* out = floats->row<float>(y);
    uchar* code = codes->row<uchar>(y);
    // The remainder is taken without a wrap for negative values, so the origin must not be
    // negative.
    const int p = (y1 + y) % 6;
    for (int x = 1; x < w - 1; ++x)
      kmo_xtransPixel(coeffs[p * 6 + (x1 + x) % 6], rows, x, out, code, codeTable, zeroCode);
    // QRect's bottom() and right() are the last row and column inside it, and both are left out:
    // an inner rectangle of 100 rows from 0 is counted up to row 98.
    if (y < inner.top() || y >= inner.bottom()) continue;
    // This range may include columns 0 and w - 1, whose codes come from the border pass; that pass
    // must therefore have run for this row already.
    for (int x = std::max(0, inner.left()); x < std::min(w, inner.right()); ++x)
      for (int k = 0; k < 3; ++k) ++bins[code[4 * x + k]].c[k];
  }
}

void kmo_xtransFullPlace(const raw_source_t& src, const QRect& outer, const QSize& size, data_slice_t* rawPlane,
                         data_slice_t* floats, data_slice_t* codes, float black, const uchar* codeTable,
                         int rowBegin, int rowEnd) {
  if (!rawPlane || !floats || !codes || !rawPlane->data || !floats->data || !codes->data) return;
  fujiXT2float1_job(src, outer, rawPlane, black, rowBegin, rowEnd);
  // The interpolation writes every pixel of the converted part; the rest of
  // the slice holds zeros and level-0 codes, not the pixels of an earlier
  // file.
  const int side = std::min({rawPlane->size, floats->size, codes->size});
  const int h = std::min(size.height(), side), w = std::min(size.width(), side);
  clearOutside(floats, w, h, 0, rowBegin, rowEnd);
  // Codes are filled with the table's entry for level 0, which need not be 0.
  clearOutside(codes, w, h, codeTable[0], rowBegin, rowEnd);
}

// Second stage for one band. The border pass goes first because the interior pass also counts the
// ring's side columns. The AVX2 body is picked at run time.
void kmo_xtransFullFinish(const lin_coeffs2_t* coeffs, const char (*pattern)[6], const QRect& outer,
                          const QSize& size, const data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes,
                          const QRect& inner, hist_t<4>* bins, const uchar* codeTable, int rowBegin, int rowEnd) {
  if (!rawPlane || !floats || !codes || !rawPlane->data || !floats->data || !codes->data) return;
  fujixt_border_interpolate_area(1, pattern, outer.topLeft(), size, rawPlane, floats, codes, codeTable, rowBegin,
                                 rowEnd);
  (kmo_isAVX2() ? fujixt_lin_interpolate_area_AVX2 : fujixt_lin_interpolate_area)(
      coeffs, outer.topLeft(), size, rawPlane, floats, codes, inner, bins, codeTable, rowBegin, rowEnd);
}

// Does both stages for the whole slice in one call; INT_MAX as the row end is cut down to the real
// height in each step.
void kmo_xtransFullSlice(const raw_source_t& src, const char (*pattern)[6], const QRect& outer, const QSize& size,
                         data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes, float black,
                         const QRect& inner, hist_t<4>* bins, const uchar* codeTable) {
  if (!rawPlane || !floats || !codes || !rawPlane->data || !floats->data || !codes->data) return;
  kmo_xtransFullPlace(src, outer, size, rawPlane, floats, codes, black, codeTable, 0, INT_MAX);
  lin_coeffs2_t coeffs[36];
  fujixt_lin_interpolate_coeffs(pattern, coeffs);
  kmo_xtransFullFinish(coeffs, pattern, outer, size, rawPlane, floats, codes, inner, bins, codeTable, 0, INT_MAX);
}
