#pragma once
// libjpeg decoding a whole stream on one thread, row by row as the image
// reader does: the pixels the faster JPEG decoders must give, byte for byte;
// and the JPEG streams inside the sample files to compare them on.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "decode/jpeg_decompressor.h"
#include "tests/support/samples.h"

namespace kmo::test {

struct DecodedJpeg {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // four bytes a pixel, rows without padding
};

// The stream decoded into `space` (a four-byte one) at scale
// scaleNum/scaleDenom.
inline DecodedJpeg libjpegDecode(const std::vector<uint8_t>& data, J_COLOR_SPACE space,
                                 unsigned scaleDenom = 1, unsigned scaleNum = 1) {
  DecodedJpeg d;
  KMO_JpegDecompressor jpeg;
  if (!jpeg.readHeader(data.data(), data.size())) return d;
  jpeg.cinfo.out_color_space = space;
  jpeg.cinfo.scale_num = scaleNum;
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

// Every JPEG inside the sample files (the photographs, the previews and
// thumbnails inside the raw files): the bytes from each start-of-image
// marker that a marker follows to the file's end; `where` names the file
// and the offset.
inline void forEachSampleJpeg(
    const std::function<void(const std::string& where, const std::vector<uint8_t>& jpeg)>& use) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(samplesDir())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at + 3 < file.size(); ++at)
      if (file[at] == 0xFF && file[at + 1] == 0xD8 && file[at + 2] == 0xFF)
        use(entry.path().string() + " at " + std::to_string(at),
            std::vector<uint8_t>(file.begin() + long(at), file.end()));
  }
}

}  // namespace kmo::test
