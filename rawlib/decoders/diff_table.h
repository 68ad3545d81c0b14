#pragma once
// A lossless-JPEG difference table for the fast reader, made from a look-up
// table of Corvid::make_decoder_ref: one entry per K-bit window, which for
// most windows holds the whole difference (code and extra bits) and
// otherwise the code's length and extra bits, or sends the read to the full
// table (rawlib/decoders/bit_readers.cpp).
#include <vector>

struct corvid_diff_table {
  const unsigned short* table = nullptr;  // the look-up table it was made from
  int L = 0;                              // its code length (entry 0)
  int K = 0;                              // window bits (at most L)
  bool dng16 = false;                     // category 16 is -32768 without extra bits
  std::vector<unsigned> entries;

  // Entry layout.
  static constexpr unsigned kWhole = 1u << 31;  // bits 0-15 difference, 16-20 bits used
  static constexpr unsigned kCode = 1u << 30;   // bits 16-20 code length, 24-28 extra bits
  void build(const unsigned short* t, bool category16_is_min);
  // A signed JPEG value of n bits (n 1 to 16) from its stored form.
  static int extend(unsigned v, int n) { return (v & (1u << (n - 1))) ? (int)v : (int)v - (1 << n) + 1; }
};
