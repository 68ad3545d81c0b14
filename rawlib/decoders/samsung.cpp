// Samsung SRW raw data: rows of 16-pixel blocks with adaptive lengths and
// a per-block prediction direction, a Huffman-coded difference layout, and
// 16-pixel groups with predictor modes and a magnitude scale.
#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"

namespace {

// The widest value the 64-bit reader hands out in one read.
constexpr int kMaxLength = 32;
constexpr unsigned kMaxSide = 32768;

// The file's 32-bit words of one row. A word fetched once the stream
// already stands at its end is a read past the data: one data error per row.
struct srw_row_words {
  Corvid* corvid;
  bool reported = false;

  int width() const { return 32; }
  bool unit(uint64_t& u) {
    const bool at_end = corvid->internal_data.input->eof();
    if (at_end && !reported) {
      reported = true;
      corvid->derror("SRW: row data ends early");
    }
    u = corvid->get4();
    return !at_end;
  }
};

// The 64-bit reader of one row.
using srw_bits = corvid_bits::unit_bits<srw_row_words>;

// The next n bits; none for a width outside 1 to 32.
unsigned long long srw_take(srw_bits& bits, int n) {
  return n <= 0 || n > kMaxLength ? 0 : bits.take(n);
}

// n bits as a two's-complement number of n bits.
long long srw_take_signed(srw_bits& bits, int n) {
  if (n <= 0) return 0;
  const unsigned long long v = srw_take(bits, n);
  return (v >> (n - 1)) ? (long long)v - (1LL << n) : (long long)v;
}

// The Huffman code of the second layout: (code length << 8) | difference
// length, each spanning 1024 >> code length entries of a 10-bit table.
constexpr unsigned short kSamsung2Codes[14] = {0x304, 0x307, 0x206, 0x205, 0x403, 0x600, 0x709,
                                               0x80A, 0x90B, 0xA0C, 0xA0D, 0x501, 0x408, 0x402};

}  // namespace

void Corvid::samsung_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (S.raw_width > kMaxSide || S.raw_height > kMaxSide)
    corvid_fail(CORVID_EXC_BAD_FILE, -1, "SRW: raw size %ux%u too large", S.raw_width, S.raw_height);
  Corvid_abstract_datastream* in = internal_data.input;
  unpacker_data.byte_order = 0x4949;
  unsigned short* raw = imgdata.raw.raw_image;
  const unsigned w = S.raw_width;
  const unsigned long long limit = (unsigned long long)w * (S.raw_height + 7);
  for (unsigned row = 0; row < S.raw_height; row++) {
    checkCancel();
    in->seek(unpacker_data.strip_table_offset + 4LL * row, SEEK_SET);
    in->seek(unpacker_data.data_offset + get4(), SEEK_SET);
    srw_bits bits(srw_row_words{this});
    int len[4];
    for (int& l : len) l = row < 2 ? 7 : 4;
    bool corrupt = false;
    for (unsigned col = 0; col < w && !corrupt; col += 16) {
      const bool dir = srw_take(bits, 1);
      int op[4];
      for (int& o : op) o = (int)srw_take(bits, 2);
      for (int c = 0; c < 4; c++) {
        if (op[c] == 3) len[c] = (int)srw_take(bits, 4);
        if (op[c] == 2) len[c]--;
        if (op[c] == 1) len[c]++;
      }
      for (int k = 0; k < 16; k++) {
        const unsigned c = k < 8 ? 2 * k : 2 * (k - 8) + 1;
        const unsigned long long p = (unsigned long long)row * w + col + c;
        const int l = len[(c >> 3) + 2 * (c & 1)];
        // A length grown past the reader's width: the rest of the row is lost.
        if (l > kMaxLength) {
          derror("SRW: difference longer than 32 bits");
          corrupt = true;
          break;
        }
        unsigned long long q = 0;
        bool has_q = true;
        if (dir)
          q = (unsigned long long)(row - 1 - (c & 1)) * w + col + c;  // wraps above row 0
        else if (col)
          q = (unsigned long long)row * w + col - 2 + (c & 1);
        else
          has_q = false;
        if (p >= limit || (has_q && q >= limit)) {
          derror("SRW: predictor outside the image");
          continue;
        }
        const long long pred = has_q ? raw[q] : 128;
        raw[p] = (unsigned short)(srw_take_signed(bits, l) + pred);
      }
    }
  }
  for (unsigned row = 0; row + 1 < S.raw_height; row += 2)
    for (unsigned col = 0; col + 1 < w; col += 2) {
      unsigned short& a = raw[(size_t)row * w + col + 1];
      unsigned short& b = raw[(size_t)(row + 1) * w + col];
      const unsigned short t = a;
      a = b;
      b = t;
    }
}

void Corvid::samsung2_load_raw() {
  corvid_block<unsigned short> table(*this, 1025);
  unsigned short* huff = table.get();
  huff[0] = 10;
  unsigned n = 1;
  for (unsigned short code : kSamsung2Codes)
    for (unsigned j = 0; j < (1024u >> (code >> 8)) && n <= 1024; j++) huff[n++] = code;
  getbithuff(-1, nullptr);
  two_predictor_rows(huff);
}

void Corvid::samsung3_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  Corvid_abstract_datastream* in = internal_data.input;
  unpacker_data.byte_order = 0x4949;
  in->seek(9, SEEK_CUR);
  const int opt = in->get_char();
  in->seek(2, SEEK_CUR);
  const int init = get2();
  static const int kMagStep[3] = {0, -2, 2};
  static const int kLenStep[3] = {0, 1, -1};
  static const int kFirst[7] = {-4, -2, -2, 0, 0, 2, 4};
  static const int kSecond[7] = {-4, -2, 0, 0, 2, 2, 4};
  unsigned short* raw = imgdata.raw.raw_image;
  const long long w = S.raw_width;
  for (long long row = 0; row < S.raw_height; row++) {
    checkCancel();
    in->seek((unpacker_data.data_offset - in->tell()) & 15, SEEK_CUR);
    srw_bits bits(srw_row_words{this});
    int mag = 0, mode = 7;
    int lent[3][2];
    for (auto& l : lent) l[0] = l[1] = row < 2 ? 7 : 4;
    const long long odd = row & 1;
    // Row starts of the two predictor rows, by column parity.
    long long prow[2];
    prow[odd] = (row - 1) * w + 1 - 2 * odd;
    prow[1 - odd] = (row - 2) * w;
    int len[4] = {0, 0, 0, 0};
    bool corrupt = false;
    for (long long tab = 0; tab + 15 < w && !corrupt; tab += 16) {
      if (!(opt & 4) && !(tab & 63)) {
        const int i = (int)srw_take(bits, 2);
        mag = i < 3 ? mag + kMagStep[i] : (int)srw_take(bits, 12);
      }
      if (opt & 2)
        mode = 7 - 4 * (int)srw_take(bits, 1);
      else if (!srw_take(bits, 1))
        mode = (int)srw_take(bits, 3);
      if ((opt & 1) || !srw_take(bits, 1)) {
        for (int& l : len) l = (int)srw_take(bits, 2);
        for (int c = 0; c < 4; c++) {
          const int i = (int)((odd << 1 | (c & 1)) % 3);
          len[c] = len[c] < 3 ? lent[i][0] + kLenStep[len[c]] : (int)srw_take(bits, 4);
          lent[i][0] = lent[i][1];
          lent[i][1] = len[c];
        }
      }
      for (int c = 0; c < 16; c++) {
        const long long col = tab + (((c & 7) << 1) ^ (c >> 3) ^ odd);
        long long pred;
        if (mode == 7 || row < 2) {
          pred = tab ? raw[row * w + tab - 2 + (col & 1)] : init;
        } else {
          if (col + kFirst[mode] < 0)
            corvid_fail(CORVID_EXC_CORRUPT_DATA, in->tell(), "SRW: predictor left of the row start");
          const long long base = prow[col & 1];
          pred = (raw[base + col + kFirst[mode]] + raw[base + col + kSecond[mode]] + 1) >> 1;
        }
        const int l = len[c >> 2];
        // A length outside the reader's width: the rest of the row is lost.
        if (l < 0 || l > kMaxLength) {
          derror("SRW: difference length outside 0 to 32 bits");
          corrupt = true;
          break;
        }
        const long long d = srw_take_signed(bits, l);
        raw[row * w + col] = (unsigned short)(pred + d * (2 * mag + 1) + mag);
      }
    }
  }
}
