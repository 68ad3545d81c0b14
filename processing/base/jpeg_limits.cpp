/*
 * Chooses a JPEG decode scale in eighths from the header's dimensions and a pixel budget.
 */
#include "processing/base/jpeg_limits.h"

float adjust_jpeg_limits(jpeg_decompress_struct& cinfo, qint64 maxPixels) {
  const qint64 total = static_cast<qint64>(cinfo.image_width) * static_cast<qint64>(cinfo.image_height);
  if (total <= maxPixels) return 1.0f;
  // An n/8 scale keeps about n*n/64 of the pixels.
  const qint64 eighth = total / 64;
  int n = 1;
  // For 8000 x 6000 pixels and a budget of 12,000,000, eighth is 750,000; 5 needs 18,750,000, 4
  // needs exactly 12,000,000, so n is 4 and the result 2.
  for (int candidate = 8; candidate >= 2; --candidate) {
    if (static_cast<qint64>(candidate) * candidate * eighth <= maxPixels) {
      n = candidate;
      break;
    }
  }
  cinfo.scale_num = static_cast<unsigned>(n);
  cinfo.scale_denom = 8;
  return 8.0f / static_cast<float>(n);
}
