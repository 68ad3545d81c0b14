// Fuzz driver of the PNG reader: the input is read as a whole file, with
// pixels and as metadata only. A read with pixels must give what libpng's
// row reader gives: the same answer, and on success the same pixels and
// EXIF block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "fuzz/image_fuzz_input.h"
#include "fuzz/input_budget.h"

namespace {

bool samePixels(const unaligned_data_t& a, const unaligned_data_t& b) {
  if (a.width != b.width || a.height != b.height || a.pitch != b.pitch) return false;
  for (qint32 y = 0; y < a.height; y++)
    if (std::memcmp(a.data + qint64(y) * a.pitch, b.data + qint64(y) * b.pitch, size_t(a.width) * 4) != 0)
      return false;
  return true;
}


// The pixels of the image a PNG file's header gives, up to the readers'
// budget; none without a header.
double pngPixels(const uint8_t* data, size_t size) {
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return 0;
  const auto be32 = [data](size_t at) {
    return double(uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3]);
  };
  return std::min(be32(16) * be32(20), double(kmo::fuzz::kFuzzPixelLimit));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Four reads with pixels (two whole, two row by row), one of metadata.
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(5 * size, 4 * pngPixels(data, size)), "a PNG file's reads");
  const QString path = kmo::fuzz::scratch_file(data, size, ".png");
  std::atomic<int> run{1};
  for (quint32 flags : {0x07u, 0x1Au, 0x0Au}) {
    unaligned_data_t bitmap;
    rgb_color_info_t color;
    QByteArray xmp;
    const int result = png2bitmap(path, run, bitmap, flags, color, xmp, kmo::fuzz::kFuzzPixelLimit);
    if (flags & 0x10) continue;
    unaligned_data_t rowBitmap;
    rgb_color_info_t rowColor;
    QByteArray rowXmp;
    const int rowResult =
        png2bitmapRowByRow(path, run, rowBitmap, flags, rowColor, rowXmp, kmo::fuzz::kFuzzPixelLimit);
    if (result != rowResult || color.exifBlock != rowColor.exifBlock ||
        (result == 0 && !samePixels(bitmap, rowBitmap)))
      std::abort();
  }
  return 0;
}
