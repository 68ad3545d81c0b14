/*
 * Decodes an embedded JPEG into an RGBA bitmap row by row. decodePreviewJpeg owns the decompressor
 * and empties the bitmap's geometry on failure, while decode does the steps in between.
 */
#include "decode/preview_jpeg.h"

#include "decode/jpeg_decompressor.h"
#include "decode/unaligned_data.h"
#include "processing/base/jpeg_limits.h"

namespace {

constexpr int kRgbaBytes = 4;

bool decodeRows(KMO_JpegDecompressor& jpeg, unaligned_data_t& bitmap) {
  for (qint32 row = 0; row < bitmap.height; row++)
    if (!jpeg.readRow(bitmap.data + qint64(row) * bitmap.pitch)) return false;
  return true;
}

bool decode(KMO_JpegDecompressor& jpeg, unaligned_data_t& bitmap, const quint8* data,
            quint64 length, qint64 pixelLimit) {
  if (!jpeg.readHeader(data, (unsigned long)length)) return false;
  // Colour space and scale must be set between readHeader and start: the limit works on the
  // header's size, and the output size is read only after start.
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  bitmap.bytesPerPixel = kRgbaBytes;
  bitmap.scale = adjust_jpeg_limits(jpeg.cinfo, pixelLimit);
  if (!jpeg.start()) return false;
  bitmap.width = qint32(jpeg.cinfo.output_width);
  bitmap.height = qint32(jpeg.cinfo.output_height);
  bitmap.pitch = previewPitch(bitmap.width);
  if (!bitmap.ensureCapacity()) return false;
  // The rest of the data is not wanted once the last row is in: no finish.
  return decodeRows(jpeg, bitmap);
}

}  // namespace

qint32 previewPitch(qint32 width) {
  // Always more than 4 * width: width 100 gives 400 + 128 = 528, cut to 512. Width 1023 gives 4096
  // and so becomes 4160.
  const qint32 pitch = (kRgbaBytes * width + 128) & ~127;
  return pitch % 4096 == 0 ? pitch + 64 : pitch;
}

bool decodePreviewJpeg(unaligned_data_t& bitmap, const quint8* data, quint64 length,
                       qint64 pixelLimit) {
  KMO_JpegDecompressor jpeg;
  const bool done = data && length && decode(jpeg, bitmap, data, length, pixelLimit);
  jpeg.destroy();
  if (!done) bitmap.resetGeometry();
  return done;
}
