/*
 * Produces enciphered and compressed Sony data by running the decoding rules backwards. The pad
 * cipher is an XOR, so one routine both enciphers and deciphers, and both file builders nest it:
 * the first key hides the block or directory that holds the second, which hides the payload. The
 * two difference coders split a difference into a length and extra bits, and predict from the
 * source image, which lossless coding makes equal to what a decoder has rebuilt.
 */
#include "tests/support/rawlib/sony_writers.h"

#include <cstdlib>

#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/ljpeg_encoder.h"

namespace kmo::test {

// Four words seeded from the key grow into a 128-word pad, which then serves as a ring: an output
// word replaces the one 128 positions back. The words go out high byte first.
std::vector<uint8_t> sony_key_stream(uint32_t key, size_t words) {
  uint32_t pad[128] = {};
  for (int p = 0; p < 4; p++) pad[p] = key = key * 48828125u + 1;
  pad[3] = pad[3] << 1 | (pad[0] ^ pad[2]) >> 31;
  // The fill stops at 126 because the first output word, pad[0] ^ pad[64], is stored in slot 127.
  for (int p = 4; p < 127; p++)
    pad[p] = (pad[p - 4] ^ pad[p - 2]) << 1 | (pad[p - 3] ^ pad[p - 1]) >> 31;
  std::vector<uint8_t> out;
  for (size_t pos = 127; pos < 127 + words; pos++) {
    const uint32_t w = pad[(pos + 1) & 127] ^ pad[(pos + 65) & 127];
    pad[pos & 127] = w;
    for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(w >> s));
  }
  return out;
}

void sony_xor(std::vector<uint8_t>& data, uint32_t key, size_t skip) {
  // One to three bytes past the last whole word stay as they are.
  const size_t words = data.size() / 4;
  const std::vector<uint8_t> s = sony_key_stream(key, skip + words);
  for (size_t i = 0; i < 4 * words; i++) data[i] ^= s[4 * skip + i];
}

std::vector<uint8_t> arw2_block_bytes(const Arw2Block& b) {
  uint8_t out[17] = {};
  // Two 11-bit values and two 4-bit indices fill 30 bits, and 14 deltas of 7 bits bring that to
  // exactly 128.
  const uint32_t head = (b.max & 0x7FFu) | (b.min & 0x7FFu) << 11 | (uint32_t)(b.imax & 15) << 22 |
                        (uint32_t)(b.imin & 15) << 26;
  unsigned __int128 bits = head;
  int at = 30;
  for (int k = 0; k < 14; k++, at += 7) bits |= (unsigned __int128)(b.delta[k] & 0x7F) << at;
  for (int i = 0; i < 16; i++) out[i] = (uint8_t)(bits >> (8 * i));
  return std::vector<uint8_t>(out, out + 16);
}

namespace {

// The ARW 1 table: (code length << 8) | difference length, filled in order.
constexpr uint16_t kArwCodes[18] = {0xF11, 0xF10, 0xE0F, 0xD0E, 0xC0D, 0xB0C, 0xA0B, 0x90A, 0x809,
                                    0x708, 0x607, 0x506, 0x405, 0x304, 0x303, 0x300, 0x202, 0x201};

// Counts the bits of the magnitude: 0 gives 0, and both 5 and -5 give 3.
int category(int diff) {
  int len = 0;
  for (unsigned a = (unsigned)std::abs(diff); a; a >>= 1) len++;
  return len;
}

}  // namespace

std::vector<uint8_t> arw1_columns(const std::vector<uint16_t>& raw, int width, int height) {
  // Code of each difference length: the first table entry it fills.
  uint32_t code[32] = {};
  int length[32] = {};
  uint32_t start = 0;
  for (uint16_t c : kArwCodes) {
    const int len = c >> 8, sym = c & 0xFF;
    // `start` counts slots of a 15-bit code space, so the shift leaves the code's own bits. The
    // last entry, 2 bits long, starts at 24576 and gets 24576 >> 13 = 3.
    code[sym] = start >> (15 - len);
    length[sym] = len;
    start += 32768u >> len;
  }
  MsbBitWriter w;
  // Not reset between columns, so the first row of a column is coded against the last pixel coded
  // in the column before.
  int sum = 0;
  for (int col = width - 1; col >= 0; col--)
    for (int row = 0; row <= height; row += 2) {
      // Only an even height lands here: 4 rows go 0, 2, 1, 3 and stop at 5. With an odd height the
      // step jumps past it and the odd rows are left out.
      if (row == height) row = 1;
      const int target = raw[(size_t)row * width + col];
      const int diff = target - sum;
      const int len = category(diff);
      w.put(code[len], length[len]);
      // A negative difference is stored with its top bit clear: -5 becomes 2, or 010, while 5 is
      // 101.
      if (len) w.put((uint32_t)(diff >= 0 ? diff : diff + (1 << len) - 1), len);
      sum = target;
    }
  w.flush(false);
  return w.bytes();
}

SonySrfFile sony_srf_file(const std::vector<uint16_t>& raw, int width, int height, uint32_t key1,
                          uint32_t key2) {
  SonySrfFile f;
  const long long key_area = 200896, key_block = 164600;
  f.data_offset = 204800;
  f.bytes.assign((size_t)f.data_offset, 0);
  // The byte at the key area points 4 x 5 bytes on to the first key.
  f.bytes[key_area] = 5;
  for (int i = 0; i < 4; i++) f.bytes[key_area + 20 + i] = (uint8_t)(key1 >> (24 - 8 * i));
  std::vector<uint8_t> block(40, 0);
  for (int i = 0; i < 4; i++) block[22 + i] = (uint8_t)(key2 >> (8 * i));
  sony_xor(block, key1);
  std::copy(block.begin(), block.end(), f.bytes.begin() + key_block);
  std::vector<uint8_t> rows;
  for (int r = 0; r < height; r++) {
    std::vector<uint8_t> row;
    for (int c = 0; c < width; c++) {
      const uint16_t v = raw[(size_t)r * width + c];
      row.push_back((uint8_t)(v >> 8));
      row.push_back((uint8_t)v);
    }
    rows.insert(rows.end(), row.begin(), row.end());
  }
  // One stream across the rows: the loader restarts it only at row 0.
  sony_xor(rows, key2);
  f.bytes.insert(f.bytes.end(), rows.begin(), rows.end());
  return f;
}

std::vector<uint8_t> sony_ycc_tile(const std::vector<uint16_t>& y, const std::vector<uint16_t>& cb,
                                   const std::vector<uint16_t>& cr, int width, int height,
                                   int v_samp, int precision) {
  const HuffmanDefinition def = ljpeg_table(0);
  const HuffmanWriter huff(def);
  std::vector<uint8_t> out = {0xFF, 0xD8};
  auto seg = [&](uint8_t marker, const std::vector<uint8_t>& body) {
    out.push_back(0xFF);
    out.push_back(marker);
    out.push_back((uint8_t)((body.size() + 2) >> 8));
    out.push_back((uint8_t)(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
  };
  seg(0xC3, {(uint8_t)precision, (uint8_t)(height >> 8), (uint8_t)height, (uint8_t)(width >> 8),
             (uint8_t)width, 3, 1, (uint8_t)(0x20 | v_samp), 0, 2, 0x11, 0, 3, 0x11, 0});
  std::vector<uint8_t> dht = {0x00};
  const std::vector<uint8_t> tb = def.bytes();
  dht.insert(dht.end(), tb.begin(), tb.end());
  seg(0xC4, dht);
  seg(0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 1, 0, 0});
  MsbBitWriter w(true);
  auto put = [&](int diff) {
    diff = (int16_t)diff;  // differences are taken modulo 2^16
    const int len = category(diff);
    huff.put(w, len);
    // Wrapped differences reach length 16 only at -32768, which the length alone identifies, so no
    // bits follow.
    if (len && len < 16) w.put((uint32_t)(diff >= 0 ? diff : diff + (1 << len) - 1), len);
  };
  const int bw = width / 2, bh = height / v_samp;
  const int init = 1 << (precision - 1);
  auto Y = [&](int r, int c) { return (int)y[(size_t)r * width + c]; };
  auto C = [&](const std::vector<uint16_t>& p, int br, int bc) { return (int)p[(size_t)br * bw + bc]; };
  for (int br = 0; br < bh; br++)
    for (int bc = 0; bc < bw; bc++) {
      const int r = br * v_samp, c = 2 * bc;
      // The block to the left predicts first, then the block above, then the mid value, 16384 at
      // precision 15.
      int ypred, cbp, crp, yleft1 = 0;
      if (bc > 0) {
        ypred = Y(r, c - 1);
        if (v_samp == 2) yleft1 = Y(r + 1, c - 1);
        cbp = C(cb, br, bc - 1);
        crp = C(cr, br, bc - 1);
      } else if (br > 0) {
        ypred = Y(r - v_samp, 0);
        cbp = C(cb, br - 1, 0);
        crp = C(cr, br - 1, 0);
      } else {
        ypred = cbp = crp = init;
      }
      put(Y(r, c) - ypred);
      put(Y(r, c + 1) - Y(r, c));
      if (v_samp == 2) {
        // With no left neighbour, the lower row starts from the pixel just above it.
        if (bc == 0) yleft1 = Y(r, c);
        put(Y(r + 1, c) - yleft1);
        put(Y(r + 1, c + 1) - Y(r + 1, c));
      }
      put(C(cb, br, bc) - cbp);
      put(C(cr, br, bc) - crp);
    }
  w.flush(true);
  out.insert(out.end(), w.bytes().begin(), w.bytes().end());
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

uint8_t sony_encipher_byte(uint8_t plain) {
  // The cube modulo 249 is one to one, since 249 = 3 x 83 and 3 divides neither 2 nor 82; 10
  // becomes 1000 % 249 = 4. Bytes from 249 up map to themselves.
  return plain >= 249 ? plain : (uint8_t)(plain * plain % 249 * plain % 249);
}

std::vector<uint8_t> sony_srf_note(uint32_t start, uint32_t key1, uint32_t key2,
                                   const std::vector<SrfEntry>& third, bool empty_second) {
  // The third directory has to end before kp, where the enciphering stops, so `start` must be far
  // enough below the key area.
  const uint32_t kp = 200896 - start;
  std::vector<uint8_t> n(kp + 64, 0);
  auto put16 = [&](size_t at, uint32_t v) { n[at] = (uint8_t)(v >> 8), n[at + 1] = (uint8_t)v; };
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) n[at + i] = (uint8_t)(v >> (24 - 8 * i));
  };
  auto entry = [&](size_t at, uint16_t tag, uint16_t type, uint32_t value) {
    put16(at, tag);
    put16(at + 2, type);
    put32(at + 4, 1);
    if (type == 3) put16(at + 8, value);
    else put32(at + 8, value);
  };
  const size_t d1 = 100, d2 = 200;
  put16(0, 1);
  entry(2, 0x0100, 4, 0);
  put32(14, start + (uint32_t)d1);
  if (empty_second) {
    // Key 0 still enciphers: the generator adds 1, so the pad is not zero.
    key2 = 0;  // no entry gives a key
    put32(d1 + 2, start + (uint32_t)d2);
  } else {
    put16(d1, 2);
    entry(d1 + 2, 0, 4, key2);
    entry(d1 + 14, 1, 4, 0);
    put32(d1 + 26, start + (uint32_t)d2);
  }
  put16(d2, (uint32_t)third.size());
  for (size_t i = 0; i < third.size(); i++)
    entry(d2 + 2 + 12 * i, third[i].tag, third[i].type, third[i].value);
  // The key area: a byte b, then the first key 4 b bytes on.
  n[kp] = 3;
  put32(kp + 12, key1);
  // The parser deciphers from the third directory with key2 after it has
  // deciphered from the second with key1, both up to the key area.
  std::vector<uint8_t> inner(n.begin() + d2, n.begin() + kp / 4 * 4);
  sony_xor(inner, key2);
  std::copy(inner.begin(), inner.end(), n.begin() + d2);
  std::vector<uint8_t> outer(n.begin() + d1, n.begin() + kp / 4 * 4);
  sony_xor(outer, key1);
  std::copy(outer.begin(), outer.end(), n.begin() + d1);
  return n;
}

}  // namespace kmo::test
