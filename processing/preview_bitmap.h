#pragma once
// The processor's scratch bitmap for decoded previews and images, and the
// step that slices a 32-bit bitmap into one of the processor's images.
#include <QSize>
#include <QtGlobal>

#include <functional>

#include "decode/unaligned_data.h"

class KMO_RawProcessor;

// Row pitch of an RGBA bitmap of that width: 128-byte rows, kept off
// multiples of 4096 bytes.
int kmo_previewPitch(int width);
// Sets the bitmap up for width x height RGBA pixels (4 bytes, scale 1),
// growing its memory when needed. False when the memory cannot be had.
bool kmo_preparePreviewBitmap(unaligned_data_t& bitmap, int width, int height);
// Slices the bitmap into plane 0 of image `index` with its histogram; on
// success the plane takes a new generation. 0, or the number of slices left
// without memory.
int kmo_sliceIntoImage(KMO_RawProcessor& p, int index, const QSize& size, const uchar* data, int pitch,
                       int flip, bool smooth);

// How kmo_decodeIntoImage ended: `decoded` when every row decoded (else
// nothing else counts), and the number of slices left without memory.
struct kmo_decode_into_image_t {
  bool decoded = false;
  int missing = 0;
  float decodeMs = 0;  // the decode of the rows, slicing beside it included
};

// Fills the prepared bitmap row by row from the top down through
// decodeRow(y, row), which writes row y and answers false when the data
// fail, and slices it into image `index` as kmo_sliceIntoImage does: an
// image the flip keeps upright one tile row at a time on workers as soon as
// its rows are decoded, beside the decode of the rows below; a turned one
// once all rows are decoded. The processor's slicing time counts only what
// is left after the last row.
kmo_decode_into_image_t kmo_decodeIntoImage(KMO_RawProcessor& p, int index, const unaligned_data_t& bitmap,
                                            int flip,
                                            const std::function<bool(int y, uchar* row)>& decodeRow);
// The same over rows of `pitch` bytes at `data`, for a bitmap whose record
// another thread owns.
kmo_decode_into_image_t kmo_decodeIntoImage(KMO_RawProcessor& p, int index, uchar* data, int pitch,
                                            const QSize& size, int flip,
                                            const std::function<bool(int y, uchar* row)>& decodeRow);
