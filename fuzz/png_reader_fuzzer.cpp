// Fuzz driver of the PNG reader: the input is read as a whole file, with
// pixels and as metadata only.
#include <cstddef>
#include <cstdint>

#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"
#include "fuzz/image_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = kmo::fuzz::scratch_file(data, size, ".png");
  std::atomic<int> run{1};
  for (quint32 flags : {0x07u, 0x1Au}) {
    unaligned_data_t bitmap;
    rgb_color_info_t color;
    QByteArray xmp;
    png2bitmap(path, run, bitmap, flags, color, xmp, kmo::fuzz::kFuzzPixelLimit);
  }
  return 0;
}
