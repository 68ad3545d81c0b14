/*
 * Packs sample values into the byte layouts of several Kodak raw formats. The 65000, YCbCr and RGB
 * writers turn pixels into differences and pass them to one block packer; the 262 writer codes its
 * own predictions with Huffman tables; the DC120, C330 and C603 writers only rearrange bytes.
 * Predictors restart at each block or strip, so each one decodes alone. The last function gathers
 * a sample per loader, in loader table order.
 */
#include "tests/support/rawlib/kodak_writers.h"

#include <algorithm>
#include <stdexcept>

#include "tests/support/rawlib/bit_writers.h"
#include "tests/support/rawlib/dng_writers.h"

namespace kmo::test {

namespace {

// Number of significant bits of |d|: 0 for 0, 3 for both 5 and -5, 8 for 255.
int category(int d) {
  int len = 0;
  for (unsigned a = (unsigned)(d < 0 ? -d : d); a; a >>= 1) len++;
  return len;
}

void put_be16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back((uint8_t)(v >> 8));
  out.push_back((uint8_t)v);
}

void append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

std::vector<uint8_t> kodak65000_block(const std::vector<int>& values, bool raw) {
  const size_t count = values.size();
  const size_t n = (count + 3) & ~(size_t)3;
  std::vector<int> v(values);
  std::vector<uint8_t> out;
  if (raw) {
    v.resize((n + 7) & ~(size_t)7, 0);
    // This value's top nibble lands where a coded block holds its second length, which is at most
    // 12; 0xD00 makes it 13.
    if (v[0] < 0xD00) throw std::invalid_argument("a raw block starts with a value of 0xD00 or more");
    for (size_t i = 0; i < n; i += 8) {
      const int* p = &v[i];
      // Six words carry eight 12-bit values: the first two are split into nibbles at the tops of
      // the words, the others fill the low 12 bits. With p[0] = 0xD12 and p[2] = 0x345 the first
      // word is 0xD345.
      const unsigned w[6] = {(unsigned)((p[0] >> 8 & 15) << 12 | p[2]), (unsigned)((p[1] >> 8 & 15) << 12 | p[3]),
                             (unsigned)((p[0] >> 4 & 15) << 12 | p[4]), (unsigned)((p[1] >> 4 & 15) << 12 | p[5]),
                             (unsigned)((p[0] & 15) << 12 | p[6]),      (unsigned)((p[1] & 15) << 12 | p[7])};
      for (unsigned x : w) put_be16(out, x);
    }
    return out;
  }
  v.resize(n, 0);
  std::vector<int> len(n);
  for (size_t i = 0; i < n; i++) {
    len[i] = category(v[i]);
    if (len[i] > 12) throw std::invalid_argument("a coded difference needs more than 12 bits");
  }
  // Two lengths share a byte, the earlier value in the low nibble.
  for (size_t i = 0; i < n; i += 2) out.push_back((uint8_t)(len[i] | len[i + 1] << 4));
  // The stream bits, first value lowest.
  std::vector<int> bits;
  for (size_t i = 0; i < n; i++) {
    // A negative value is stored with its top bit clear: -5 has length 3 and becomes -5 + 8 - 1 =
    // 2, bits 010, while 5 stays 101.
    const unsigned code = (unsigned)(v[i] < 0 ? v[i] + (1 << len[i]) - 1 : v[i]);
    for (int b = 0; b < len[i]; b++) bits.push_back((code >> b) & 1);
  }
  // When n / 4 is odd, the n / 2 length bytes end halfway through a 4-byte unit and a single
  // 16-bit word fills the gap: 4 values give 7 & 4 = 4, 8 values give 11 & 4 = 0.
  const bool preload = ((count + 3) & 4) != 0;
  int have = preload ? 16 : 0, units = 0;
  // Plays the reader's refills to find how many 32-bit units it will fetch. Four lengths of 12
  // start with 16 bits, drop to 4, then take one unit and end at 0.
  for (size_t i = 0; i < n; i++) {
    if (have < len[i]) {
      units++;
      have += 32;
    }
    have -= len[i];
  }
  bits.resize((preload ? 16 : 0) + 32 * (size_t)units, 0);
  auto take = [&](size_t from, int width) {
    unsigned x = 0;
    for (int b = 0; b < width; b++) x |= (unsigned)bits[from + b] << b;
    return x;
  };
  size_t at = 0;
  if (preload) {
    put_be16(out, take(0, 16));
    at = 16;
  }
  // Each unit goes out as two big-endian halves, low half first: 0x12345678 becomes 56 78 12 34.
  for (int u = 0; u < units; u++, at += 32) {
    const unsigned x = take(at, 32);
    out.push_back((uint8_t)(x >> 8));
    out.push_back((uint8_t)x);
    out.push_back((uint8_t)(x >> 24));
    out.push_back((uint8_t)(x >> 16));
  }
  return out;
}

std::vector<uint8_t> kodak65000_rows(const std::vector<uint16_t>& pixels, int width, int height,
                                     bool raw_blocks) {
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row++)
    for (int col = 0; col < width; col += 256) {
      const int len = std::min(256, width - col);
      std::vector<int> v(len);
      // Both predictors restart at 0 in each block. Samples of 12 bits keep each difference within
      // the length the block packer accepts.
      int pred[2] = {0, 0};
      for (int i = 0; i < len; i++) {
        const int x = pixels[(size_t)row * width + col + i];
        v[i] = raw_blocks ? x : x - pred[i & 1];
        pred[i & 1] = x;
      }
      append(out, kodak65000_block(v, raw_blocks));
    }
  return out;
}

std::vector<uint8_t> kodak_ycbcr_rows(const std::vector<int>& luma, const std::vector<int>& cb,
                                      const std::vector<int>& cr, int width, int height) {
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row += 2)
    for (int col = 0; col < width; col += 128) {
      const int len = std::min(128, width - col);
      std::vector<int> v;
      int y[2] = {0, 0}, pcb = 0, pcr = 0;
      // Each step codes a 2 x 2 cell as six values: two luma differences per row, then Cb and Cr.
      // A row's second luma is predicted from its first, and the first from the preceding cell.
      // Width must be even too, as each step reads a whole cell.
      for (int i = 0; i < len; i += 2) {
        for (int j = 0; j < 2; j++) {
          const int a = luma[(size_t)(row + j) * width + col + i];
          const int b = luma[(size_t)(row + j) * width + col + i + 1];
          v.push_back(a - y[j]);
          v.push_back(b - a);
          y[j] = b;
        }
        const size_t cell = (size_t)(row / 2) * (width / 2) + (col + i) / 2;
        v.push_back(cb[cell] - pcb);
        v.push_back(cr[cell] - pcr);
        pcb = cb[cell];
        pcr = cr[cell];
      }
      append(out, kodak65000_block(v));
    }
  return out;
}

std::vector<uint8_t> kodak_rgb_rows(const std::vector<uint16_t>& rgb, int width, int height) {
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row++)
    for (int col = 0; col < width; col += 256) {
      const int len = std::min(256, width - col);
      std::vector<int> v;
      int sum[3] = {0, 0, 0};
      for (int i = 0; i < len; i++)
        for (int c = 0; c < 3; c++) {
          const int x = rgb[((size_t)row * width + col + i) * 3 + c];
          v.push_back(x - sum[c]);
          sum[c] = x;
        }
      append(out, kodak65000_block(v));
    }
  return out;
}

std::vector<uint8_t> kodak262_file(const std::vector<uint8_t>& pixels, int raw_width,
                                   int raw_height) {
  HuffmanDefinition def[2];
  def[0].counts = {0, 1, 5, 1, 1, 2};
  def[1].counts = {0, 3, 1, 1, 1, 1, 1, 2};
  for (auto& d : def)
    for (int s = 0; s < 10; s++) d.symbols.push_back((uint8_t)s);
  const HuffmanWriter writer[2] = {HuffmanWriter(def[0]), HuffmanWriter(def[1])};
  // One entry more than there are strips, for the end of the data: 40 rows give (40 + 63) / 32 = 3
  // entries and 2 strips.
  const int strips = (raw_height + 63) / 32;
  std::vector<std::vector<uint8_t>> coded;
  std::vector<int> buf((size_t)raw_width * 32);
  for (int s = 0; s * 32 < raw_height; s++) {
    MsbBitWriter w;
    int pi = 0;
    for (int row = s * 32; row < std::min(raw_height, s * 32 + 32); row++)
      for (int col = 0; col < raw_width; col++, pi++) {
        const int chess = (row + col) & 1;
        // Even squares average the upper left and upper right samples, odd ones the samples two to
        // the left and two rows up. At the last column the upper right index wraps: with width 12,
        // row 1 and column 11, 23 - 12 + 1 = 12 is the first sample of the same row.
        int p1 = chess ? pi - 2 : pi - raw_width - 1;
        int p2 = chess ? pi - 2 * raw_width : pi - raw_width + 1;
        // Here the left neighbour would lie outside the row. A missing neighbour is replaced by
        // the other; with neither, the sample two to the left serves, and the first two columns
        // fall back to 0.
        if (col <= chess) p1 = -1;
        if (p1 < 0) p1 = p2;
        if (p2 < 0) p2 = p1;
        if (p1 < 0 && col > 1) p1 = p2 = pi - 2;
        const int pred = p1 < 0 ? 0 : (buf[p1] + buf[p2]) >> 1;
        const int x = pixels[(size_t)row * raw_width + col];
        const int d = x - pred;
        const int len = category(d);
        writer[chess].put(w, len);
        if (len) w.put((unsigned)(d < 0 ? d + (1 << len) - 1 : d), len);
        buf[pi] = x;
      }
    w.flush(false);
    coded.push_back(w.bytes());
  }
  std::vector<uint8_t> out;
  size_t at = 4 * (size_t)strips;
  for (int s = 0; s < strips; s++) {
    // Offsets count from the start of the output, table included, so the last entry equals the
    // total size.
    const unsigned o = (unsigned)at;
    put_be16(out, o >> 16);
    put_be16(out, o & 0xFFFF);
    if (s < (int)coded.size()) at += coded[s].size();
  }
  for (const auto& c : coded) append(out, c);
  return out;
}

std::vector<uint8_t> kodak_dc120_rows(const std::vector<uint8_t>& pixels, int width, int height) {
  static const int mul[4] = {162, 192, 187, 92};
  static const int add[4] = {0, 636, 424, 212};
  std::vector<uint8_t> out((size_t)height * 848, 0);
  // Each row is rotated by its own amount modulo 848. Row 1 starts at 192 + 636 = 828, so its
  // column 20 wraps to byte 0.
  for (int row = 0; row < height; row++)
    for (int col = 0; col < width; col++)
      out[(size_t)row * 848 + (row * mul[row & 3] + add[row & 3] + col) % 848] =
          pixels[(size_t)row * width + col];
  return out;
}

std::vector<uint8_t> kodak_c330_rows(const std::vector<uint8_t>& ycc, int raw_width, int width,
                                     int height, bool skip) {
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row++) {
    std::vector<uint8_t> r((size_t)raw_width * 2, 0);
    for (int col = 0; col < width; col++) {
      const uint8_t* p = &ycc[((size_t)row * width + col) * 3];
      r[2 * col] = p[0];
      if (!(col & 1)) {
        r[2 * col + 1] = p[1];
        r[2 * col + 3] = p[2];
      }
    }
    append(out, r);
    if (skip && (row & 31) == 31) out.resize(out.size() + (size_t)raw_width * 32, 0xAA);
  }
  return out;
}

std::vector<uint8_t> kodak_c603_rows(const std::vector<uint8_t>& ycc, int raw_width, int width,
                                     int height) {
  std::vector<uint8_t> out;
  for (int row = 0; row < height; row += 2) {
    std::vector<uint8_t> r((size_t)raw_width * 3, 0);
    for (int col = 0; col < width; col++) {
      const uint8_t* even = &ycc[((size_t)row * width + col) * 3];
      // The three planes lie width bytes apart, while the pair as a whole takes raw_width * 3
      // bytes. An odd last row leaves the third plane zero.
      r[col] = even[0];
      if (row + 1 < height) r[2 * width + col] = ycc[((size_t)(row + 1) * width + col) * 3];
      if (!(col & 1)) {
        r[width + col] = even[1];
        r[width + col + 1] = even[2];
      }
    }
    append(out, r);
  }
  return out;
}

std::vector<uint8_t> kodak_radc_raw_blocks(int width, int height, int mul, int value_bits,
                                           unsigned seed) {
  MsbBitWriter w;
  for (int row = 0; row < height; row += 4) {
    for (int c = 0; c < 3; c++) w.put((unsigned)mul, 6);
    for (int pass = 0; pass < 4; pass++)
      for (int col = width / 2; col > 0; col -= 2) {
        if (col == width / 2)
          w.put(0xFF, 8);
        else
          w.put(6, 3);
        for (int k = 0; k < 4; k++) {
          seed = seed * 1664525u + 1013904223u;
          // Takes the top bits, since the low bits of such a generator repeat after few steps.
          w.put(seed >> (32 - value_bits), value_bits);
        }
      }
  }
  w.flush(false);
  return w.bytes();
}

void add_kodak_samples(std::vector<LoaderSample>& out, uint8_t& i) {
  // Each call uses up one loader index, so call it once per sample and in table order.
  auto setup = [&](uint16_t w, uint8_t h, bool colour) {
    LoaderSetup s;
    s.loader = i++;
    s.raw_width = w;
    s.raw_height = h;
    if (colour) s.options = 2;
    return s;
  };
  out.push_back({setup(8, 8, false), kodak_radc_raw_blocks(8, 8, 5, 5, 60)});
  {
    std::vector<uint8_t> jpeg = encode_baseline_jpeg(16, 8, 3, 61);
    // The swap works on pairs, so an odd stream gets a padding byte first, which strip_step then
    // counts too.
    if (jpeg.size() & 1) jpeg.push_back(0);
    for (size_t k = 0; k + 1 < jpeg.size(); k += 2) std::swap(jpeg[k], jpeg[k + 1]);
    LoaderSetup s = setup(16, 16, false);
    s.strip_step = (uint16_t)jpeg.size();  // the JPEG stream's length
    out.push_back({s, jpeg});
  }
  {
    std::vector<uint8_t> px;
    for (uint16_t v : values(32 * 4, 8, 62)) px.push_back((uint8_t)v);
    out.push_back({setup(32, 4, false), kodak_dc120_rows(px, 32, 4)});
  }
  std::vector<uint8_t> ycc;
  for (uint16_t v : values(8 * 4 * 3, 8, 63)) ycc.push_back((uint8_t)v);
  out.push_back({setup(8, 4, true), kodak_c330_rows(ycc, 8, 8, 4, false)});
  out.push_back({setup(8, 4, true), kodak_c603_rows(ycc, 8, 8, 4)});
  {
    std::vector<uint8_t> px;
    for (uint16_t v : values(12 * 40, 8, 64)) px.push_back((uint8_t)v);
    out.push_back({setup(12, 40, false), kodak262_file(px, 12, 40)});
  }
  // 259 columns make a full block and one of 3 values, which is padded to 4.
  out.push_back({setup(259, 2, false), kodak65000_rows(values(259 * 2, 12, 65), 259, 2)});
  {
    std::vector<int> luma, cb, cr;
    for (uint16_t v : values(8 * 4, 10, 66)) luma.push_back(v);
    for (uint16_t v : values(8, 8, 67)) cb.push_back(v - 128);
    for (uint16_t v : values(8, 8, 68)) cr.push_back(v - 128);
    out.push_back({setup(8, 4, true), kodak_ycbcr_rows(luma, cb, cr, 8, 4)});
  }
  out.push_back({setup(5, 2, true), kodak_rgb_rows(values(5 * 2 * 3, 12, 69), 5, 2)});
  {
    LoaderSetup s = setup(3, 2, true);
    s.load_flags = 3 << 5 | 12;  // the preview's sample format
    std::vector<uint8_t> b;
    for (uint16_t v : values(3 * 2 * 3, 12, 70)) b.push_back((uint8_t)(v >> 8)), b.push_back((uint8_t)v);
    out.push_back({s, b});
  }
}

}  // namespace kmo::test
