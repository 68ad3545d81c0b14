#pragma once
// Test encoders of the Pentax raw data: the code-table block the maker
// note carries, and rows of Huffman-coded differences with two predictors
// per row pair (also the layout of the second Samsung format).
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kmo::test {

// One code: its bit pattern and length.
struct BitCode {
  uint32_t bits;
  int length;
};

struct PentaxCodeTable {
  std::vector<uint16_t> values;  // code values left-aligned in 12 bits
  std::vector<uint8_t> lengths;
  // The block as the maker note stores it (entry 0x0220), in a byte order.
  std::vector<uint8_t> block(bool little) const;
  // Code of each difference length that the table covers.
  std::map<int, BitCode> codes() const;
};

// Canonical codes for difference lengths 0 to 12 (lengths 3 to 9), and a
// 14th code of length 13 with a non-zero value, which covers nothing.
PentaxCodeTable pentax_code_table();

// Rows of `width` values coded as differences from the predictors: columns
// 0 and 1 from the same column two rows up, later ones from two columns
// left; each difference is its length's code followed by its bits.
std::vector<uint8_t> two_predictor_stream(const std::vector<uint16_t>& v, int width,
                                          const std::map<int, BitCode>& codes);

}  // namespace kmo::test
