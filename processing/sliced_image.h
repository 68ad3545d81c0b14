#pragma once
// One plane of an image: one slice per tile of its layout, in tile order
// (index = tile row x tilesX + tile column), and the generation of the data
// now in the slices (0: no valid data).
#include <QRect>
#include <QSize>
#include <QVector>
#include <QtGlobal>

#include "processing/data_slice.h"
#include "processing/histogram.h"
#include "processing/sliced_descr.h"
#include "processing/sliced_memory_manager.h"

struct sliced_image_t {
  QVector<data_slice_t> slices;
  quint32 generation = 0;

  // Gives the plane exactly `count` slices of side `size` and type `type`,
  // reusing the slices it holds when their byte width and side fit. Returns
  // the number of slices left without memory (0 on success).
  int allocate_std(sliced_memory_manager& manager, int size, int count, KMO_PixelType type);

  // Returns every slice to the manager and empties the plane; generation 0.
  void release(sliced_memory_manager& manager);

  // Cuts a 32-bit bitmap into slices under the orientation of the raw
  // library's flip code: `descr` becomes the bitmap's layout, the plane
  // holds its pixels and `histogram` the counts of bytes 0 to 2 of every
  // pixel (smoothed over five bins with `smooth`, channels 0 to 2 only).
  // Returns 0, or the number of slices left without memory (the histogram
  // is then untouched).
  int allocateAndReadRGBAHist(sliced_descr_t& descr, sliced_memory_manager& manager, const QSize& size,
                              uchar* data, uint bytesPerLine, uint flip, code_histogram_t& histogram,
                              bool smooth);
};

// Copies one tile of a 32-bit bitmap into a slice, pads it by four pixels to
// the right and four rows below with the tile's last column and row, and
// counts the tile's inner pixels in the histogram's bins.
void read_rgba_map1(const QRect& tileRect, data_slice_t* slice, const uchar* data, uint bytesPerLine,
                    const QRect& innerRect, code_histogram_t& histogram);
