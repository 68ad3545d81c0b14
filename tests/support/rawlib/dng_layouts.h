#pragma once
// Small whole DNG files, one for each way the DNG loaders read their data:
// lossless-JPEG tiles and strips, Deflate half and single float tiles,
// plain float tiles and strips, uncompressed 16-bit and packed tiles and
// strips, in both byte orders, and damaged ones (a broken tile, a tile
// without a frame, data cut short). Tiles overhang the image on the right
// and at the bottom.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Corvid;

namespace kmo::test {

struct DngLayoutFile {
  std::string name;
  std::vector<uint8_t> bytes;
  // The raw samples a sound integer mosaic decodes to, row after row; empty
  // for floating-point data, several samples a pixel and damaged files.
  std::vector<uint16_t> frame;
  // Damaged data: what they decode to (or the error they end in) is only
  // known to be the same on any number of threads.
  bool damaged = false;
};

// Every layout at about 72 x 40 pixels, plus one Deflate file of over
// 2^17 samples, whose integer copy is made in place in parallel bands.
std::vector<DngLayoutFile> dng_layout_files();

// The image an unpack left in the raw buffer, whatever its form (integers
// or floats, one to four a pixel), and its size in bytes; null when there
// is none.
struct UnpackedImage {
  const void* data = nullptr;
  size_t bytes = 0;
};
UnpackedImage unpacked_image(const Corvid& c);

}  // namespace kmo::test
