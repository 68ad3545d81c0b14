#pragma once
// One Huffman table of the memory-block lossless-JPEG decompressor: the
// full-length look-up of codes and, in front of it, a 13-bit cache of whole
// differences (code and extra bits).
#include <cstdint>
#include <vector>

#include "rawlib/decoders/bit_readers.h"

// The entropy-coded bytes of a scan: 0xFF stuffing undone, the first
// marker ends the data.
using ljpeg_bits = corvid_bits::msb_bits<corvid_bits::jpeg_bytes>;

class HuffTable {
 public:
  void initval(unsigned* bits, unsigned* huffval, bool skip_after_16);
  // One difference: the cache when the window holds all of it, the
  // full-length table otherwise.
  int decode(ljpeg_bits& bits) const;
  // The slow path alone (the bits used are consumed).
  int decode_slow(ljpeg_bits& bits) const;

  unsigned bits[17] = {};
  unsigned huffval[256] = {};
  bool skip_after_16 = false;
  unsigned code_bits = 0;
  std::vector<uint32_t> lookup;
  std::vector<uint64_t> cache;
  bool ready = false;

 private:
  int slow(ljpeg_bits& bits, bool& matched) const;
};
