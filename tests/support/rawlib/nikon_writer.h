#pragma once
// Test encoders of the Nikon loaders: the linearisation block of the maker
// note, the compressed NEF stream coded with the six code trees (lossy trees
// with shift symbols included), packed YCbCr pairs, and a synthetic
// high-efficiency NEF file.
#include <cstdint>
#include <vector>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

// The kit's own copy of the six code trees (0 12-bit lossy, 1 after the
// split row, 2 12-bit lossless, 3 14-bit lossy, 4 after the split row,
// 5 14-bit lossless).
HuffmanDefinition nikon_tree_definition(int tree);

// The linearisation block as the loaders read it: two version bytes, 2110
// bytes more for version 'I' or a second byte 'X', the four initial
// predictors, the number of curve points and the points, and the split row
// at byte 562.
struct NikonBlock {
  uint8_t ver0 = 0x44, ver1 = 0x20;
  uint16_t predictors[2][2] = {{0, 0}, {0, 0}};
  std::vector<uint16_t> points;
  uint16_t split_row = 0;
  std::vector<uint8_t> bytes(bool little_endian) const;
};

// Codes values (before the curve) of `width` x `height` with `tree`,
// switching to tree + 1 at split_row (0: never), starting from the block's
// predictors. A lossy tree cannot code every difference: each value becomes
// the nearest one it can code, in place. Counts the shift symbols used.
class NikonTreeWriter {
 public:
  NikonTreeWriter(int tree, int split_row, const uint16_t predictors[2][2]);
  std::vector<uint8_t> encode(std::vector<uint16_t>& values, int width, int height, int limit);
  int shifted_symbols() const { return shifted_; }

 private:
  int tree_, split_;
  uint16_t vpred_[2][2];
  int shifted_ = 0;
};

// What the compressed NEF loader makes of `file` (a linearisation block at
// its start, the coded rows from `offset`): width x height values of
// `bits`, on `threads` threads, from `curve` (65536 entries) as
// identification leaves it. Its result, its data errors, the rows after a
// success, and the curve it read from the block.
struct NefDecoded {
  int result = 0, errors = 0;
  unsigned long long threaded = 0;  // decodes whose rows ran on threads
  std::vector<uint16_t> raw, curve;
};
NefDecoded decode_nef(const std::vector<uint8_t>& file, long long offset, int width, int height, int bits,
                      unsigned threads, const std::vector<uint16_t>& curve, bool ff_stuffing = false,
                      bool reading_stream = false);

// The loader's top of the values of `bits` (a quarter of the range for a
// quarter-range block), less the flat end of its `curve`.
unsigned nef_value_top(int bits, bool quarter, const std::vector<uint16_t>& curve);

// The rows on threads alone (nikon_decode_parallel) over `size` bytes of
// rows coded with `tree` and, from `split` on (0: none), the next tree,
// from `predictors`, with the loader's curve and top, in stretches of at
// least `fewest` bytes: whether the threads took them, their values in out.
bool nef_rows_on_threads(const uint8_t* rows, size_t size, int tree, int split, int width, int height,
                         const uint16_t predictors[2][2], const std::vector<uint16_t>& curve, unsigned top,
                         int threads, size_t fewest, std::vector<uint16_t>& out);

// One YCbCr pair: two 12-bit lumas and the chroma values (-2048..2047) in
// six bytes, little-endian.
void put_nikon_yuv_pair(std::vector<uint8_t>& out, int y0, int y1, int cb, int cr);

// A Nikon Z 9 NEF whose raw data (width x height, `size` bytes) start with a
// high-efficiency codestream mark, with a JPEG preview of 160 x 120.
// preview_out receives the preview's bytes.
std::vector<uint8_t> nikon_he_nef(int width, int height, size_t size,
                                  std::vector<uint8_t>* preview_out = nullptr);

}  // namespace kmo::test
