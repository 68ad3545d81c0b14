#pragma once
// Bit readers shared by the loaders that do not use the JPEG-style reader
// Corvid::getbithuff, and the fixed-width sample packings of the row loaders.
#include <cstdint>

#include "rawlib/core/datastream.h"

// A 64-bit bit buffer refilled in units of `fill_bits` (8, 16, 24 or 32),
// each unit assembled from its bytes with the first byte lowest; samples are
// taken from the top of the valid bits down. A negative count of valid bits
// makes the next refills skip bits (row padding).
struct corvid_packed_bits_t {
  uint64_t buffer = 0;
  int valid = 0;
  int fill_bits = 8;
  int made_up = 0;  // bits at the low end that came from past the stream's end

  explicit corvid_packed_bits_t(int fill) : fill_bits(fill) {}

  // The next `nbits` (1..32) bits. Bytes past the end of the stream read as 0.
  unsigned take(Corvid_abstract_datastream* in, int nbits) {
    valid -= nbits;
    while (valid < 0) refill(in);
    return (unsigned)((buffer >> valid) & ((1ull << nbits) - 1));
  }
  void refill(Corvid_abstract_datastream* in);
  void skip(int nbits) { valid -= nbits; }
  void drop_valid() {
    valid = 0;
    made_up = 0;
  }
  // True once a sample used bits from past the end of the stream.
  bool overrun() const { return made_up > 0 && made_up > valid; }
};

// Fixed-width packings of sensor rows. b points at one group; p receives the
// group's pixels in column order.
// The number of significant bits of v (0 for 0).
inline int corvid_bit_length(unsigned v) {
  int n = 0;
  for (; v; v >>= 1) n++;
  return n;
}

namespace corvid_pack {
// 10 bits, 4 pixels in 5 bytes: high bytes first, the low bits in byte 4.
inline void unpack10_4in5(const unsigned char* b, unsigned short* p) {
  for (int k = 0; k < 4; k++) p[k] = (unsigned short)(b[k] << 2 | ((b[4] >> (2 * k)) & 3));
}
// 10 bits, 6 pixels in 8 bytes of one little-endian 64-bit word.
inline void unpack10_6in8(const unsigned char* b, unsigned short* p) {
  uint64_t n = 0;
  for (int k = 7; k >= 0; k--) n = n << 8 | b[k];
  for (int k = 0; k < 6; k++) p[k] = (unsigned short)((n >> (10 * k)) & 0x3FF);
}
// 12 bits, 2 pixels in 3 bytes: high bytes first, both low nibbles in byte 2.
inline void unpack12_2in3(const unsigned char* b, unsigned short* p) {
  p[0] = (unsigned short)(b[0] << 4 | (b[2] & 0x0F));
  p[1] = (unsigned short)(b[1] << 4 | b[2] >> 4);
}
// 14 bits, 4 pixels in 7 bytes: high bytes first, the low bits in bytes 4-6.
inline void unpack14_4in7(const unsigned char* b, unsigned short* p) {
  p[0] = (unsigned short)(b[0] << 6 | b[4] >> 2);
  p[1] = (unsigned short)(b[1] << 6 | (b[4] & 3) << 4 | b[5] >> 4);
  p[2] = (unsigned short)(b[2] << 6 | (b[5] & 0x0F) << 2 | b[6] >> 6);
  p[3] = (unsigned short)(b[3] << 6 | (b[6] & 0x3F));
}
// w-bit values packed little-endian: value k occupies bits k*w .. k*w+w-1 of
// the group read as one little-endian number (12 bits: 2 in 3 bytes, 14 bits:
// 4 in 7 bytes).
inline void unpack_le(const unsigned char* b, int w, int count, unsigned short* p) {
  const unsigned mask = (1u << w) - 1;
  uint64_t acc = 0;
  int have = 0, byte = 0;
  for (int k = 0; k < count; k++) {
    while (have < w) {
      acc |= (uint64_t)b[byte++] << have;
      have += 8;
    }
    p[k] = (unsigned short)(acc & mask);
    acc >>= w;
    have -= w;
  }
}
}  // namespace corvid_pack
