#pragma once
// The processor's scratch bitmap for decoded previews and images, and the
// step that slices a 32-bit bitmap into one of the processor's images.
#include <QSize>
#include <QtGlobal>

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
