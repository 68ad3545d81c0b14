#pragma once
// X-Trans raw data (a 6 x 6 colour pattern of red 0, green 1 and blue 2)
// into slices: at half size every 2 x 2 block becomes one pixel without
// interpolation; at full size every pixel gets its two missing colours as
// weighted means of its 3 x 3 neighbourhood. Slice origins are multiples
// of 6, so the pattern and the 3-pixel period of the half-size image line
// up with every slice. Code byte 3 carries no channel: it holds the code
// of level 0.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <xmmintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "processing/data_slice.h"
#include "processing/histogram.h"
#include "processing/kernels/slice_converters.h"

// The interpolation weights of one pattern position: for each cell of the
// 3 x 3 window in reading order, the weight of its sample in output colours
// 0 to 3. Own colour: the centre alone; a missing colour: corner
// neighbours weigh 1 and edge neighbours 0.5, normalised to sum 1.
struct lin_coeffs2_t {
  qint32 colour;
  float weights[9][4];
};

// The code of a level (0 for a level not above 0).
inline uchar kmo_xtransCode(const uchar* table, float v) {
  if (!(v > 0.0f)) return table[0];
  return table[v < 65535.0f ? static_cast<int>(v) : 65535];
}

// The rows and columns of a full-size area that the raw, float and code
// slices all hold; false when a slice is missing or fewer than three rows
// remain (the interpolation needs a row above and below). Static, as the
// pixel step below.
static inline bool kmo_xtransArea(const QSize& size, const data_slice_t* rawPlane, const data_slice_t* floats,
                           const data_slice_t* codes, int& w, int& h) {
  if (!rawPlane || !floats || !codes || !rawPlane->data || !floats->data || !codes->data) return false;
  const int side = std::min({rawPlane->size, floats->size, codes->size});
  h = std::min(size.height(), side);
  w = std::min(size.width(), side);
  return h >= 3;
}

// One full-size pixel x of the middle row of `rows` through its weight
// record: the window's cells added in reading order into a four-colour
// vector, the floats stored and coded (byte 3 gets `zeroCode`). Static: a
// vectorised kernel built with other instruction sets gets a copy of its
// own instead of sharing one with the plain kernel.
static inline void kmo_xtransPixel(const lin_coeffs2_t& rec, const float* const rows[3], int x, float* out,
                                   uchar* code, const uchar* codeTable, uchar zeroCode) {
  __m128 acc = _mm_setzero_ps();
  for (int n = 0; n < 9; ++n) {
    const float sample = rows[n / 3][x - 1 + n % 3];
    acc = _mm_add_ps(acc, _mm_mul_ps(_mm_set1_ps(sample), _mm_loadu_ps(rec.weights[n])));
  }
  alignas(16) float v[4];
  _mm_store_ps(v, acc);
  std::memcpy(out + 4 * x, v, sizeof v);
  for (int k = 0; k < 3; ++k) code[4 * x + k] = kmo_xtransCode(codeTable, v[k]);
  code[4 * x + 3] = zeroCode;
}

// The black level of X-Trans data: the mean of the first `colours` black
// levels, 0 when there are none.
float kmo_xtransBlack(const float* black, int colours);

// One half-size slice: output pixel (j, d) from raw rows y1 + 2d, +1 and
// columns x1 + 2j, +1; the all-green blocks get red and blue from their
// left and right neighbours. Counts channels 0 to 2 of the half-size inner
// rectangle (last row and column excluded). Only output rows [rowBegin,
// rowEnd) are written (by default all); each is made from its own raw rows.
void fxt2float_half_job(const raw_source_t& src, const char (*pattern)[6], const QRect& outer,
                        data_slice_t* floats, data_slice_t* codes, float black, const QRect& inner,
                        hist_t<4>* bins, const uchar* codeTable, int rowBegin = 0, int rowEnd = INT_MAX);

// The black-corrected samples of one full-size slice into the one-float
// slice `rawPlane`, clamped to 0..65535; slice rows [rowBegin, rowEnd) only.
void fujiXT2float1_job(const raw_source_t& src, const QRect& outer, data_slice_t* rawPlane, float black,
                       int rowBegin = 0, int rowEnd = INT_MAX);

// The 36 weight records of the pattern, record (p, q) at p x 6 + q.
void fujixt_lin_interpolate_coeffs(const char (*pattern)[6], lin_coeffs2_t* coeffs);

// The ring of width B of a full-size slice: each missing colour is the
// plain mean of the window's cells of that colour inside the slice (0 when
// there is none). Not counted in the histogram. Slice rows [rowBegin,
// rowEnd) only; the interpolation reads the one-float plane alone.
void fujixt_border_interpolate_area(unsigned int B, const char (*pattern)[6], const QPoint& origin,
                                    const QSize& size, const data_slice_t* rawPlane, data_slice_t* floats,
                                    data_slice_t* codes, const uchar* codeTable, int rowBegin = 0,
                                    int rowEnd = INT_MAX);

// The pixels inside the ring, through the weight records; then counts
// channels 0 to 2 of the rows and columns of the inner rectangle (last row
// and column excluded). Slice rows [rowBegin, rowEnd) only.
void fujixt_lin_interpolate_area(const lin_coeffs2_t* coeffs, const QPoint& origin, const QSize& size,
                                 const data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes,
                                 const QRect& inner, hist_t<4>* bins, const uchar* codeTable, int rowBegin = 0,
                                 int rowEnd = INT_MAX);

// The same, eight pixels per step (AVX2): the same floats, codes and counts
// to the bit.
void fujixt_lin_interpolate_area_AVX2(const lin_coeffs2_t* coeffs, const QPoint& origin, const QSize& size,
                                      const data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes,
                                      const QRect& inner, hist_t<4>* bins, const uchar* codeTable,
                                      int rowBegin = 0, int rowEnd = INT_MAX);

// The two steps of a full-size slice, each for slice rows [rowBegin,
// rowEnd): the samples into the one-float plane and the floats and codes
// outside the converted part cleared; then the ring and the inner pixels
// (the AVX2 variant where the processor has it and the switch allows it)
// through the pattern's weight records, counted. The second step reads the
// one-float rows around its own, so bands of rows are finished once all
// have been placed; finishing writes no row another band reads.
void kmo_xtransFullPlace(const raw_source_t& src, const QRect& outer, const QSize& size, data_slice_t* rawPlane,
                         data_slice_t* floats, data_slice_t* codes, float black, const uchar* codeTable,
                         int rowBegin, int rowEnd);
void kmo_xtransFullFinish(const lin_coeffs2_t* coeffs, const char (*pattern)[6], const QRect& outer,
                          const QSize& size, const data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes,
                          const QRect& inner, hist_t<4>* bins, const uchar* codeTable, int rowBegin, int rowEnd);

// One whole full-size slice: both steps over all rows.
void kmo_xtransFullSlice(const raw_source_t& src, const char (*pattern)[6], const QRect& outer, const QSize& size,
                         data_slice_t* rawPlane, data_slice_t* floats, data_slice_t* codes, float black,
                         const QRect& inner, hist_t<4>* bins, const uchar* codeTable);
