#pragma once
// Bit writers of the decoder tests: MSB-first (optionally with JPEG 0xFF
// stuffing) and LSB-first, plus a canonical Huffman writer built from the
// 16-count definition the decoders read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kmo::test {

class MsbBitWriter {
 public:
  explicit MsbBitWriter(bool stuff_ff = false) : stuff_(stuff_ff) {}
  void put(uint32_t value, int nbits);
  // Completes the last byte with one bits (JPEG) or zero bits.
  void flush(bool pad_with_ones = true);
  // Raw bytes after a flush (markers are not stuffed).
  void put_byte_raw(uint8_t b) { bytes_.push_back(b); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  void putByte(uint8_t b);
  bool stuff_;
  uint64_t acc_ = 0;
  int count_ = 0;
  std::vector<uint8_t> bytes_;
};

class LsbBitWriter {
 public:
  void put(uint32_t value, int nbits);
  void flush();
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  uint64_t acc_ = 0;
  int count_ = 0;
  std::vector<uint8_t> bytes_;
};

// A Huffman definition as stored in files: counts of codes of lengths 1..16,
// then the symbols shortest code first.
struct HuffmanDefinition {
  std::array<uint8_t, 16> counts{};
  std::vector<uint8_t> symbols;
  std::vector<uint8_t> bytes() const;  // the 16 counts followed by the symbols
};

// The canonical codes of a definition, for writing symbols.
class HuffmanWriter {
 public:
  explicit HuffmanWriter(const HuffmanDefinition& def);
  void put(MsbBitWriter& out, int symbol) const;
  int length(int symbol) const { return length_[symbol & 255]; }

 private:
  std::array<uint16_t, 256> code_{};
  std::array<uint8_t, 256> length_{};
};

// The difference-category table (symbols 0..16) used by the lossless-JPEG
// encoder: every category has a code, lengths 2 to 15.
HuffmanDefinition ljpeg_category_table();

// n pseudo-random values of `bits` bits from a seed (the same every run).
std::vector<uint16_t> values(size_t n, int bits, unsigned seed);

// Rows of `per_row` values, `bits` each, little-endian bit order, each row
// padded to row_bytes.
std::vector<uint8_t> lsb_rows(const std::vector<uint16_t>& v, size_t per_row, int bits, size_t row_bytes);

}  // namespace kmo::test
