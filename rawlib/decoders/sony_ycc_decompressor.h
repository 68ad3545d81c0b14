#pragma once
// The lossless-JPEG decompressor with the two block orders of Sony's YCbCr
// tiles: 4:2:2 (2 x 1 luma per block) and 4:2:0 (2 x 2).
#include "rawlib/decoders/ljpeg_decompressor.h"

class Corvid_SonyYCC_Decompressor : public Corvid_LjpegDecompressor {
 public:
  using Corvid_LjpegDecompressor::Corvid_LjpegDecompressor;
  // 4:2:0 blocks: Y00 Y01 Y10 Y11 (first table), Cb, Cr.
  bool decode_sony_ljpeg_420(std::vector<uint16_t>& out, int width3, int height);
  // By the first component's sampling: 2 x 1 or 2 x 2; false otherwise.
  bool decode_sony(std::vector<uint16_t>& out, int width3, int height);
};
