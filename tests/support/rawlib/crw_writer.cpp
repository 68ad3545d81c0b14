/*
 * Encodes pixels the way the CRW and PowerShot 600 loaders read them. For CRW, each run of 64
 * values becomes differences from the previous value of the same column parity, then Huffman
 * symbols with extra bits. Predictors restart on each row, while the carry between blocks runs
 * through the whole image, so blocks must be coded in order.
 */
#include "tests/support/rawlib/crw_writer.h"

#include <algorithm>
#include <stdexcept>

#include "rawlib/decoders/canon_crw_tables.h"
#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

namespace {

// The table holds 16 counts and then the symbols, so the sum of the counts tells how many symbols
// to copy.
HuffmanDefinition definition(const unsigned char* table) {
  HuffmanDefinition d;
  int n = 0;
  for (int i = 0; i < 16; i++) n += d.counts[i] = table[i];
  d.symbols.assign(table + 16, table + 16 + n);
  return d;
}

int category(int d) {
  int len = 0;
  for (int a = d < 0 ? -d : d; a; a >>= 1) len++;
  return len;
}

void put_symbol(MsbBitWriter& w, const HuffmanWriter& h, int symbol) {
  if (!h.length(symbol)) throw std::runtime_error("symbol missing from the CRW table");
  h.put(w, symbol);
}

void put_bits(MsbBitWriter& w, int d) {
  // Negative differences are stored offset so that their top bit is 0: 5 is written as 101 and -5
  // as 010. Zero has category 0 and writes no bits.
  const int len = category(d);
  if (len) w.put((uint32_t)(d < 0 ? d + (1 << len) - 1 : d) & ((1u << len) - 1), len);
}

}  // namespace

std::vector<uint8_t> crw_file(const std::vector<uint16_t>& pixels, int width, int height, int set,
                              bool lowbits) {
  const HuffmanWriter first(definition(canon_crw_first_tree[set])),
      second(definition(canon_crw_second_tree[set]));
  const size_t low_bytes = (size_t)width * height / 4;
  std::vector<uint8_t> file(540 + (lowbits ? low_bytes : 0), 0);
  if (lowbits) {
    // Four pixels share a byte, the first in the lowest bits: pixel 5 goes to byte 27, bits 2 and
    // 3.
    for (size_t k = 0; k < (size_t)width * height; k++)
      file[26 + k / 4] |= (uint8_t)((pixels[k] & 3) << (2 * (k % 4)));
    // A marker-like pair in the gap before the coded data says the file has
    // low bits, unless the low bits themselves decide first.
    const size_t at = std::max<size_t>(540, 26 + low_bytes);
    file[at] = 0xFF;
    file[at + 1] = 0x01;
    for (size_t i = 540; i + 1 < file.size() && i < 0x3FFF; i++)
      if (file[i] == 0xFF) {
        if (!file[i + 1]) throw std::runtime_error("these low bits read as a file without them");
        break;
      }
  }
  MsbBitWriter w(true);
  int carry = 0, base[2] = {0, 0};
  size_t pnum = 0;
  for (int row = 0; row < height; row += 8) {
    // Blocks run on across row ends within a band, so a width that is not a multiple of 64 works
    // if the band's total is.
    const int blocks = (height - row < 8 ? height - row : 8) * width / 64;
    for (int b = 0; b < blocks; b++) {
      int diff[64];
      for (int i = 0; i < 64; i++, pnum++) {
        if (pnum % width == 0) base[0] = base[1] = 512;
        const int v = pixels[(size_t)row * width + 64 * b + i] >> (lowbits ? 2 : 0);
        diff[i] = v - base[i & 1];
        base[i & 1] = v;
      }
      // The first difference is coded relative to the previous block's: 7 followed by 5 writes -2.
      const int dc = diff[0] - carry;
      carry = diff[0];
      put_symbol(w, first, category(dc));
      put_bits(w, dc);
      int last = 63;
      while (last > 0 && !diff[last]) last--;
      // The inner loop needs no bound because diff[last] is nonzero. Twenty zeros before a 3 give
      // 0xF0 for sixteen of them, then 0x42 for the other four and category 2.
      for (int i = 1; i <= last; i++) {
        int run = 0;
        while (!diff[i]) run++, i++;
        for (; run >= 16; run -= 16) put_symbol(w, second, 0xF0);
        put_symbol(w, second, run << 4 | category(diff[i]));
        put_bits(w, diff[i]);
      }
      // A block whose last value is nonzero is already full and takes no end symbol.
      if (last < 63) put_symbol(w, second, 0x00);
    }
  }
  w.flush(true);
  file.insert(file.end(), w.bytes().begin(), w.bytes().end());
  if (!lowbits) {  // a stuffed pair after the data: no low bits
    file.push_back(0xFF);
    file.push_back(0x00);
  }
  return file;
}

std::vector<uint8_t> powershot600_rows(const std::vector<uint16_t>& pixels, int height) {
  std::vector<uint8_t> out;
  int r = 0;
  for (int n = 0; n < height; n++) {
    const uint16_t* p = pixels.data() + (size_t)r * 896;
    for (int g = 0; g < 112; g++, p += 8) {
      // Eight pixels fill ten bytes. The low bit pairs of the first four are packed from the top
      // of the second byte down, those of the last four from the bottom of the tenth up.
      out.insert(out.end(), {(uint8_t)(p[0] >> 2),
                             (uint8_t)((p[0] & 3) << 6 | (p[1] & 3) << 4 | (p[2] & 3) << 2 | (p[3] & 3)),
                             (uint8_t)(p[1] >> 2), (uint8_t)(p[2] >> 2), (uint8_t)(p[3] >> 2),
                             (uint8_t)(p[4] >> 2), (uint8_t)(p[5] >> 2), (uint8_t)(p[6] >> 2),
                             (uint8_t)(p[7] >> 2),
                             (uint8_t)((p[4] & 3) | (p[5] & 3) << 2 | (p[6] & 3) << 4 | (p[7] & 3) << 6)});
    }
    // For height 5 the rows come in the order 0, 2, 4, 1, 3.
    if ((r += 2) >= height) r = 1;
  }
  return out;
}

}  // namespace kmo::test
