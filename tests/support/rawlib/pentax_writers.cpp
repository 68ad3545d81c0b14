/*
 * Turns pixel values into Huffman-coded differences and builds the code table they need. One table
 * has two views: block() serialises it for a decoder, while codes() gives the bit patterns that
 * two_predictor_stream writes. The stream writer takes any such map, so it serves other code sets
 * as well.
 */
#include "tests/support/rawlib/pentax_writers.h"

#include <cstdlib>
#include <stdexcept>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

namespace {

void put16(std::vector<uint8_t>& out, bool little, uint16_t v) {
  out.push_back(little ? (uint8_t)v : (uint8_t)(v >> 8));
  out.push_back(little ? (uint8_t)(v >> 8) : (uint8_t)v);
}

// The JPEG form of a difference: its length and its bits.
std::pair<int, uint32_t> jpeg_difference(int d) {
  // The length is the number of bits in the magnitude, and a negative difference is stored with
  // 2^len - 1 added. So 5 becomes 101 and -5 becomes 010, a leading 0 marking the negative; 0 has
  // length 0.
  int len = 0;
  for (int a = std::abs(d); a; a >>= 1) len++;
  const uint32_t bits = d >= 0 ? (uint32_t)d : (uint32_t)(d + (1 << len) - 1);
  return {len, bits};
}

}  // namespace

std::vector<uint8_t> PentaxCodeTable::block(bool little) const {
  std::vector<uint8_t> out;
  // The count is stored as (n - 12) mod 16.
  put16(out, little, (uint16_t)((values.size() + 4) & 15));
  // Twelve zero bytes follow the count, so the values start at byte 14.
  out.resize(out.size() + 12, 0);
  for (uint16_t v : values) put16(out, little, v);
  for (uint8_t l : lengths) out.push_back(l);
  return out;
}

std::map<int, BitCode> PentaxCodeTable::codes() const {
  std::map<int, BitCode> out;
  // Entries with a length outside 1 to 12 are skipped, since their shift would be negative or
  // leave no code. Entry 1, stored as 0x200 with length 3, yields the code 001.
  for (size_t c = 0; c < values.size(); c++)
    if (lengths[c] >= 1 && lengths[c] <= 12)
      out[(int)c] = {(uint32_t)values[c] >> (12 - lengths[c]), lengths[c]};
  return out;
}

PentaxCodeTable pentax_code_table() {
  const int lengths[13] = {3, 3, 3, 3, 3, 3, 4, 4, 5, 6, 7, 8, 9};
  PentaxCodeTable t;
  uint32_t code = 0;
  int len = 0;
  for (int s = 0; s < 13; s++) {
    // The lengths never decrease, so the shift is never negative. After the six 3-bit codes the
    // counter is 6, which becomes 1100 as the first 4-bit code.
    code <<= lengths[s] - len;
    len = lengths[s];
    t.values.push_back((uint16_t)(code << (12 - len)));
    t.lengths.push_back((uint8_t)len);
    code++;
  }
  t.values.push_back(0x123);
  t.lengths.push_back(13);
  return t;
}

std::vector<uint8_t> two_predictor_stream(const std::vector<uint16_t>& v, int width,
                                          const std::map<int, BitCode>& codes) {
  MsbBitWriter w;
  // vpred is kept by row parity and column, hpred by column parity. Columns 0 and 1 set hpred anew
  // in each row, so it needs no reset.
  int vpred[2][2] = {{0, 0}, {0, 0}};
  int hpred[2] = {0, 0};
  const int height = (int)(v.size() / width);
  for (int row = 0; row < height; row++)
    for (int col = 0; col < width; col++) {
      const int pred = col < 2 ? vpred[row & 1][col] : hpred[col & 1];
      const int target = v[(size_t)row * width + col];
      const auto [len, bits] = jpeg_difference(target - pred);
      const auto code = codes.find(len);
      if (code == codes.end()) throw std::runtime_error("no code for the difference length");
      w.put(code->second.bits, code->second.length);
      if (len) w.put(bits, len);
      if (col < 2) vpred[row & 1][col] = target;
      hpred[col & 1] = target;
    }
  w.flush(false);
  return w.bytes();
}

}  // namespace kmo::test
