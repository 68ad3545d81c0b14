/*
 * Sets up libtiff's RGBA image reader, fills the caller's already allocated bitmap with tightly
 * packed 32-bit pixels, and releases the reader whether or not the read succeeded.
 */
#include "decode/tiff_rgba_fallback.h"

#include "decode/unaligned_data.h"

bool readTIFFWithRGBAReader(TIFF* tif, unaligned_data_t& bitmap) {
  char message[1024];
  TIFFRGBAImage image;
  if (!TIFFRGBAImageBegin(&image, tif, 0, message)) return false;
  // Top-left on both sides keeps the rows in file order.
  image.orientation = ORIENTATION_TOPLEFT;
  image.req_orientation = ORIENTATION_TOPLEFT;
  bitmap.pitch = bitmap.width * 4;
  const int got = TIFFRGBAImageGet(&image, reinterpret_cast<uint32_t*>(bitmap.data), quint32(bitmap.width),
                                   quint32(bitmap.height));
  TIFFRGBAImageEnd(&image);
  return got != 0;
}
