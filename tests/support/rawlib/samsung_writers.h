#pragma once
// Test encoders of the three Samsung raw layouts. Each mirrors its decoder:
// it decodes as it writes, so every prediction is the decoder's.
#include <cstdint>
#include <map>
#include <vector>

#include "tests/support/rawlib/pentax_writers.h"

namespace kmo::test {

// A bit stream read as 32-bit little-endian words, most significant bit
// first: what the 64-bit reader of the first and third layouts reads.
class WordBitWriter {
 public:
  void put(uint64_t value, int nbits);
  std::vector<uint8_t> words();  // padded with zero bits to whole words

 private:
  std::vector<bool> bits_;
};

// First layout: a table of 32-bit row offsets (relative to the data) at
// the start of the returned bytes, `table_bytes` long, then the rows; the
// data start at the table's end. `vertical_row0` codes row 0's first block
// with vertical prediction (every pixel of it a data error, nothing read).
// The values are the image after the decoder's 2 x 2 swap.
struct Samsung1File {
  std::vector<uint8_t> bytes;
  long long data_offset;  // where the data start; the table is at 0
};
Samsung1File samsung1_file(const std::vector<uint16_t>& image, int width, int height,
                           bool vertical_row0 = false);

// The second layout's code of each difference length.
std::map<int, BitCode> samsung2_codes();

// Third layout: header and rows, each row at the 16-byte phase of the data.
// opt: bit 0 lengths in every group, bit 1 mode from one bit, bit 2 no
// magnitude updates. Columns past the last whole group of 16 are not coded.
std::vector<uint8_t> samsung3_stream(const std::vector<uint16_t>& image, int width, int height,
                                     int opt, uint16_t init);

}  // namespace kmo::test
