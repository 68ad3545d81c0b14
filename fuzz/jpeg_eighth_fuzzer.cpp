// Fuzz driver of the reduced-scale JPEG decoder: the input is a JPEG
// stream, decoded at 3/8 when its length is odd and at 1/8 otherwise.
// Whatever the decoder decodes must be libjpeg's picture at that scale,
// byte for byte; a difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_eighth_decoder.h"
#include "fuzz/input_budget.h"

namespace {

// Pixel budget: no input makes a bitmap beyond the fuzzer's memory limit.
constexpr uint64_t kPixelLimit = uint64_t(1) << 22;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a reduced-scale JPEG decode");
  const unsigned eighths = size & 1 ? 3 : 1;
  std::vector<uint8_t> fast;
  int width = 0, height = 0;
  {
    KMO_JpegDecompressor jpeg;
    if (!jpeg.readHeader(data, size)) return 0;
    jpeg.cinfo.scale_num = eighths;
    jpeg.cinfo.scale_denom = 8;
    KMO_JpegEighthDecoder decoder;
    if (!decoder.prepare(jpeg.cinfo, data, size)) return 0;
    width = decoder.width();
    height = decoder.height();
    if (uint64_t(width) * uint64_t(height) > kPixelLimit) return 0;
    kmo::fuzz::budget_pixels(2.0 * width * height);  // this decoder, then libjpeg
    fast.resize(size_t(width) * size_t(height) * 4);
    if (decoder.decode(fast.data(), ptrdiff_t(width) * 4, nullptr) != KMO_JpegEighthDecoder::Result::Decoded)
      return 0;
  }
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data, size)) abort();
  jpeg.cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg.cinfo.scale_num = eighths;
  jpeg.cinfo.scale_denom = 8;
  if (!jpeg.start() || int(jpeg.cinfo.output_width) != width || int(jpeg.cinfo.output_height) != height) abort();
  std::vector<uint8_t> row(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    if (!jpeg.readRow(row.data())) abort();
    if (memcmp(row.data(), fast.data() + size_t(y) * row.size(), row.size()) != 0) abort();
  }
  return 0;
}
