// Fuzz driver of the image reader's JPEG decoding: the input is decoded from
// memory (EXIF, XMP, profile and pixels) under two pixel budgets, the
// larger on threads as a decode for display.
#include <cstddef>
#include <cstdint>

#include <QCoreApplication>

#include <algorithm>

#include "decode/jpeg_decompressor.h"
#include "decode/kmo_jpeg_reader.h"
#include "fuzz/input_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each decode fills a bitmap of the image, reduced to its pixel budget.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a JPEG file's decodes");
  {
    KMO_JpegDecompressor header;
    if (header.readHeader(data, size)) {
      const double pixels = double(header.cinfo.image_width) * header.cinfo.image_height;
      kmo::fuzz::budget_pixels(std::min(pixels, 4e6) + std::min(pixels, 1e6));
    }
  }
  static KMO_JPEG_Reader* reader = new KMO_JPEG_Reader(0, nullptr);
  JpegItem item;
  for (int megapixels : {4, 1})
    reader->allocateAndDecodeJPEG(&item, data, qint64(size), QStringLiteral("/tmp/fuzz.jpg"), megapixels,
                                  megapixels == 4 ? 4 : 1);
  return 0;
}
