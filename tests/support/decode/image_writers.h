#pragma once
// Test writers of JPEG, PNG and TIFF files for the image readers: JPEG
// through libjpeg with extra APP segments, PNG chunk by chunk (any chunk
// anywhere, the image data deflated here), a large TIFF with sub-directories
// through libtiff.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kmo::test {

// A baseline JPEG of a smooth pattern; `segments` (marker, data) are written
// right after the start of the image, `icc` as an ICC profile.
struct JpegRecipe {
  int width = 16;
  int height = 16;
  int components = 3;  // 1 grey, 3 colour, 4 CMYK
  std::vector<std::pair<int, std::vector<uint8_t>>> segments;
  std::vector<uint8_t> icc;
};
std::vector<uint8_t> makeJpeg(const JpegRecipe& recipe);

// One APP1 XMP segment holding `packetBytes` bytes of packet after the
// 29-byte identifier.
std::vector<uint8_t> xmpSegment(size_t packetBytes);

struct PngChunk {
  std::string type;
  std::vector<uint8_t> data;
};
// A PNG of the given header; `rows` are the image's rows as stored (without
// filter bytes; empty: a pattern of the right size). Chunks in `before` come
// between the header and the image data, `after` between it and the end.
struct PngRecipe {
  uint32_t width = 4;
  uint32_t height = 4;
  uint8_t bitDepth = 8;
  uint8_t colorType = 2;
  std::vector<uint8_t> rows;
  std::vector<PngChunk> before;
  std::vector<PngChunk> after;
  // The filter of every row (0 none, 1 sub, 2 up, 3 average, 4 Paeth); 5
  // takes them in turn, row by row.
  uint8_t filter = 0;
};
std::vector<uint8_t> makePng(const PngRecipe& recipe);
// Text chunk of a key and its text; iTXt keeps the text as UTF-8.
PngChunk pngText(const std::string& key, const std::string& text, bool international);
// Compressed-profile chunk.
PngChunk pngIccp(const std::vector<uint8_t>& profile);

// A grey deflate-compressed TIFF of width x height written by libtiff, with
// the given sub-directories (width, height) listed in its SubIFDs tag.
bool writeTiffWithSubIfds(const std::string& path, uint32_t width, uint32_t height,
                          const std::vector<std::pair<uint32_t, uint32_t>>& subIfds);

// A grey 16-bit TIFF of width x 3 pixels in one tile of tileWidth x 16
// samples whose stored data is a few bytes: a tile far wider than its image
// claims gigabytes of buffer from a file of some hundred bytes.
std::vector<uint8_t> makeWideTileTiff(uint32_t width, uint32_t tileWidth);

}  // namespace kmo::test
