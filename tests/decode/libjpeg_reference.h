#pragma once
// libjpeg decoding a whole stream on one thread, row by row as the image
// reader does: the pixels the faster JPEG decoders must give, byte for byte.
#include <cstdint>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_decompressor.h"

namespace kmo::test {

struct DecodedJpeg {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // four bytes a pixel, rows without padding
};

// The stream decoded into `space` (a four-byte one) at scale 1/scaleDenom.
inline DecodedJpeg libjpegDecode(const std::vector<uint8_t>& data, J_COLOR_SPACE space,
                                 unsigned scaleDenom = 1) {
  DecodedJpeg d;
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data.data(), data.size())) return d;
  jpeg.cinfo.out_color_space = space;
  jpeg.cinfo.scale_num = 1;
  jpeg.cinfo.scale_denom = scaleDenom;
  if (!jpeg.start()) return d;
  d.width = int(jpeg.cinfo.output_width);
  d.height = int(jpeg.cinfo.output_height);
  d.pixels.resize(size_t(d.width) * size_t(d.height) * 4);
  for (int y = 0; y < d.height; ++y)
    if (!jpeg.readRow(&d.pixels[size_t(y) * size_t(d.width) * 4])) return d;
  d.ok = true;
  return d;
}

}  // namespace kmo::test
