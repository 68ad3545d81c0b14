// Kodak loaders: RADC, the byte-swapped JPEG data, DC120, the C330 and C603
// YCbCr rows and compression 262. The 65000 block codec and its loaders are
// in kodak_65000.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/getbithuff.h"
#include "rawlib/decoders/jpeg_session.h"
#include "rawlib/decoders/kodak_tables.h"

namespace {

// ---- RADC ----

constexpr int kRadcMaxWidth = 768, kRadcMaxHeight = 512;
constexpr int kRadcColumns = 386;

// The RADC curve: piecewise linear through fixed points.
void radc_curve(unsigned short* curve) {
  // Input and output by turns. Input 640 lies halfway from 0 to 1280 and gives 672, half of 1344;
  // from 4095 on the curve stays at 16383. Neighbouring segments both write their common point,
  // with the same value.
  static const int pt[] = {0, 0, 1280, 1344, 2320, 3616, 3328, 8000, 4095, 16383, 65535, 16383};
  for (int i = 2; i < 12; i += 2)
    for (int c = pt[i - 2]; c <= pt[i]; c++)
      curve[c] = (unsigned short)((float)(c - pt[i - 2]) / (float)(pt[i] - pt[i - 2]) *
                                      (float)(pt[i + 1] - pt[i - 1]) +
                                  (float)pt[i - 1] + 0.5f);
}

// Tables 0 to 17 from the pair list, table 18 for raw values of s bits.
void radc_tables(unsigned short (*huff)[256], int s) {
  unsigned pair = 0;
  for (int t = 0; t < 18; t++)
    for (int filled = 0; filled < 256; pair++) {
      const kodak_radc_pair_t& p = kodak_radc_pairs[pair];
      // A code fills every 8-bit window that starts with it: length 3 takes 256 >> 3 = 32 entries.
      // The pairs of a table are used up when its 256 entries are full, so the list needs no
      // separators.
      const int n = 256 >> p.length;
      for (int k = 0; k < n; k++)
        huff[t][filled++] = (unsigned short)(p.length << 8 | (unsigned char)p.token);
    }
  // The top 8 - s bits are kept and the dropped ones replaced by half their range: with s = 3,
  // window 181 gives 176 | 4 = 180 and a length of 5.
  for (int c = 0; c < 256; c++)
    huff[18][c] = (unsigned short)((8 - s) << 8 | (c >> s << s) | 1 << (s - 1));
}

struct radc_state_t {
  Corvid& corvid;
  unsigned short (*huff)[256];
  short buf[3][3][kRadcColumns];
  int token(int t) { return (signed char)corvid_getbithuff(corvid, 8, huff[t]); }
  // Needs the line above and the sample to the right, hence the order in block: upper line first,
  // right column first. Channel 0 also weighs in the sample up and to the right.
  int predict(int c, int y, int x) const {
    if (c) return (buf[c][y - 1][x] + buf[c][y][x + 1]) / 2;
    return (buf[0][y - 1][x + 1] + 2 * buf[0][y - 1][x] + buf[0][y][x + 1]) / 4;
  }
  // The 2 x 2 block at col, col + 1 of lines 1 and 2; columns left of 0 are
  // never touched.
  template <typename F>
  void block(int col, F f) {
    for (int y = 1; y < 3; y++)
      for (int x = col + 1; x >= col && x >= 0; x--) f(y, x);
  }
};

// Rescales one channel's prediction lines to its new multiplier.
void radc_rescale(short (*lines)[kRadcColumns], int last, int mul) {
  // v is the ratio mul / last in units of 1/4096: from 16 to 32 it is 256 * 32 = 8192, a factor of
  // 2.
  int v = ((16777216 / last + 2047) >> 12) * mul;
  const int s = v > 65564 ? 10 : 12;
  v <<= 12 - s;
  const long long round = (1LL << (s - 1)) - 1;
  for (int y = 0; y < 3; y++)
    for (int x = 0; x < kRadcColumns; x++) {
      long long b = (long long)lines[y][x] * v + round;
      if (b > 0x7FFFFFFF) b = 0x7FFFFFFF;
      lines[y][x] = (short)(b >> s);
    }
}

// One pass of one channel: decodes the lines 1 and 2 right to left.
void radc_pass(radc_state_t& st, int c, int mul, int half) {
  // Start value for the right neighbour of the last column. The loader scales by 16 / mul, so mul
  // * 128 comes out as 2048, the middle of a 12-bit range.
  st.buf[c][1][half] = st.buf[c][2][half] = (short)(mul * 128);
  int tree = 1;
  for (int col = half; col > 0;) {
    // Each token names the table for the next one: 0 starts a run of predicted blocks, 8 means raw
    // values, and any other value t has its differences read from table t + 10.
    if ((tree = st.token(tree))) {
      col -= 2;
      if (col < 0) continue;
      if (tree == 8)
        st.block(col, [&](int y, int x) { st.buf[c][y][x] = (short)((unsigned char)st.token(18) * mul); });
      else
        st.block(col, [&](int y, int x) {
          st.buf[c][y][x] = (short)(st.token(tree + 10) * 16 + st.predict(c, y, x));
        });
      continue;
    }
    int nreps;
    do {
      // A token of 8 gives nreps 9: eight blocks are done and another count follows. With 2
      // columns or fewer left no count is read and a single block ends the line.
      nreps = col > 2 ? st.token(9) + 1 : 1;
      for (int rep = 0; rep < 8 && rep < nreps && col > 0; rep++) {
        col -= 2;
        if (col >= 0) st.block(col, [&](int y, int x) { st.buf[c][y][x] = (short)st.predict(c, y, x); });
        if (rep & 1) {
          const int step = st.token(10) * 16;
          st.block(col, [&](int y, int x) { st.buf[c][y][x] = (short)(st.buf[c][y][x] + step); });
        }
      }
    } while (nreps == 9);
  }
}

}  // namespace

// Works in groups of four rows. Channel 0 fills the sites where row + column is even, two rows a
// pass and so in two passes; channels 1 and 2 fill the odd sites in one pass each. They hold
// colour differences until the end of the group, where channel 0 is added in.
void Corvid::kodak_radc_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (S.width > kRadcMaxWidth || S.raw_width > kRadcMaxWidth || S.height > kRadcMaxHeight ||
      S.raw_height > kRadcMaxHeight)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak RADC: size %ux%u above the largest", S.raw_width,
                S.raw_height);
  // The chroma step reads a neighbour on each side inside the stored rows.
  if (S.width < 2 || S.raw_width < S.width)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak RADC: width %u of %u stored", S.width, S.raw_width);
  unsigned short* curve = imgdata.color.curve;
  radc_curve(curve);
  std::vector<unsigned short> tables(19 * 256);
  auto* huff = reinterpret_cast<unsigned short(*)[256]>(tables.data());
  radc_tables(huff, unpacker_data.compressed_bits_per_pixel == 243 ? 2 : 3);

  radc_state_t st{*this, huff, {}};
  getbithuff(-1, nullptr);
  for (auto& channel : st.buf)
    for (auto& line : channel)
      for (short& v : line) v = 2048;
  int last[3] = {16, 16, 16};
  unsigned short* raw = imgdata.raw.raw_image;
  const int width = S.width, height = S.height, half = width / 2;
  const size_t stride = S.raw_width;
  auto RAW = [&](int r, int c) -> unsigned short& { return raw[(size_t)r * stride + c]; };

  for (int row = 0; row < height; row += 4) {
    checkCancel();
    int mul[3];
    for (int& m : mul) m = (int)getbithuff(6, nullptr);
    // A scale of 0 would be divided by below, and in radc_rescale for the next group.
    for (int m : mul)
      if (!m)
        corvid_fail(CORVID_EXC_CORRUPT_DATA, internal_data.input->tell(), "Kodak RADC row %d: scale of 0",
                    row);
    for (int c = 0; c < 3; c++) {
      radc_rescale(st.buf[c], last[c], mul[c]);
      last[c] = mul[c];
      for (int r = 0; r <= !c; r++) {
        radc_pass(st, c, mul[c], half);
        for (int y = 0; y < 2; y++)
          for (int x = 0; x < half; x++) {
            int v = (st.buf[c][y + 1][x] * 16) / mul[c];
            if (v < 0) v = 0;
            if (c == 0)
              RAW(row + 2 * r + y, 2 * x + y) = (unsigned short)v;
            else if (c == 1)
              RAW(row + 2 * y, 2 * x + 1) = (unsigned short)v;
            else
              RAW(row + 2 * y + 1, 2 * x) = (unsigned short)v;
          }
        if (c == 0)
          memmove(&st.buf[0][0][1], &st.buf[0][2][0], 385 * sizeof(short));
        else
          memmove(&st.buf[c][0][0], &st.buf[c][2][0], 386 * sizeof(short));
      }
    }
    for (int y = row; y < row + 4; y++)
      for (int x = 0; x < width; x++)
        if ((x + y) & 1) {
          const int left = x ? x - 1 : 1;
          const int right = x + 1 < width ? x + 1 : x - 1;
          // A stored 2048 means no difference: 2100 between 1000 and 1200 gives 4200 + 1100 - 4096
          // = 1204.
          int v = 2 * RAW(y, x) + (RAW(y, left) + RAW(y, right)) / 2 - 4096;
          RAW(y, x) = (unsigned short)(v > 0 ? v : 0);
        }
  }
  const size_t count = (size_t)height * width;
  for (size_t i = 0; i < count; i++) raw[i] = curve[raw[i]];
  imgdata.color.maximum = 16383;
}

// ---- JPEG data with swapped bytes ----


void Corvid::kodak_jpeg_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const long long size = unpacker_data.data_size;
  const long long at = unpacker_data.data_offset;
  if (size <= 0) corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "Kodak JPEG: data size %lld", size);
  if ((unsigned long long)size > (unsigned long long)imgdata.options.max_raw_memory_mb * 1048576ull)
    corvid_fail(CORVID_EXC_TOO_BIG, at, "Kodak JPEG: %lld bytes above the memory limit", size);
  corvid_block<unsigned char> block(*this, (size_t)size,
                                            corvid_uncleared);
  unsigned char* data = block.get();
  read_or_derror(data, 1, (size_t)size);
  corvid_swab(data, (size_t)size & ~(size_t)1);

  // Declared after block, so it is destroyed before the bytes it reads from.
  corvid_jpeg_session j;
  if (!j.created()) corvid_fail(CORVID_EXC_OUT_OF_MEMORY, -1, "Kodak JPEG: no JPEG decoder");
  if (!j.attach(data, (unsigned long)size) || !j.header() || !j.start())
    corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "Kodak JPEG: header not valid");
  const jpeg_decompress_struct& ci = j.cinfo;
  // One JPEG row makes two raw rows, so the JPEG has half the height, and an odd image height is
  // refused.
  if (ci.output_width != S.width || ci.output_height * 2 != S.height || ci.output_components != 3)
    corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "Kodak JPEG: %ux%u, %d components, for a %ux%u image",
                (unsigned)ci.output_width, (unsigned)ci.output_height, (int)ci.output_components, S.width,
                S.height);

  std::vector<unsigned char> line((size_t)S.width * 3);
  unsigned short* raw = imgdata.raw.raw_image;
  const size_t stride = S.raw_width;
  for (unsigned n = 0; n < ci.output_height; n++) {
    checkCancel();
    unsigned got = 0;
    if (!j.line(line.data(), &got) || got != 1)
      corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "Kodak JPEG: row %u cannot be decoded", n);
    unsigned short* even = raw + (size_t)2 * n * stride;
    unsigned short* odd = even + stride;
    for (unsigned k = 0; 2 * k + 1 < S.width; k++) {
      const unsigned char* p = &line[6 * k];
      // Two JPEG pixels make a 2 by 2 cell: (10, 20, 30) and (14, 24, 34) give 40 and 24 above 64
      // and 48. Doubling the single samples puts them on the scale of the sums, whose top is 510.
      even[2 * k] = (unsigned short)(2 * p[1]);
      odd[2 * k + 1] = (unsigned short)(2 * p[4]);
      even[2 * k + 1] = (unsigned short)(p[0] + p[3]);
      odd[2 * k] = (unsigned short)(p[2] + p[5]);
    }
  }
  if (!j.finish()) corvid_fail(CORVID_EXC_BAD_JPEG_DATA, at, "Kodak JPEG: data do not end cleanly");
  if (j.warnings) derror("Kodak JPEG: data corrupt", at);
  imgdata.color.maximum = 510;
}

// ---- DC120 ----

void Corvid::kodak_dc120_load_raw() {
  static const int mul[4] = {162, 192, 187, 92};
  static const int add[4] = {0, 636, 424, 212};
  constexpr int kRowBytes = 848;
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned char pixel[kRowBytes];
  unsigned short* raw = imgdata.raw.raw_image;
  for (int row = 0; row < S.height; row++) {
    checkCancel();
    read_or_derror(pixel, 1, kRowBytes);
    // Each row is stored rotated by an amount that depends on the row: for row 1 it is 192 + 636 =
    // 828, so column 30 comes from byte 858 % 848 = 10.
    const int shift = row * mul[row & 3] + add[row & 3];
    unsigned short* out = raw + (size_t)row * S.raw_width;
    for (int col = 0; col < S.width; col++) out[col] = pixel[(shift + col) % kRowBytes];
  }
  imgdata.color.maximum = 255;
}

// ---- C330 and C603: 8-bit YCbCr 4:2:2 ----

namespace {

inline int clip255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

inline void kodak_yrgb_pixel(unsigned short* ip, const unsigned short* curve, int Y, int Cb, int Cr) {
  // Cb and Cr of 128 are neutral: all three outputs then equal curve[Y]. With Y 100, Cb 120 and Cr
  // 148, y is 100 - 3 = 97 and the curve is read at 117, 97 and 89.
  const int y = Y - ((Cb + Cr - 254) >> 2);
  ip[0] = curve[clip255(Cr + y - 128)];
  ip[1] = curve[clip255(y)];
  ip[2] = curve[clip255(Cb + y - 128)];
}

}  // namespace

void Corvid::kodak_c330_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak C330: no output buffer");
  const corvid_image_sizes_t& S = imgdata.sizes;
  const size_t raw_width = S.raw_width, width = S.width;
  // Pixels of the visible width are located even when it exceeds the
  // stored width; the bytes past a row read as 0.
  std::vector<unsigned char> pixel(std::max(raw_width, width) * 2 + 4, 0);
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned short* curve = imgdata.color.curve;
  for (int row = 0; row < S.height; row++) {
    checkCancel();
    read_or_derror(pixel.data(), raw_width, 2);
    if (unpacker_data.load_flags && (row & 31) == 31) in->seek((long long)raw_width * 32, SEEK_CUR);
    for (size_t col = 0; col < width; col++) {
      // Two pixels share four bytes, Y Cb Y Cr: column 5 takes luma byte 10 and chroma bytes 9 and
      // 11.
      const size_t pair = (col & ~(size_t)1) * 2;
      kodak_yrgb_pixel(imgdata.image[row * width + col], curve, pixel[col * 2], pixel[pair + 1],
                       pixel[pair + 3]);
    }
  }
  imgdata.color.maximum = curve[255];
}

void Corvid::kodak_c603_load_raw() {
  if (!imgdata.image) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "Kodak C603: no output buffer");
  const corvid_image_sizes_t& S = imgdata.sizes;
  const size_t raw_width = S.raw_width, width = S.width;
  std::vector<unsigned char> pixel(std::max(raw_width, width) * 3, 0);
  const unsigned short* curve = imgdata.color.curve;
  for (int row = 0; row < S.height; row++) {
    checkCancel();
    // One read serves two rows: luma of the even row, then shared Cb and Cr pairs, then luma of
    // the odd row, located at steps of width bytes.
    if (~row & 1) read_or_derror(pixel.data(), raw_width, 3);
    const size_t luma = (row & 1) ? 2 * width : 0;
    for (size_t col = 0; col < width; col++) {
      const size_t pair = width + (col & ~(size_t)1);
      kodak_yrgb_pixel(imgdata.image[row * width + col], curve, pixel[luma + col], pixel[pair],
                       pixel[pair + 1]);
    }
  }
  imgdata.color.maximum = curve[255];
}

// ---- compression 262 ----

void Corvid::kodak_262_load_raw() {
  const auto first = corvid_block<unsigned short>::adopt(*this, make_decoder(kodak_262_trees[0]));
  const auto second = corvid_block<unsigned short>::adopt(*this, make_decoder(kodak_262_trees[1]));
  unsigned short* const huff[2] = {first.get(), second.get()};

  const corvid_image_sizes_t& S = imgdata.sizes;
  const int raw_width = S.raw_width, raw_height = S.raw_height;
  unpacker_data.byte_order = 0x4D4D;
  // One offset more than there are strips of 32 rows: 1000 rows make 32 strips and 1063 / 32 = 33
  // offsets. All are read before the first seek moves the stream.
  const int strips = (raw_height + 63) / 32;
  std::vector<long long> strip(strips);
  for (long long& o : strip) o = get4();
  std::vector<unsigned char> pixel((size_t)raw_width * 32 + 1);
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned short* curve = imgdata.color.curve;
  unsigned short* raw = imgdata.raw.raw_image;
  int pi = 0;
  for (int row = 0; row < raw_height; row++) {
    checkCancel();
    if (!(row & 31)) {
      in->seek(strip[row >> 5], SEEK_SET);
      getbithuff(-1, nullptr);
      pi = 0;
    }
    for (int col = 0; col < raw_width; col++) {
      // Even sites predict from the two upper diagonals, odd ones from two columns left and two
      // rows up. In a 100-wide image row 2, column 4 (pi 204) uses 103 and 105; row 3, column 4
      // (pi 304) uses 302 and 104.
      const int chess = (row + col) & 1;
      int p1 = chess ? pi - 2 : pi - raw_width - 1;
      int p2 = chess ? pi - 2 * raw_width : pi - raw_width + 1;
      // At the left edge p1 would wrap to the end of an earlier row.
      if (col <= chess) p1 = -1;
      if (p1 < 0) p1 = p2;
      if (p2 < 0) p2 = p1;
      if (p1 < 0 && col > 1) p1 = p2 = pi - 2;
      const int pred = p1 < 0 ? 0 : (pixel[p1] + pixel[p2]) >> 1;
      const int v = pred + ljpeg_diff(huff[chess]);
      pixel[pi] = (unsigned char)v;
      // Negative values are reported too; the pixel keeps the low 8 bits, so the curve index stays
      // within 0 to 255.
      if (v >> 8) derror("Kodak 262: value past 8 bits");
      raw[(size_t)row * raw_width + col] = curve[pixel[pi++]];
    }
  }
}
