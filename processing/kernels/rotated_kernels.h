#pragma once
// Raw samples of a sensor whose pixel grid is turned by 45 degrees, placed
// in an upright layout in which the sensor fills a diamond. With R = raw
// height - 2 x top margin rows, E = left margin rounded down to even and
// C = 2F (L == 0) or F (L != 0) columns per row, raw sample (row, col) is
// buffer element (row + top margin) x pitch / 2 + E + col and goes to
//   L != 0: r = F - 1 - col + row / 2,  c = col + (row + 1) / 2
//   L == 0: r = F - 1 + row - col / 2,  c = row + (col + 1) / 2
// (integer halves rounded down). Position (r, c) has the colour of the
// filters code at (r mod 8, c mod 2).
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <climits>

#include "processing/data_slice.h"
#include "processing/kernels/slice_converters.h"

// The layout position of a raw sample.
inline void kmo_rotatedPosition(int F, int L, int row, int col, int& r, int& c) {
  if (L != 0) {
    r = F - 1 - col + row / 2;
    c = col + (row + 1) / 2;
  } else {
    r = F - 1 + row - col / 2;
    c = row + (col + 1) / 2;
  }
}

// Copies the samples that fall into `outer` (layout coordinates, both ends
// included) into the four-float slice `floats`: float k of a position holds
// its sample minus the black of its colour k (clamped to 0..65535) and the
// other floats 0. The one-float slice `rawPlane`, when given, gets the same
// value at every position with a sample. Every float of both slices is
// written: positions without a sample read 0, whatever the slices held.
// rawSize is the decoded buffer's width and height. Only the slice rows
// [rowBegin, rowEnd) of both slices are written (by default all): each row
// is written from the source alone, so bands of rows can be written apart.
void fr2slice(const raw_source_t& src, QSize rawSize, unsigned int filters, int F, int L, const QRect& outer,
              data_slice_t* floats, data_slice_t* rawPlane, const float* black, int rowBegin = 0,
              int rowEnd = INT_MAX);
