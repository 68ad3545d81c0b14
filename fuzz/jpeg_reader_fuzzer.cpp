// Fuzz driver of the image reader's JPEG decoding: the input is decoded from
// memory (EXIF, XMP, profile and pixels) under two pixel budgets, the
// larger on threads as a decode for display.
#include <cstddef>
#include <cstdint>

#include <QCoreApplication>

#include "decode/kmo_jpeg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static KMO_JPEG_Reader* reader = new KMO_JPEG_Reader(0, nullptr);
  JpegItem item;
  for (int megapixels : {4, 1})
    reader->allocateAndDecodeJPEG(&item, data, qint64(size), QStringLiteral("/tmp/fuzz.jpg"), megapixels,
                                  megapixels == 4 ? 4 : 1);
  return 0;
}
