// Fuzz driver of the parallel JPEG decoder: two bytes of options (the
// stretches of the data, the MCU rows of a band, the threads), then a JPEG
// stream. What the decoder decodes must be libjpeg's rows, byte for byte,
// published in order; a stream it declines must have had no row published.
// A difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "decode/jpeg_decompressor.h"
#include "decode/jpeg_parallel_decoder.h"
#include "fuzz/input_budget.h"

namespace {

// Pixel budget: the fuzzer decodes many inputs a second.
constexpr uint64_t kPixelLimit = uint64_t(1) << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a parallel JPEG decode");
  KMO_JpegParallelDecoder::Options options;
  options.pieces = 1 + data[0] % 48;
  options.bandRows = 1 + data[1] % 8;
  options.threads = 1 + (data[1] >> 4) % 4;
  data += 2;
  size -= 2;
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data, size)) return 0;
  jpeg.cinfo.out_color_space = JCS_EXT_RGBA;
  if (uint64_t(jpeg.cinfo.image_width) * jpeg.cinfo.image_height > kPixelLimit) return 0;
  kmo::fuzz::budget_pixels(2.0 * jpeg.cinfo.image_width * jpeg.cinfo.image_height);  // threads, then libjpeg
  if (!jpeg.start()) return 0;
  KMO_JpegParallelDecoder decoder;
  if (!decoder.prepare(jpeg.cinfo, data, size)) return 0;
  const int width = decoder.width(), height = decoder.height();
  if (width != int(jpeg.cinfo.output_width) || height != int(jpeg.cinfo.output_height)) abort();
  std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4, 0x5A);
  kmo_jpeg_rows_t out;
  out.data = rows.data();
  out.stride = ptrdiff_t(width) * 4;
  out.width = width;
  out.height = height;
  int published = 0;
  const KMO_JpegParallelDecoder::Result result = decoder.decode(out, options, nullptr, [&](int done) {
    if (done <= published || done > height) abort();
    published = done;
  });
  if (result == KMO_JpegParallelDecoder::Result::Declined) {
    if (published != 0 || decoder.rowsDone() != 0) abort();
    return 0;
  }
  if (result != KMO_JpegParallelDecoder::Result::Decoded || published != height) abort();
  std::vector<uint8_t> row(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    if (!jpeg.readRow(row.data())) abort();
    if (memcmp(row.data(), rows.data() + size_t(y) * row.size(), row.size()) != 0) abort();
  }
  return 0;
}
