/*
 * Reads just the JPEG header and packs its two dimensions, with one answer for every failure.
 */
#include "metadata/jpeg_size.h"

#include "decode/jpeg_decompressor.h"

namespace {

constexpr qint64 kNoSize = -1;  // -1 in both 32-bit halves

// Widened before the shift, as shifting 32 bits by 32 is undefined; 640 x 480 gives 2061584302720.
qint64 packSize(quint32 width, quint32 height) { return qint64((quint64(height) << 32) | width); }

}  // namespace

qint64 kmo_jpegSize(const uchar* data, int size) {
  if (!data || size <= 0) return kNoSize;
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data, static_cast<unsigned long>(size))) return kNoSize;
  if (jpeg.cinfo.image_width == 0 || jpeg.cinfo.image_height == 0) return kNoSize;
  return packSize(jpeg.cinfo.image_width, jpeg.cinfo.image_height);
}
