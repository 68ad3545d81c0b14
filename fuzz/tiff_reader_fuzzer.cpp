// Fuzz driver of the TIFF readers: the input is read as a whole file by the
// full-image reader (with CMYK allowed) and by the preview reader.
#include <cstddef>
#include <cstdint>

#include <tiffio.h>

#include "decode/rgb_color_info.h"
#include "decode/tiff_preview.h"
#include "decode/tiff_reader.h"
#include "decode/unaligned_data.h"
#include "fuzz/image_fuzz_input.h"

namespace {

void quiet(const char*, const char*, va_list) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = (TIFFSetErrorHandler(quiet), TIFFSetWarningHandler(quiet), true);
  (void)silenced;
  const QString path = kmo::fuzz::scratch_file(data, size, ".tif");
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
