#pragma once
// libtiff's own RGBA reader over the current directory, rows in file order.
#include <tiffio.h>

struct unaligned_data_t;

// Sets the bitmap's pitch to width x 4 and reads width x height pixels
// (bytes red, green, blue, alpha). False when the reader refuses the
// directory or the read fails.
bool readTIFFWithRGBAReader(TIFF* tif, unaligned_data_t& bitmap);
