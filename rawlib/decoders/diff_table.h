#pragma once
// A lossless-JPEG difference table for the fast reader, made from a look-up
// table of Corvid::make_decoder_ref: one entry per K-bit window that
// resolves the whole difference in one step for every code of at most K
// bits (how many bits the code and its extra bits take, and how many extra
// bits there are), and otherwise sends the read to the full table
// (rawlib/decoders/bit_readers.cpp).
#include <cstdint>
#include <vector>

struct corvid_diff_table {
  const unsigned short* table = nullptr;  // the look-up table it was made from
  int L = 0;                              // its code length (entry 0)
  int K = 0;                              // window bits (at most L)
  bool dng16 = false;                     // category 16 is -32768 without extra bits
  std::vector<uint32_t> entries;

  // Entry layout: bits 0-5 the bits the code and its extra bits take, bits
  // 6-10 the extra bits, bits 16-31 the mask of the extra bits; kSlow: the
  // full table resolves the code (longer than the window, a category above
  // 16, or category 16 read as -32768).
  static constexpr unsigned kSlow = 1u << 15;
  static constexpr int kMaxWindow = 12;
  static int used(unsigned e) { return (int)(e & 63); }
  static int extra(unsigned e) { return (int)((e >> 6) & 31); }
  // The difference of a resolved entry e, whose code starts at the top of
  // the 32 bits w (a code of no bits is 0): the extra bits are the last extra(e) of its used(e).
  static int value(unsigned e, uint64_t w) {
    const unsigned n = (unsigned)extra(e);
    return signed_of((uint32_t)(w >> (32 - used(e))) & ((1u << n) - 1), n);
  }
  // The same from the whole 64-bit cache, in fewer steps: rotating the
  // cache by the bits taken brings the extra bits to the bottom, where the
  // entry's mask keeps them; a stored form v whose top bit is clear
  // (2v <= mask) stands for v - mask.
  static int value_of_cache(unsigned e, uint64_t cache) {
    const unsigned s = e & 63;
    const uint64_t rotated = (cache << s) | (cache >> ((64 - s) & 63));
    const unsigned mask = e >> 16;
    const unsigned v = (unsigned)rotated & mask;
    return (int)v - (int)(2 * v <= mask ? mask : 0);
  }
  // extend() without a branch, n 0 to 16: a stored form v whose top bit is
  // clear stands for v - (2^n - 1); with no bits v is 0 and so is the value.
  static int signed_of(uint32_t v, unsigned n) { return (int)v - (int)((((v << 1) >> n) - 1) & ((1u << n) - 1)); }

  // What the hot loop needs of the table, copied into its locals.
  struct view {
    const uint32_t* entries = nullptr;
    int K = 0;
    int L = 0;
    const corvid_diff_table* full = nullptr;
  };
  view hot() const { return view{entries.data(), K, L, this}; }

  void build(const unsigned short* t, bool category16_is_min);
  // A signed JPEG value of n bits (n 1 to 16) from its stored form.
  static int extend(unsigned v, int n) { return (v & (1u << (n - 1))) ? (int)v : (int)v - (1 << n) + 1; }
};
