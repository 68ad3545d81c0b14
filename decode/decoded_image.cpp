/*
 * Empties both EXIF members at construction; clear() later resets the record for reuse.
 */
#include "decode/decoded_image.h"

decoded_image_t::decoded_image_t() {
  color.exif.clear();
  meta.exif.clear();
}

void decoded_image_t::clear() {
  bitmap.resetGeometry();
  tiffOrientation = 0;
  decodeResult = 0;
  color.clearColor();
  meta.clear();
}
