/*
 * Encodes images for three Samsung layouts. The first and third write differences of adaptive
 * length through WordBitWriter, which stores the bits as little-endian 32-bit words; the second
 * contributes only a code map for a separate stream writer. In both adaptive encoders the lengths
 * evolve from row to block exactly as written in the stream, so each decision must be emitted
 * before the differences that depend on it.
 */
#include "tests/support/rawlib/samsung_writers.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/rawlib/bit_writers.h"

namespace kmo::test {

namespace {

// Bits of d as a two's-complement number (0 for 0).
int signed_bits(long long d) {
  // The sign takes a bit of its own and the range is lopsided: -4 fits in three bits, but 4 needs
  // four.
  if (!d) return 0;
  int n = 1;
  while (!(d >= -(1LL << (n - 1)) && d < (1LL << (n - 1)))) n++;
  return n;
}

uint64_t low_bits(long long d, int n) { return n ? (uint64_t)d & ((1ULL << n) - 1) : 0; }

}  // namespace

void WordBitWriter::put(uint64_t value, int nbits) {
  for (int i = nbits - 1; i >= 0; i--) bits_.push_back((value >> i) & 1);
}

std::vector<uint8_t> WordBitWriter::words() {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < bits_.size(); i += 32) {
    uint32_t w = 0;
    // The first bit of the stream becomes the top bit of its word, and places past the end are
    // filled with zeros. A lone 1 bit gives the bytes 00 00 00 80.
    for (size_t k = 0; k < 32; k++) w = w << 1 | (i + k < bits_.size() && bits_[i + k]);
    for (int b = 0; b < 4; b++) out.push_back((uint8_t)(w >> (8 * b)));
  }
  return out;
}

Samsung1File samsung1_file(const std::vector<uint16_t>& image, int width, int height,
                           bool vertical_row0) {
  // The stored image is the wanted one with the 2 x 2 swap undone.
  std::vector<uint16_t> d = image;
  // In each 2 x 2 block the top right and bottom left values trade places; an odd last row or
  // column is left alone.
  for (int r = 0; r + 1 < height; r += 2)
    for (int c = 0; c + 1 < width; c += 2)
      std::swap(d[(size_t)r * width + c + 1], d[(size_t)(r + 1) * width + c]);

  Samsung1File f;
  const size_t table = 4 * (size_t)height;
  // The table is reserved before any row is written, and each entry is filled in when its row
  // starts.
  f.bytes.assign(table, 0);
  f.data_offset = (long long)table;
  for (int row = 0; row < height; row++) {
    const uint32_t at = (uint32_t)(f.bytes.size() - table);
    for (int b = 0; b < 4; b++) f.bytes[4 * row + b] = (uint8_t)(at >> (8 * b));
    WordBitWriter w;
    int len[4];
    for (int& l : len) l = row < 2 ? 7 : 4;
    for (int col = 0; col < width; col += 16) {
      // A vertical block carries no differences. Its needs stay 0, so the four operations lower
      // the lengths from 7 to 6.
      const bool vertical = vertical_row0 && row == 0 && col == 0;
      int need[4] = {0, 0, 0, 0};
      long long diff[16] = {};
      for (int c = 0; c < 16 && !vertical; c++) {
        if (col + c >= width) throw std::runtime_error("width must be a multiple of 16");
        // All sixteen columns predict from the two just left of the block, chosen by parity, and
        // not from neighbours inside it.
        const long long pred = col ? d[(size_t)row * width + col - 2 + (c & 1)] : 128;
        long long delta = (long long)d[(size_t)row * width + col + c] - pred;
        diff[c] = delta;
        // The four lengths cover the left and right half of the block for each column parity.
        int& n = need[(c >> 3) + 2 * (c & 1)];
        n = std::max(n, signed_bits(delta));
      }
      w.put(vertical, 1);
      int op[4];
      for (int k = 0; k < 4; k++) {
        // Shrinking is tried first but goes one step at a time. From length 7, a need of 5 gives
        // operation 2 and length 6, a need of 8 gives operation 1, and a need of 9 is written out
        // in four bits.
        if (len[k] - 1 >= need[k] && len[k] - 1 >= 0)
          op[k] = 2;
        else if (len[k] >= need[k])
          op[k] = 0;
        else if (len[k] + 1 >= need[k])
          op[k] = 1;
        else
          op[k] = 3;
        w.put((uint64_t)op[k], 2);
      }
      // All four operations are already in the stream before the first explicit length, which is
      // why this is a loop of its own.
      for (int k = 0; k < 4; k++) {
        if (op[k] == 3) {
          w.put((uint64_t)need[k], 4);
          len[k] = need[k];
        }
        if (op[k] == 2) len[k]--;
        if (op[k] == 1) len[k]++;
      }
      if (vertical) continue;
      for (int k = 0; k < 16; k++) {
        // The even columns come first, then the odd ones.
        const int c = k < 8 ? 2 * k : 2 * (k - 8) + 1;
        const int l = len[(c >> 3) + 2 * (c & 1)];
        w.put(low_bits(diff[c], l), l);
      }
    }
    const std::vector<uint8_t> bytes = w.words();
    f.bytes.insert(f.bytes.end(), bytes.begin(), bytes.end());
  }
  return f;
}

std::map<int, BitCode> samsung2_codes() {
  // The high byte is the code's length and the low byte the difference length it stands for.
  static const uint16_t kCodes[14] = {0x304, 0x307, 0x206, 0x205, 0x403, 0x600, 0x709,
                                      0x80A, 0x90B, 0xA0C, 0xA0D, 0x501, 0x408, 0x402};
  std::map<int, BitCode> out;
  unsigned at = 0;
  for (uint16_t code : kCodes) {
    const int len = code >> 8;
    // The codes fill a 10-bit space in list order, so reordering the list changes them. The first
    // four are 000, 001, 01 and 10, and the last one ends exactly at 1024.
    out[code & 0xFF] = {at >> (10 - len), len};
    at += 1024u >> len;
  }
  return out;
}

std::vector<uint8_t> samsung3_stream(const std::vector<uint16_t>& image, int width, int height,
                                     int opt, uint16_t init) {
  static const int kFirst[7] = {-4, -2, -2, 0, 0, 2, 4};
  static const int kSecond[7] = {-4, -2, 0, 0, 2, 2, 4};
  std::vector<uint8_t> out(16, 0);
  out[9] = (uint8_t)opt;
  out[12] = (uint8_t)init;
  out[13] = (uint8_t)(init >> 8);
  std::vector<uint16_t> raw((size_t)width * height, 0);  // what the decoder holds
  for (int row = 0; row < height; row++) {
    WordBitWriter w;
    const int odd = row & 1;
    long long prow[2];
    // Columns with the row's own parity predict from the row above, one column to the right in
    // even rows and to the left in odd ones; the others use two rows up. The first two rows never
    // use these indices.
    prow[odd] = (long long)(row - 1) * width + 1 - 2 * odd;
    prow[1 - odd] = (long long)(row - 2) * width;
    int lent[3][2];
    for (auto& l : lent) l[0] = l[1] = row < 2 ? 7 : 4;
    int mode = 7, len[4] = {0, 0, 0, 0};
    for (int tab = 0; tab + 15 < width; tab += 16) {
      if (!(opt & 4) && !(tab & 63)) w.put(0, 2);  // magnitude unchanged (0)
      // The mode changes with block and row, so the stream exercises many of them.
      int want = (tab / 16 + row) % 8;
      if (opt & 2) want = want & 1 ? 3 : 7;
      // A negative offset in the first block would reach before the start of the row, so mode 7
      // replaces it.
      if (tab == 0 && want < 7 && kFirst[want] < 0) want = 7;
      if (opt & 2) {
        w.put(want == 3, 1);
      } else if (want == mode) {
        w.put(1, 1);
      } else {
        w.put(0, 1);
        w.put((uint64_t)want, 3);
      }
      mode = want;
      // The differences, with predictions from the decoded image.
      long long diff[16];
      int need[4] = {0, 0, 0, 0};
      for (int c = 0; c < 16; c++) {
        // Even rows visit columns 0, 2 to 14 and then 1, 3 to 15; odd rows take the odd columns
        // first.
        const int col = tab + (((c & 7) << 1) ^ (c >> 3) ^ odd);
        long long pred;
        if (mode == 7 || row < 2) {
          pred = tab ? raw[(size_t)row * width + tab - 2 + (col & 1)] : init;
        } else {
          const long long base = prow[col & 1];
          pred = (raw[base + col + kFirst[mode]] + raw[base + col + kSecond[mode]] + 1) >> 1;
        }
        const uint16_t target = image[(size_t)row * width + col];
        diff[c] = (long long)target - pred;
        raw[(size_t)row * width + col] = target;
        need[c >> 2] = std::max(need[c >> 2], signed_bits(diff[c]));
      }
      // The previous lengths are kept whenever all four suffice, even if shorter ones would do.
      bool keep = !(opt & 1);
      for (int c = 0; c < 4 && keep; c++) keep = len[c] >= need[c];
      if (!(opt & 1)) w.put(keep, 1);
      if (!keep) {
        int code[4], explicit_len[4];
        for (int c = 0; c < 4; c++) {
          const int i = ((odd << 1) | (c & 1)) % 3;
          // The base is the older of the last two lengths in this history. With a history of 4 and
          // 4, a need of 5 gives code 1, while a need of 6 gives code 3 and leaves 4 and 6.
          const int base = lent[i][0];
          if (base >= need[c] && base <= 15)
            code[c] = 0, len[c] = base;
          else if (base + 1 >= need[c] && base + 1 <= 15)
            code[c] = 1, len[c] = base + 1;
          else
            code[c] = 3, len[c] = need[c];
          explicit_len[c] = len[c];
          lent[i][0] = lent[i][1];
          lent[i][1] = len[c];
        }
        for (int c = 0; c < 4; c++) w.put((uint64_t)code[c], 2);
        // The explicit lengths follow, read in the decoder's second loop.
        for (int c = 0; c < 4; c++)
          if (code[c] == 3) w.put((uint64_t)explicit_len[c], 4);
      }
      for (int c = 0; c < 16; c++) w.put(low_bits(diff[c], len[c >> 2]), len[c >> 2]);
    }
    std::vector<uint8_t> bytes = w.words();
    // Each row is padded to a multiple of 16 bytes, so 36 bytes become 48.
    bytes.resize((bytes.size() + 15) / 16 * 16, 0);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace kmo::test
