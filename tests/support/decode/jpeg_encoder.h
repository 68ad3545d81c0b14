#pragma once
// libjpeg's compressor writing test JPEG streams into memory: a
// photograph-like picture in a chosen layout (sampling, quality, restart
// interval, optimised tables, progressive), or coefficients written as
// they are.
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace kmo::test {

struct JpegLayout {
  int width, height;
  int components;  // 1 grey, 3 YCbCr
  int h, v;        // luma sampling
  int quality;
  unsigned restart;  // MCUs per restart interval, 0 for none
  bool optimise;
  bool progressive = false;
};

// A photograph-like picture: smooth gradients, an edge and grain; rows of
// `components` bytes a pixel.
std::vector<uint8_t> photoPicture(int width, int height, int components, unsigned seed);

// The picture of `seed` encoded in the layout.
std::vector<uint8_t> encodeJpeg(const JpegLayout& layout, unsigned seed = 1);

// libjpeg's compressor writing into memory, its image described and its
// defaults set; `finish` ends the stream and gives its bytes.
struct MemoryCompressor {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;

  MemoryCompressor(int width, int height, int components, J_COLOR_SPACE space);
  ~MemoryCompressor();
  MemoryCompressor(const MemoryCompressor&) = delete;
  MemoryCompressor& operator=(const MemoryCompressor&) = delete;
  std::vector<uint8_t> finish();
};

// The offset of the first restart marker FF D0 to FF `last` at or after
// `from`; 0 when there is none.
inline size_t restartMarkerFrom(const std::vector<uint8_t>& bytes, size_t from, uint8_t last = 0xD7) {
  for (size_t i = from; i + 1 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] >= 0xD0 && bytes[i + 1] <= last) return i;
  return 0;
}

// `bytes` with [from, to) replaced by `insert`.
inline std::vector<uint8_t> splicedBytes(const std::vector<uint8_t>& bytes, size_t from, size_t to,
                                         const std::vector<uint8_t>& insert) {
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + long(from));
  out.insert(out.end(), insert.begin(), insert.end());
  out.insert(out.end(), bytes.begin() + long(to), bytes.end());
  return out;
}

}  // namespace kmo::test
