#pragma once
// Gray-world statistics of one slice piece: per channel the sum of the
// values and the number of values, in an eight-float accumulator (sums 0 to
// 3, counts 4 to 7). The block jobs leave out every block that holds a
// value at or above the white level less 25; they write their result into
// a zeroed buffer. The micro job adds every pixel of its rectangle.
#include <QRect>
#include <QtGlobal>

#include "processing/data_slice.h"

// Four-float slice, 8 x 8 blocks; the piece's last row and column are not read.
void calcAutoWB_slice_job_float4(const data_slice_t* slice, float white, const QRect& piece, float* result);
// Four-float slice of the rotated layout: 8 x 8 blocks inside the diamond of
// a sensor D wide in a layout Wi wide, shrunk by `margin`; negative values
// also discard their block. `outer` is the slice's rectangle in the layout.
void calcAutoWB_slice_job_float4_fujir(const data_slice_t* slice, float white, const QRect& piece,
                                       float* result, const QRect& outer, int D, int Wi, int margin);
// Mosaic slice (one float per raw pixel), 16 x 16 blocks read as row pairs
// in groups of four columns.
void calcAutoWB_slice_job_float1(quint32 filters, const data_slice_t* slice, float white, const QRect& piece,
                                 float* result);
// Every pixel of the rectangle, bounds included, no threshold.
void calcAutoWB_slice_microjob(quint32 filters, const data_slice_t* slice, const QRect& piece, float* acc);
