#pragma once
// The differences of Nikon compressed NEF data, shared by the row decoder
// (nikon_classic.cpp) and the decoder of the same stream on several
// threads (nikon_parallel.cpp).
#include <cstddef>
#include <cstdint>

#include "rawlib/decoders/getbithuff.h"

// A difference coded by a symbol: len bits of magnitude class, of which the
// low `shl` are not stored (lossy trees); negative values have a clear top bit.
inline int nikon_difference_of(int bits, int len, int shl) {
  const int d = ((bits * 2 + 1) << shl) >> 1;
  // Without a branch (the sign is as likely one way as the other): when
  // len > 0 and bit len - 1 of d is clear, d - (2^len - (shl == 0 ? 1 : 0)).
  const unsigned clear = (((unsigned)d << 1 >> len) & 1u) ^ 1u;
  const unsigned take = ((1u << len) - (shl == 0 ? 1u : 0u)) & (0u - (clear & (len > 0 ? 1u : 0u)));
  return d - (int)take;
}

// The table that reads a code of a tree and its difference bits at once,
// made from the tree's look-up table (entry 0 its code length).
void nikon_build_pairs(const unsigned short* table, corvid_pair_table& pairs);

// What the row decoder makes of a stream: `width` x `height` values, the
// first two of every row predicted from the row two above (`vpred`, the
// block's predictors for the first two rows), the others from the value
// two to the left, each a 16-bit sum mapped through `curve` (kept to
// 0..0x3FFF) into `out`, rows `pitch` apart. The rows from `split` on (0:
// none) are coded with the second tree and take values from 16 below
// `max` + 32 on as outside the curve, the others values from `max` on.
struct nikon_rows_t {
  unsigned width = 0, height = 0;
  unsigned short vpred[2][2] = {};
  unsigned max = 0;
  unsigned split = 0;
  const unsigned short* curve = nullptr;
  unsigned short* out = nullptr;
  size_t pitch = 0;
};

// A code tree: its look-up table (entry 0 its code length) and the pair
// table made from it.
struct nikon_tree_t {
  const unsigned short* table = nullptr;
  const corvid_pair_table* pairs = nullptr;
};

// Decodes the codes in data[0, size) (plain bytes, the first code at the
// first bit) with trees[0], and from the split row on with trees[1], on
// `threads` threads, in stretches of at least `fewest_bytes` (fewer and
// longer stretches for short data), into rows.out. True when every value
// was decoded so; false when the stream is left to the row decoder: codes
// it cannot read in step on threads, data that end before the last value,
// or a value the row decoder reports as outside the curve where it meets
// it. The values written before a false are written again by the row
// decoder.
bool nikon_decode_parallel(const uint8_t* data, size_t size, const nikon_tree_t trees[2],
                           const nikon_rows_t& rows, int threads, size_t fewest_bytes = 16 * 1024);
