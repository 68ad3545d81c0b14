// Canon CRW loader (Huffman-coded 64-value blocks with two running
// predictors, optional 2-bit low bits) and the PowerShot 600 10-bit loader.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/canon_crw_tables.h"
#include "rawlib/decoders/getbithuff.h"

namespace {

constexpr long long kCrwDataStart = 540;
constexpr long long kCrwLowBitsStart = 26;
constexpr size_t kLowBitsProbe = 0x4000;

// Window of the tables that read a leaf and its value bits at once.
constexpr int kCrwPairWindow = 13;

// The JPEG-style signed value of the len bits v.
inline int crw_value(unsigned v, int len) {
  if (!len) return 0;
  return (v & (1u << (len - 1))) ? (int)v : (int)v - (1 << len) + 1;
}

// A JPEG-style signed value of len bits.
inline int crw_signed(Corvid& c, int len) {
  return len ? crw_value(corvid_getbithuff(c, len, nullptr), len) : 0;
}

// The value bits that follow a leaf: its low four bits, none after the
// leaf that skips a position.
int crw_value_bits(unsigned leaf) { return leaf == 0xFF ? 0 : (int)(leaf & 15); }

}  // namespace

void Corvid::crw_init_tables(unsigned table, unsigned short* huff[2]) {
  if (table > 2) table = 2;
  const unsigned char* first = canon_crw_first_tree[table];
  const unsigned char* second = canon_crw_second_tree[table];
  huff[0] = make_decoder_ref(&first);
  huff[1] = make_decoder_ref(&second);
}

int Corvid::canon_has_lowbits() {
  std::vector<unsigned char> test(kLowBitsProbe, 0);
  Corvid_abstract_datastream* in = internal_data.input;
  const long long save = in->tell();
  in->seek(0, SEEK_SET);
  in->read(test.data(), 1, test.size());
  int ret = 1;
  for (size_t i = kCrwDataStart; i + 1 < test.size(); i++)
    if (test[i] == 0xFF) {
      if (test[i + 1]) {
        ret = 1;
        break;
      }
      ret = 0;
    }
  in->seek(save, SEEK_SET);
  return ret;
}

void Corvid::canon_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  require_raw_size("CRW");
  unsigned short* huff[2];
  crw_init_tables((unsigned)unpacker_data.compression, huff);
  const auto first = corvid_block<unsigned short>::adopt(*this, huff[0]);
  const auto second = corvid_block<unsigned short>::adopt(*this, huff[1]);
  const int lowbits = canon_has_lowbits();
  if (!lowbits) imgdata.color.maximum = 0x3FF;
  corvid_pair_table pairs[2];
  for (int k = 0; k < 2; k++)
    pairs[k].build(huff[k], kCrwPairWindow, crw_value_bits,
                   [](unsigned leaf, unsigned bits) { return crw_value(bits, crw_value_bits(leaf)); });
  const corvid_pair_table::view hot[2] = {pairs[0].hot(), pairs[1].hot()};
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned raw_width = S.raw_width, raw_height = S.raw_height;
  in->seek(kCrwDataStart + (long long)lowbits * raw_height * raw_width / 4, SEEK_SET);
  unpacker_data.ff_stuffing = 1;
  getbithuff(-1, nullptr);
  std::vector<unsigned char> low(2 * (size_t)raw_width);
  const bool lift_low = raw_width == 2672;
  int carry = 0, base[2] = {0, 0};
  unsigned row_left = 0;  // samples before the predictors restart at 512
  // The codes come from the fast form of the bit reader while the data
  // last, the rest from the byte-at-a-time reader (the same values).
  corvid_session_loop loop(*this);
  corvid_fast_bits b = loop.begin();
  for (unsigned row = 0; row < raw_height; row += 8) {
    checkCancel();
    unsigned short* pixel = imgdata.raw.raw_image + (size_t)row * raw_width;
    const size_t band = (size_t)std::min(8u, raw_height - row) * raw_width;
    const unsigned nblocks = (unsigned)(band >> 6);
    for (unsigned block = 0; block < nblocks; block++) {
      int diff[64] = {};
      for (int i = 0; i < 64; i++) {
        if (!b.ready(32)) b = loop.refill(b, 32);
        const unsigned short* t = huff[i > 0];
        unsigned leaf;
        uint32_t pair;
        int value = 0;
        if (b.count >= 32 && b.pair(hot[i > 0], pair)) {
          leaf = corvid_pair_table::symbol(pair);
          if (leaf == 0 && i) break;
          if (leaf == 0xFF) continue;
          value = corvid_pair_table::value(pair);
        } else if (b.count >= 32 && b.symbol(t, leaf)) {
          if (leaf == 0 && i) break;
          if (leaf == 0xFF) continue;
          const int len = (int)(leaf & 15);
          if (len) value = crw_value(b.bits(len), len);
        } else {
          loop.hand_over(b);
          leaf = corvid_getbithuff(*this, t[0], t + 1);
          if (leaf != 0xFF && !(leaf == 0 && i)) value = crw_signed(*this, leaf & 15);
          b = loop.resume();
          if (leaf == 0 && i) break;
          if (leaf == 0xFF) continue;
        }
        i += leaf >> 4;
        if (i < 64) diff[i] = value;
      }
      diff[0] += carry;
      carry = diff[0];
      unsigned short* out = pixel + ((size_t)block << 6);
      unsigned bad = 0;
      // The even and odd predictors in registers, a pair of samples a step.
      int even = base[0], odd = base[1];
      for (int i = 0; i < 64; i += 2) {
        if (!row_left) {
          even = odd = 512;
          row_left = raw_width;
        }
        row_left--;
        even += diff[i];
        out[i] = (unsigned short)even;
        if (!row_left) {  // a row of odd width ends between the two
          even = odd = 512;
          row_left = raw_width;
        }
        row_left--;
        odd += diff[i + 1];
        out[i + 1] = (unsigned short)odd;
        bad |= (unsigned)(out[i] | out[i + 1]) >> 10;
      }
      base[0] = even;
      base[1] = odd;
      if (bad) {
        // One data error for each sample past 10 bits, as they come.
        for (int i = 0; i < 64; i++)
          if (out[i] >> 10) b = loop.error(b, "CRW: value past 10 bits");
      }
    }
    // Samples past the last whole block of the band are not coded.
    std::fill(pixel + ((size_t)nblocks << 6), pixel + band, 0);
    if (lowbits) {
      const long long save = in->tell();
      in->seek(kCrwLowBitsStart + (long long)row * raw_width / 4, SEEK_SET);
      read_or_derror(low.data(), 1, low.size());
      unsigned short* p = pixel;
      for (unsigned char c : low)
        for (int r = 0; r < 8; r += 2, p++) {
          unsigned v = (unsigned)(*p << 2) + ((c >> r) & 3);
          if (lift_low && v < 512) v += 2;
          *p = (unsigned short)v;
        }
      in->seek(save, SEEK_SET);
    }
  }
  loop.finish(b);
}

void Corvid::canon_600_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  constexpr size_t kRowBytes = 1120, kRowPixels = 896;
  unsigned char data[kRowBytes] = {};
  unsigned short pix[kRowPixels];
  const size_t cols = std::min<size_t>(kRowPixels, S.raw_width);
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned irow = 0;
  for (unsigned row = 0; row < S.height; row++) {
    checkCancel();
    // A short row keeps the bytes of the row before it.
    if ((size_t)std::max(in->read(data, 1, kRowBytes), 0) < kRowBytes) derror("Canon 600: row cut short");
    for (size_t g = 0; g < kRowPixels / 8; g++) {
      const unsigned char* dp = data + 10 * g;
      unsigned short* p = pix + 8 * g;
      p[0] = (unsigned short)(dp[0] << 2 | dp[1] >> 6);
      p[1] = (unsigned short)(dp[2] << 2 | (dp[1] >> 4 & 3));
      p[2] = (unsigned short)(dp[3] << 2 | (dp[1] >> 2 & 3));
      p[3] = (unsigned short)(dp[4] << 2 | (dp[1] & 3));
      p[4] = (unsigned short)(dp[5] << 2 | (dp[9] & 3));
      p[5] = (unsigned short)(dp[6] << 2 | (dp[9] >> 2 & 3));
      p[6] = (unsigned short)(dp[7] << 2 | (dp[9] >> 4 & 3));
      p[7] = (unsigned short)(dp[8] << 2 | dp[9] >> 6);
    }
    unsigned short* out = imgdata.raw.raw_image + (size_t)irow * S.raw_width;
    std::copy(pix, pix + cols, out);
    std::fill(out + cols, out + S.raw_width, 0);
    // Even rows first, then the odd ones; an even height ends the even
    // rows at height - 2.
    if ((irow += 2) >= S.height) irow = 1;
  }
}
