#pragma once
// The decode scale of a JPEG whose pixel count exceeds a budget.
#include <QtGlobal>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// Call after the header was read. When the image has more than `maxPixels`
// pixels, sets the decompressor's scale to n/8 with the largest n from 8 down
// to 2 whose scaled image fits (1 when none does) and returns 8/n, the
// reduction factor; otherwise leaves the scale alone and returns 1.
float adjust_jpeg_limits(jpeg_decompress_struct& cinfo, qint64 maxPixels);
