/*
 * Packs values into bits for decoder test data. HuffmanWriter turns a definition into codes and
 * feeds them to the MSB-first writer, while lsb_rows packs each row through its own LSB-first
 * writer. Both writers hold back fewer than eight bits between calls, so flush must come before
 * bytes() is read or the last partial byte is missing.
 */
#include "tests/support/rawlib/bit_writers.h"

#include <stdexcept>

namespace kmo::test {

void MsbBitWriter::putByte(uint8_t b) {
  bytes_.push_back(b);
  if (stuff_ && b == 0xFF) bytes_.push_back(0x00);
}

void MsbBitWriter::put(uint32_t value, int nbits) {
  for (int i = nbits - 1; i >= 0; i--) {
    acc_ = acc_ << 1 | ((value >> i) & 1);
    if (++count_ == 8) {
      putByte((uint8_t)acc_);
      acc_ = 0;
      count_ = 0;
    }
  }
}

void MsbBitWriter::flush(bool pad_with_ones) {
  while (count_) put(pad_with_ones ? 1 : 0, 1);
}

void LsbBitWriter::put(uint32_t value, int nbits) {
  // At most 7 bits are pending here, so even a 32-bit value fits the 64-bit accumulator.
  acc_ |= (uint64_t)(value & ((1ull << nbits) - 1)) << count_;
  count_ += nbits;
  while (count_ >= 8) {
    bytes_.push_back((uint8_t)acc_);
    acc_ >>= 8;
    count_ -= 8;
  }
}

void LsbBitWriter::flush() {
  if (count_) bytes_.push_back((uint8_t)acc_);
  acc_ = 0;
  count_ = 0;
}

std::vector<uint8_t> HuffmanDefinition::bytes() const {
  std::vector<uint8_t> out(counts.begin(), counts.end());
  out.insert(out.end(), symbols.begin(), symbols.end());
  return out;
}

HuffmanWriter::HuffmanWriter(const HuffmanDefinition& def) {
  unsigned code = 0;
  size_t s = 0;
  for (int len = 1; len <= 16; len++) {
    // Codes count up within a length and double when moving to the next. Counts 0, 2, 3 give 00
    // and 01, then 100, 101 and 110. Symbols left at length 0 have no code, which put relies on.
    for (int i = 0; i < def.counts[len - 1]; i++, s++) {
      if (s >= def.symbols.size()) throw std::runtime_error("short Huffman definition");
      code_[def.symbols[s]] = (uint16_t)code;
      length_[def.symbols[s]] = (uint8_t)len;
      code++;
    }
    code <<= 1;
  }
}

void HuffmanWriter::put(MsbBitWriter& out, int symbol) const {
  if (!length_[symbol & 255]) throw std::runtime_error("symbol without a code");
  out.put(code_[symbol & 255], length_[symbol & 255]);
}

HuffmanDefinition ljpeg_category_table() {
  HuffmanDefinition d;
  // Short codes for the small categories, one code per length above.
  d.counts = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0};
  d.symbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return d;
}

std::vector<uint16_t> values(size_t n, int bits, unsigned seed) {
  std::vector<uint16_t> v(n);
  for (size_t i = 0; i < n; i++) {
    seed = seed * 1664525u + 1013904223u;
    v[i] = (uint16_t)((seed >> 8) & ((1u << bits) - 1));
  }
  return v;
}

// The size of v must be a multiple of per_row, and row_bytes must hold a packed row, since resize
// would cut a longer one.
std::vector<uint8_t> lsb_rows(const std::vector<uint16_t>& v, size_t per_row, int bits, size_t row_bytes) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < v.size(); i += per_row) {
    LsbBitWriter w;
    for (size_t k = 0; k < per_row; k++) w.put(v[i + k], bits);
    w.flush();
    std::vector<uint8_t> row = w.bytes();
    row.resize(row_bytes, 0);
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace kmo::test
