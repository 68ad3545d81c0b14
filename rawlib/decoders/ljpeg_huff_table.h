#pragma once
// One Huffman table of the memory-block lossless-JPEG decompressor: the
// full-length look-up of codes and, in front of it, a 13-bit cache of whole
// differences (code and extra bits).
#include <cstdint>
#include <vector>

class BitPump;

class HuffTable {
 public:
  void initval(unsigned* bits, unsigned* huffval, bool skip_after_16);
  // One difference from the pump: the cache when the window holds all of
  // it, the full-length table otherwise.
  int decode(BitPump& pump) const;
  // The slow path alone (bits used are consumed from the pump).
  int decode_slow(BitPump& pump) const;

  unsigned bits[17] = {};
  unsigned huffval[256] = {};
  bool skip_after_16 = false;
  unsigned code_bits = 0;
  std::vector<uint32_t> lookup;
  std::vector<uint64_t> cache;
  bool ready = false;

 private:
  int slow(BitPump& pump, bool& matched) const;
};
