// Fuzz driver of the TIFF readers: the input is read as a whole file by the
// full-image reader (with CMYK allowed) and by the preview reader.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <tiffio.h>

#include "decode/rgb_color_info.h"
#include "decode/tiff_preview.h"
#include "decode/tiff_reader.h"
#include "decode/unaligned_data.h"
#include "fuzz/image_fuzz_input.h"
#include "fuzz/input_budget.h"

namespace {

void quiet(const char*, const char*, va_list) {}

// The pixels of the largest image of a TIFF file's first directories, up to
// the readers' budget.
double largestTiffImage(const QString& path) {
  TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
  if (!tiff) return 0;
  double largest = 0;
  int directories = 0;
  do {
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    largest = std::max(largest, std::min(double(width) * height, double(kmo::fuzz::kFuzzPixelLimit)));
  } while (++directories < 16 && TIFFReadDirectory(tiff));
  TIFFClose(tiff);
  return largest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (TIFFSetErrorHandler(quiet), TIFFSetWarningHandler(quiet), true);
  (void)silenced;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(2 * size), "a TIFF file's reads");
  const QString path = kmo::fuzz::scratch_file(data, size, ".tif");
  // The full image, then the preview.
  kmo::fuzz::budget_pixels(2 * largestTiffImage(path));
  const LAB2RGB_data_t conversion = LAB2RGB_data_t::getLabAndFloatConversionData(0, false, false);
  std::atomic<int> run{1};
  {
    unaligned_data_t bitmap;
    rgb_color_info_t color;
    QByteArray xmp;
    int orientation = 0;
    tiff2bitmap(path, run, bitmap, 0x27, color, xmp, orientation, kmo::fuzz::kFuzzPixelLimit, conversion);
  }
  unaligned_data_t preview;
  int orientation = 0;
  quint32 out = 0;
  tiff2preview(path, run, orientation, QSize(256, 256), preview, out, kmo::fuzz::kFuzzPixelLimit, conversion, 0x20);
  return 0;
}
