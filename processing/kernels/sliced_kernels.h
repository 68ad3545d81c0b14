#pragma once
// Per-slice rendering and histogram of processed float data. Both apply the
// same per-sample arithmetic: white balance, scale to 65535, an optional
// green average, the 3 x 4 colour matrix and clamping to 0..65535. Rendering
// then looks the three levels up in the output table; the histogram counts
// them in 8192 bins. Each call asks once whether AVX2 may be used.
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include "processing/data_slice.h"
#include "processing/histogram.h"

// Renders the input slice into the RGBA slice `out` (nothing when out is
// null, when no kernel fits the layout, or when the sizes do not fit the
// slices): filters below 1000 as four channels; a rotated layout (D != 0)
// by colour count; mosaic slices of the 2x2 codes at half resolution;
// four-float slices by colour count. `scale` is the data value shown as
// full scale; validSize the slice's valid width and height; tileRect, D (the
// rotated sensor's width) and W (the rotated layout's width) place a
// rotated slice in the image.
int processJob_map1(quint32 filters, uint colours, const data_slice_t& in, data_slice_t* out,
                    const float wb[4], float scale, const float matrix[3][4], const uchar* lut,
                    const QSize& validSize, const QRect& tileRect, int D, int W);

// The histogram of the inner rectangle of a slice; the empty histogram when
// no kernel fits.
level_histogram_t calcHist_map1(uint colours, quint32 filters, const data_slice_t& in, const float wb[4],
                                float scale, const float matrix[3][4], QRect innerRect, QRect tileRect, int D,
                                int W);
