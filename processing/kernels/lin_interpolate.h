#pragma once
// Bilinear interpolation of four-float slices that hold one measured value
// per pixel, in the float of the pixel's filter colour (the rotated-sensor
// layout). Only the pixels of the diamond that the layout covers in each
// row are treated: for image row o the columns a(o) = |o - (F - 1)| up to,
// not including, b(o) = o + F - 1 (o < W - F + 1) or 2W - F + 1 - o, at
// most W - 1, for a layout of width W and diagonal width F. Neighbours are
// read in their own measured colour, which neither pass changes, so pixels
// are done in place and in any order. Each pass can be limited to a band of
// slice rows; the ring pass writes only the other colours' floats, but the
// inner pass stores all four floats of a pixel (its own colour as it was,
// a -0 as +0), so two bands whose rows are next to each other are not
// interpolated at the same time.
#include <QRect>
#include <QtGlobal>
#include <xmmintrin.h>

#include <climits>
#include <vector>

#include "processing/data_slice.h"
#include "processing/histogram.h"

// One cell of the interpolation table: the cell's own colour, its up to
// eight neighbours of other colours (offset in pixels, weight 2 for an edge
// neighbour and 1 for a corner, colour) and per colour the reciprocal of
// the weights' sum (1 for the own colour, 0 for a colour without
// neighbours).
struct code_item_t {
  qint32 count;
  qint32 colour;
  struct {
    qint32 offset;
    float weight;
    qint32 colour;
  } entries[8];
  float factors[4];
};

// The columns [first, end) the layout covers in image row o, or false
// when the row has none within the tile that starts at column x0 and ends
// at column right.
bool kmo_rotatedLayoutRow(int o, int W, int F, int x0, int right, int& first, int& end);

// The 16 x 16 table of slice positions (y mod 16, x mod 16) for a float
// slice of row stride `stride` pixels and the filters code.
void fill_codes(code_item_t (*table)[16], int stride, unsigned int filters);

// The ring of width B of the slice: each missing colour k < C is the plain
// mean of the window's pixels of colour k inside the slice; codes are the
// truncated values; pixels of `inner` (last row and column excluded) are
// counted. Only slice rows [rowBegin, rowEnd) are treated (by default all).
void border_interpolate(unsigned int B, int W, const QRect& outer, int F, unsigned int filters, int C,
                        data_slice_t* floats, data_slice_t* codes, const QRect& inner, hist_t<4>* bins,
                        const uchar* codeTable, int rowBegin = 0, int rowEnd = INT_MAX);

// Clears the codes that neither border_interpolate (ring width B) nor
// lin_interpolate_area writes for the same slices, layout and rectangle:
// rows and columns beyond the area both passes treat, rows the layout does
// not cover, and in the other rows the pixels between the ring and the
// layout's run. Together with the two passes every code of the slice is
// written once, so no code of earlier data stays behind. Only slice rows
// [rowBegin, rowEnd) are cleared (by default all).
void clear_unreached_codes(unsigned int B, int W, const QRect& outer, int F, const data_slice_t* floats,
                           data_slice_t* codes, int rowBegin = 0, int rowEnd = INT_MAX);

// The nearest whole level of a level in [0, 65535], halves to even, as
// std::nearbyint gives it in the default rounding mode: added to 2^23 the
// level is rounded to a whole number by the float addition itself, which
// the subtraction then takes back exactly. Inline, where nearbyint is a
// call into the maths library for every value.
inline int kmo_nearestLevel(float v) {
  constexpr float kWhole = 8388608.0f;  // 2^23: floats from here on are whole
  return static_cast<int>((v + kWhole) - kWhole);
}

// The pixels inside the ring: each missing colour is the weighted mean of
// the window's neighbours of that colour; codes are the values rounded to
// the nearest level (halves to even).
void lin_interpolate_area(code_item_t (*table)[16], int W, const QRect& outer, int F, data_slice_t* floats,
                          data_slice_t* codes, const QRect& inner, hist_t<4>* bins, const uchar* codeTable);

// The table's cells as four-float vectors, made once for every slice and
// band of a conversion: each entry's weight in the lane of the entry's
// colour and +0 in the others, and that lane's mask.
struct lin_interpolate_cells_t {
  struct cell_t {
    __m128 weight[8], mask[8], own, factors;
    qint32 offset[8], colour[8], count;
  };
  std::vector<cell_t> cells;  // 16 x 16, (y mod 16) x 16 + x mod 16

  explicit lin_interpolate_cells_t(code_item_t (*table)[16]);
};

// The same for slice rows [rowBegin, rowEnd) only.
void lin_interpolate_rows(const lin_interpolate_cells_t& cells, int W, const QRect& outer, int F,
                          data_slice_t* floats, data_slice_t* codes, const QRect& inner, hist_t<4>* bins,
                          const uchar* codeTable, int rowBegin, int rowEnd);
