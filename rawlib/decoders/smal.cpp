// SMaL loaders: 8-bit samples coded with an adaptive range coder, in one
// segment (version 6) or a table of segments with optional missing rows
// (version 9), which are interpolated afterwards.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "rawlib/core/corvid_class.h"

namespace {

// The pattern repeats every eight rows, counted from raw_height: with 1001 rows, row 3 tests bit
// 2. A mask of 0 marks no row.
inline bool smal_hole(int holes, unsigned row, unsigned raw_height) {
  return (holes >> ((row - raw_height) & 7)) & 1;
}

// One adaptive table: rotating-position mask, position, counter, its limit,
// then the descending cumulative thresholds.
struct smal_coder_t {
  // Bin b lies between t[b + 4] and t[b + 5]. The third table reaches 0 at its fourth threshold,
  // so it yields bins 0 to 3 only.
  unsigned char hist[3][13] = {{7, 7, 0, 0, 63, 55, 47, 39, 31, 23, 15, 7, 0},
                               {7, 7, 0, 0, 63, 55, 47, 39, 31, 23, 15, 7, 0},
                               {3, 3, 0, 0, 63, 47, 31, 15, 0, 0, 0, 0, 0}};
  // nbits carries over between calls: each symbol leaves here the number of bits the next call
  // must shift in.
  int high = 255, nbits = 8, carry = 0;
  unsigned short data = 0, range = 0;

  int symbol(Corvid& c, int s);
  static void adapt(unsigned char* t, int bin);
};

int smal_coder_t::symbol(Corvid& c, int s) {
  unsigned char* t = hist[s];
  data = (unsigned short)(data << nbits | c.getbithuff(nbits, nullptr));
  // A run of ones handled earlier has moved up with the shift. The search is shortened to windows
  // wholly below it, so the same run is not matched twice.
  if (carry < 0) {
    nbits += carry + 1;
    carry = nbits < 1 ? nbits - 1 : 0;
  }
  while (--nbits >= 0)
    if ((data >> nbits & 0xFF) == 0xFF) break;
  // The bit after eight ones is a carry: it is added to the bits above and the lower bits close
  // the gap. With nbits 3, 0x7FC becomes 0x800.
  if (nbits > 0) {
    const unsigned half = 1u << (nbits - 1);
    data = (unsigned short)(((data & (half - 1)) << 1) |
                            ((data + ((data & half) << 1)) & ~((1u << nbits) - 1)));
  }
  if (nbits >= 0) {
    data = (unsigned short)(data + c.getbithuff(1, nullptr));
    carry = nbits - 8;
  }
  // The 16-bit mask keeps the distance right when data or range has wrapped.
  const int count = ((((data - range + 1) & 0xFFFF) << 2) - 1) / (high >> 4);
  int bin = 0;
  while (bin < 7 && t[bin + 5] > count) bin++;
  // Both bounds scale with the old high, so low must be taken before high changes. From high 255,
  // bin 0 gives low 206 and leaves 49, which two shifts bring to 196.
  const int low = t[bin + 5] * (high >> 4) >> 2;
  if (bin) high = t[bin + 4] * (high >> 4) >> 2;
  high -= low;
  // The thresholds stay strictly descending, so the interval never empties.
  if (high <= 0)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, c.internal_data.input->tell(), "SMaL: coder interval empty");
  for (nbits = 0; high << nbits < 128; nbits++) {
  }
  range = (unsigned short)((range + low) << nbits);
  high <<= nbits;
  adapt(t, bin);
  return bin;
}

// Widens the decoded bin by one at the expense of the bin at position t[1]. The outer thresholds
// never move.
void smal_coder_t::adapt(unsigned char* t, int bin) {
  int next = t[1];
  if (++t[2] > t[3]) {
    next = (next + 1) & t[0];
    // A donor serves for a quarter of its width in updates: 63 - 55 gives 2.
    t[3] = (unsigned char)((t[next + 4] - t[next + 5]) >> 2);
    t[2] = 1;
  }
  // A donor of width 1 gives nothing, which keeps the thresholds distinct.
  if (t[t[1] + 4] - t[t[1] + 5] > 1) {
    if (bin < t[1])
      for (int i = bin; i < t[1]; i++) t[i + 5]--;
    else if (next <= bin)
      for (int i = t[1]; i < bin; i++) t[i + 5]++;
  }
  t[1] = (unsigned char)next;
}

}  // namespace

void Corvid::smal_decode_segment(unsigned seg[2][2], int holes) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned limit = (unsigned)S.raw_width * S.raw_height;
  in->seek((long long)seg[0][1] + 1, SEEK_SET);
  getbithuff(-1, nullptr);
  // This writes to the caller's table, so a following segment that shares the entry starts at the
  // limit and decodes nothing.
  if (seg[1][0] > limit) seg[1][0] = limit;
  // A segment that starts past the image has no pixel to write.
  if (seg[0][0] > limit)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, (long long)seg[0][1],
                "SMaL: segment starts at pixel %u, past the image", seg[0][0]);
  smal_coder_t coder;
  unsigned char pred[2] = {0, 0};
  unsigned short* raw = imgdata.raw.raw_image;
  for (unsigned pix = seg[0][0]; pix < seg[1][0]; pix++) {
    int sym[3];
    for (int s = 0; s < 3; s++) sym[s] = coder.symbol(*this, s);
    // Symbols 5, 2, 1 give magnitude 32 + 8 + 1 = 41, and bit 2 of the first makes it -41. A
    // negative zero stands for -128.
    unsigned char diff = (unsigned char)(sym[2] << 5 | sym[1] << 2 | (sym[0] & 3));
    if (sym[0] & 4) diff = diff ? (unsigned char)-diff : 0x80;
    if (in->tell() + 12 >= (long long)seg[1][1]) diff = 0;
    if (pix >= limit) corvid_fail(CORVID_EXC_CORRUPT_DATA, in->tell(), "SMaL: pixel %u past the image", pix);
    raw[pix] = pred[pix & 1] = (unsigned char)(pred[pix & 1] + diff);
    // With the loop's own increment this skips three pixels, so a missing row whose first index is
    // a multiple of four stores columns 0, 3, 4, 7, 8 and so on.
    if (!(pix & 1) && smal_hole(holes, pix / S.raw_width, S.raw_height)) pix += 2;
  }
  imgdata.color.maximum = 0xFF;
}

int Corvid::median4(int* p) {
  int sum = p[0], min = p[0], max = p[0];
  for (int i = 1; i < 4; i++) {
    sum += p[i];
    min = std::min(min, p[i]);
    max = std::max(max, p[i]);
  }
  // Dropping the extremes leaves the mean of the middle two: 10, 20, 30, 200 gives 25.
  return (sum - min - max) >> 1;
}

void Corvid::fill_holes(int holes) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned short* raw = imgdata.raw.raw_image;
  const size_t stride = S.raw_width;
  const int width = S.width, height = S.height;
  auto RAW = [&](int r, int c) -> unsigned short& { return raw[(size_t)r * stride + c]; };
  auto hole = [&](int r) { return smal_hole(holes, (unsigned)r, S.raw_height); };
  for (int row = 2; row < height - 2; row++) {
    if (!hole(row)) continue;
    for (int col = 1; col < width - 1; col += 4) {
      int v[4] = {RAW(row - 1, col - 1), RAW(row - 1, col + 1), RAW(row + 1, col - 1),
                  RAW(row + 1, col + 1)};
      RAW(row, col) = (unsigned short)median4(v);
    }
    for (int col = 2; col < width - 2; col += 4) {
      // When a row two away is missing too, its sample in this column was not decoded, so only the
      // left and right neighbours count.
      if (hole(row - 2) || hole(row + 2)) {
        RAW(row, col) = (unsigned short)((RAW(row, col - 2) + RAW(row, col + 2)) >> 1);
      } else {
        int v[4] = {RAW(row, col - 2), RAW(row, col + 2), RAW(row - 2, col), RAW(row + 2, col)};
        RAW(row, col) = (unsigned short)median4(v);
      }
    }
  }
}

void Corvid::smal_v6_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  unsigned seg[2][2];
  internal_data.input->seek(16, SEEK_SET);
  seg[0][0] = 0;
  seg[0][1] = get2();
  seg[1][0] = (unsigned)S.raw_width * S.raw_height;
  // No end offset is known here; the largest int keeps the zeroed-difference tail from applying at
  // ordinary file positions.
  seg[1][1] = INT_MAX;
  smal_decode_segment(seg, 0);
}

void Corvid::smal_v9_load_raw() {
  const corvid_image_sizes_t& S = imgdata.sizes;
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned base = (unsigned)unpacker_data.data_offset;
  unsigned seg[256][2];
  in->seek(67, SEEK_SET);
  const unsigned table = get4();
  const int count = in->get_char() & 0xFF;  // the end of the stream reads as 0xFF
  in->seek(table, SEEK_SET);
  for (int i = 0; i < count; i++) {
    seg[i][0] = get4();
    seg[i][1] = get4() + base;
  }
  in->seek(78, SEEK_SET);
  const int holes = in->get_char() & 0xFF;
  in->seek(88, SEEK_SET);
  // The extra entry closes the last segment, since each one ends where the next begins; 255
  // segments plus this one just fit the array.
  seg[count][0] = (unsigned)S.raw_width * S.raw_height;
  seg[count][1] = get4() + base;
  for (int i = 0; i < count; i++) smal_decode_segment(seg + i, holes);
  // Filling waits for every segment because it reads rows below the one being filled.
  if (holes) fill_holes(holes);
}
