// Phase One sensor corrections, applied to the unpacked raw image on the
// caller's request: black subtraction from the per-row and per-column black
// tables, and the records of the IIQ sensor-calibration block (defects, flat
// fields, curves, quadrant gains and the two-dimensional gain table).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/phase_one_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {

// Both phase_one_subtract_black and phase_one_correct turn a caught exception into this code, so
// callers see a plain return value.
constexpr int kCorrectionFailed = -100010;

// The negated test sends NaN to 0 along with zero and negative values. Fractions are cut, not
// rounded: 12.9 gives 12.
unsigned short clamp16(float v) {
  if (!(v > 0)) return 0;
  return v >= 65535.f ? 65535 : (unsigned short)v;
}

// Colour code of a photosite under a plain 8 x 2 pattern word.
int pattern_colour(unsigned filters, int row, int col) {
  // Each photosite takes two bits of the word. Row 3, column 1 has index 7 and so uses bits 14 and
  // 15. The masks also fold negative positions into the pattern, which callers rely on for pixels
  // inside the margins: row -1 counts as row 7.
  return (int)(filters >> ((((row & 7) << 1) + (col & 1)) << 1)) & 3;
}

// Offsets of the gradient repair: seven directions of six pixel pairs.
const signed char kGradDirs[7][12][2] = {
    {{-4, -2}, {4, 2}, {-3, -1}, {1, 1}, {-1, -1}, {3, 1}, {-4, -1}, {0, 1}, {-2, -1}, {2, 1}, {0, -1}, {4, 1}},
    {{-2, -2}, {2, 2}, {-3, -1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}, {3, 1}, {-2, -1}, {0, 1}, {0, -1}, {2, 1}},
    {{-2, -4}, {2, 4}, {-1, -3}, {1, 1}, {-1, -1}, {1, 3}, {-2, -1}, {0, 3}, {-1, -2}, {1, 2}, {0, -3}, {2, 1}},
    {{0, -2}, {0, 2}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, -2}, {-1, 2}, {0, -1}, {0, -1}, {1, -2}, {1, 2}},
    {{-2, 4}, {2, -4}, {-1, 3}, {1, -1}, {-1, 1}, {1, -3}, {-2, 1}, {0, -3}, {-1, 2}, {1, -2}, {0, 3}, {2, -1}},
    {{-2, 2}, {2, -2}, {-3, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {3, -1}, {-2, 1}, {0, -1}, {0, 1}, {2, -1}},
    {{-4, 2}, {4, -2}, {-3, 1}, {1, -1}, {-1, 1}, {3, -1}, {-4, 1}, {0, -1}, {-2, 1}, {2, -1}, {0, 1}, {4, -1}}};

// Rings of same-colour neighbours of the averaging repair.
const signed char kAvgRing0[4][2] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}};
// Row and column offsets in the three rings are even, which keeps the colour in a 2 x 2 pattern.
// No column offset is 0, so the bad column under repair is not sampled.
const signed char kAvgRing1[8][2] = {{-2, -4}, {-4, -2}, {2, -4}, {4, -2},
                                     {-2, 4}, {-4, 2}, {2, 4}, {4, 2}};
const signed char kAvgRing2[4][2] = {{-4, -4}, {-4, 4}, {4, -4}, {4, 4}};

// Neighbours of a defective single pixel: green sites, then the others.
const signed char kDefectGreen[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1},
                                        {-2, 0}, {0, -2}, {0, 2}, {2, 0}};
const signed char kDefectOther[8][2] = {{-2, 0}, {0, -2}, {0, 2}, {2, 0},
                                        {-2, -2}, {-2, 2}, {2, -2}, {2, 2}};

// Equal neighbours fail too, because interpolation divides by the distance between them. Lists of
// no or one point pass.
bool ascending(const int* x, int n) {
  for (int i = 1; i < n; i++)
    if (x[i] <= x[i - 1]) return false;
  return true;
}

}  // namespace

// Callers pass coordinates such as col - 2 without checking them. Being unsigned, a position left
// of or above the image wraps to a huge number, fails the test and reads as 0.
int Corvid::p1raw(unsigned row, unsigned col) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  return row < S.raw_height && col < S.raw_width
             ? imgdata.raw.raw_image[(size_t)row * S.raw_width + col]
             : 0;
}

// Unlike p1raw, this tells the caller whether the pixel existed: count grows for positions inside
// the image, so an average divides by the number of real samples.
int Corvid::p1rawc(unsigned row, unsigned col, unsigned& count) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (row >= S.raw_height || col >= S.raw_width) return 0;
  count++;
  return imgdata.raw.raw_image[(size_t)row * S.raw_width + col];
}

// Each output sample depends on the input sample at the same position alone, so src and dst may be
// the same buffer. Rows lie raw_width samples apart in both.
int Corvid::phase_one_subtract_black(unsigned short* src, unsigned short* dst) {
  try {
    const corvid_image_sizes_t& S = imgdata.sizes;
    const corvid_output_params_t& O = imgdata.output;
    const int black = imgdata.color.phase_one_data.t_black;
    const corvid_phase_one_data_t& split = imgdata.raw.color.phase_one_data;
    const short(*cols)[2] = imgdata.raw.phase_one_col_black;
    const short(*rows)[2] = imgdata.raw.phase_one_row_black;
    // A single user setting switches the whole image to the black_table branch. For the four
    // channel values, anything above -1000000 counts as set, negative numbers included.
    const bool user_black = O.user_black >= 0 || O.user_cblack[0] > -1000000 ||
                            O.user_cblack[1] > -1000000 || O.user_cblack[2] > -1000000 ||
                            O.user_cblack[3] > -1000000;
    for (int row = 0; row < S.raw_height; row++) {
      checkCancel();
      const size_t at = (size_t)row * S.raw_width;
      if (!user_black) {
        for (int col = 0; col < S.raw_width; col++) {
          // The wide signed type lets the difference go below zero, to be cut to 0 when it is
          // stored.
          long long v = (long long)src[at + col] - black;
          // The first table is indexed by row and picks its entry by the side of split_col; the
          // second is indexed by column and picks by split_row. Entries are added: a sample of
          // 1000 with black 100 and entries 3 and -1 gives 902.
          if (cols && rows)
            v += cols[row][col >= split.split_col] + rows[col][row >= split.split_row];
          dst[at + col] = v > 0 ? (unsigned short)v : 0;
        }
      } else {
        unsigned short pattern[16];
        // The black level is looked up once for 16 columns and reused through col & 15, which
        // spares a colour lookup per pixel.
        for (int j = 0; j < 16; j++)
          pattern[j] = (unsigned short)imgdata.color.black_table[fcol(row, j)];
        for (int col = 0; col < S.raw_width; col++) {
          const unsigned short b = pattern[col & 15];
          dst[at + col] = src[at + col] > b ? (unsigned short)(src[at + col] - b) : 0;
        }
      }
    }
    return 0;
  } catch (Corvid_exceptions) {
    // Rows finished before the exception remain in dst.
    return kCorrectionFailed;
  }
}

// Replaces the pixel with the rounded mean of up to eight neighbours. The final store has no
// bounds check, so the caller must pass a position inside the image.
void Corvid::phase_one_defect(unsigned row, unsigned col) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // The colour pattern starts at the visible area, hence the margins are taken off first.
  const int colour = pattern_colour(imgdata.identity.filters, (int)row - S.top_margin,
                                    (int)col - S.left_margin);
  const signed char(*near)[2] = colour == 1 ? kDefectGreen : kDefectOther;
  unsigned count = 0, sum = 0;
  for (int i = 0; i < 8; i++) sum += p1rawc(row + near[i][0], col + near[i][1], count);
  // Adding half the count rounds to nearest: a sum of 1003 over 4 neighbours gives 251. With no
  // neighbour inside the image the pixel keeps its value.
  if (count) imgdata.raw.raw_image[(size_t)row * S.raw_width + col] = (unsigned short)((sum + count / 2) / count);
}

// Used for bad columns that lie close to another one. The first ring with a pixel inside the image
// supplies the mean, and the pixel is left alone if none has.
void Corvid::phase_one_fix_col_pixel_avg(unsigned row, unsigned col) {
  struct ring_t {
    const signed char (*at)[2];
    int n;
  } rings[3] = {{kAvgRing0, 4}, {kAvgRing1, 8}, {kAvgRing2, 4}};
  for (const ring_t& ring : rings) {
    unsigned count = 0, sum = 0;
    for (int i = 0; i < ring.n; i++) sum += p1rawc(row + ring.at[i][0], col + ring.at[i][1], count);
    if (count) {
      imgdata.raw.raw_image[(size_t)row * imgdata.sizes.raw_width + col] =
          (unsigned short)((sum + count / 2) / count);
      return;
    }
  }
}

// Repairs a pixel of an isolated bad column along the directions in which the image changes least.
// The result is held between the two neighbours two columns away in the same row.
void Corvid::phase_one_fix_pixel_grad(unsigned row, unsigned col) {
  const int left = p1raw(row, col - 2), right = p1raw(row, col + 2);
  int sums[7], diffs[7];
  int least = INT_MAX;
  for (int d = 0; d < 7; d++) {
    const signed char(*o)[2] = kGradDirs[d];
    // The first pair of a direction does double duty: its sum feeds the average, and its
    // difference is the first of the six that measure the gradient.
    sums[d] = p1raw(row + o[0][0], col + o[0][1]) + p1raw(row + o[1][0], col + o[1][1]);
    diffs[d] = 0;
    for (int k = 0; k < 12; k += 2)
      diffs[d] += std::abs(p1raw(row + o[k][0], col + o[k][1]) - p1raw(row + o[k + 1][0], col + o[k + 1][1]));
    least = std::min(least, diffs[d]);
  }
  // Directions up to one and a half times the smallest gradient take part: a least of 10 admits up
  // to 15. The smallest itself passes even when it is 0, so count is at least 2 at the division
  // below.
  const int limit = least * 3 / 2;
  int total = 0, count = 0;
  for (int d = 0; d < 7; d++)
    if (diffs[d] <= limit) {
      total += sums[d];
      count += 2;
    }
  const int value = (total + count / 2) / count;
  // With neighbours 100 and 120, an average of 140 is stored as 120.
  imgdata.raw.raw_image[(size_t)row * imgdata.sizes.raw_width + col] =
      (unsigned short)std::min(std::max(value, std::min(left, right)), std::max(left, right));
}

// Multiplies the image by a coarse grid of gains, interpolated linearly down the rows and across
// the columns. nc is 2 for one gain per grid node and 4 for two; slots come in pairs, the even one
// holding a gain and the odd one its step.
void Corvid::phase_one_flat_field(int is_float, int nc) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  Corvid_abstract_datastream* in = internal_data.input;
  // As used below: h[0] and h[1] are the first column and row, h[2] and h[3] the covered width and
  // height, h[4] and h[5] the cell width and height.
  unsigned h[8];
  for (unsigned& v : h) v = get2();
  // A zero cell size would divide by zero and a zero extent has no grid, so such a record leaves
  // the image as it is.
  if (!h[2] || !h[3] || !h[4] || !h[5]) return;
  // Rounded up: 100 columns in cells of 16 need 7 nodes.
  const unsigned wide = (h[2] + h[4] - 1) / h[4];
  const unsigned high = (h[3] + h[5] - 1) / h[5];
  corvid_block<float> mrow_block(*this, (size_t)nc * wide);
  float* mrow = mrow_block.get();
  auto at = [&](int c, unsigned x) -> float& { return mrow[(size_t)c * wide + x]; };
  for (unsigned y = 0; y < high; y++) {
    checkCancel();
    if (in->eof()) break;  // the grid ends with the file
    for (unsigned x = 0; x < wide; x++)
      for (int c = 0; c < nc; c += 2) {
        // Integer gains are fixed point with 32768 as 1.0, so 49152 means 1.5.
        const float num = is_float ? (float)getreal(11) : get2() / 32768.f;
        if (y == 0)
          at(c, x) = num;
        else
          at(c + 1, x) = (num - at(c, x)) / h[5];
      }
    // The first grid row just sets the starting gains. From the second on, the odd slots hold the
    // change per image row: 1.0 to 1.5 over 8 rows is 0.0625.
    if (y == 0) continue;
    const unsigned rend = h[1] + y * h[5];
    // Covers the rows between grid rows y - 1 and y. With a height of 64 and cells of 16 there are
    // four grid rows and 48 corrected rows, since nothing is extrapolated past the last node.
    for (unsigned row = rend - h[5]; row < S.raw_height && row < rend && row < h[1] + h[3] - h[5]; row++) {
      for (unsigned x = 1; x < wide; x++) {
        float mult[4];
        for (int c = 0; c < nc; c += 2) {
          mult[c] = at(c, x - 1);
          mult[c + 1] = (at(c, x) - mult[c]) / h[4];
        }
        const unsigned cend = h[0] + x * h[4];
        for (unsigned col = cend - h[4]; col < S.raw_width && col < cend && col < h[0] + h[2] - h[4]; col++) {
          // With nc of 2 colour stays 0 and every pixel in the cell is scaled. With 4, colours 0
          // and 2 use their own gains and odd colours are left unchanged.
          int c = 0;
          if (nc > 2) c = pattern_colour(imgdata.identity.filters, (int)row - S.top_margin, (int)col - S.left_margin);
          if (!(c & 1)) {
            unsigned short& p = imgdata.raw.raw_image[(size_t)row * S.raw_width + col];
            const float v = p * mult[c];
            // Negative products and NaN become 65535 here, whereas clamp16 would make them 0, so
            // the two are not interchangeable.
            p = (v < 0 || !(v < 65535.f)) ? 65535 : (unsigned short)v;
          }
          // The gains move on for skipped colours as well; otherwise they would fall behind the
          // column.
          for (int k = 0; k < nc; k += 2) mult[k] += mult[k + 1];
        }
      }
      // Carries the gains down one image row. After a full cell they have reached the new grid
      // row, which is the starting value the next step calculation subtracts.
      for (unsigned x = 0; x < wide; x++)
        for (int c = 0; c < nc; c += 2) at(c, x) += at(c + 1, x);
    }
  }
}

// Maps the pixels of the columns from from_col on through `curve`.
void Corvid::phase_one_curve_pass(int from_col) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  // A split column outside the image is pulled to its edge: a negative one maps whole rows, one
  // past the width maps nothing.
  const int start = std::max(0, std::min(from_col, (int)S.raw_width));
  const unsigned short* curve = imgdata.color.curve;
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* p = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (int col = start; col < S.raw_width; col++) p[col] = curve[p[col]];
  }
}

// One spline per quadrant through (0, 0), the quadrant's points and
// (65535, 65535) (points[q] of them); each quadrant's pixels are mapped
// through its curve. Points that do not ascend cannot form a curve and
// refuse the record.
void Corvid::phase_one_quadrant_curves(const int (*xs)[19], const int (*ys)[19], const int* points) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const corvid_phase_one_data_t& ph1 = imgdata.color.phase_one_data;
  // All four quadrants are checked before the first pixel changes, so a refused record has not
  // been applied in part.
  for (int q = 0; q < 4; q++)
    if (!ascending(xs[q], points[q]))
      corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ correction: quadrant %d curve points do not rise", q);
  for (int q = 0; q < 4; q++) {
    // The quadrants share the one table in imgdata.color.curve, so a quadrant's pixels must be
    // mapped before the next spline is built.
    cubic_spline(xs[q], ys[q], points[q]);
    for (int row = 0; row < S.raw_height; row++) {
      checkCancel();
      // Bit 1 of q selects the rows from split_row on and bit 0 the columns from split_col on.
      // Each pixel matches exactly one q and is mapped once.
      if ((row >= ph1.split_row) != (q >= 2)) continue;
      unsigned short* p = imgdata.raw.raw_image + (size_t)row * S.raw_width;
      for (int col = 0; col < S.raw_width; col++)
        if ((col >= ph1.split_col) == (q & 1)) p[col] = imgdata.color.curve[p[col]];
    }
  }
}

// Expects the absolute offset of the record. The header fills 36 bytes and the two-byte selector
// follows, which is why the values start at 38.
void Corvid::phase_one_gain_table(long long record) {
  const corvid_image_sizes_t& S = imgdata.sizes;
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(record, SEEK_SET);
  unsigned h[9];
  // Fifteen bits per field keep the products of two fields below 2^30.
  for (unsigned& v : h) v = get4() & 0x7FFF;
  const unsigned points = h[1], bands = h[3];
  // A band needs points to look up, and the image needs bands.
  if (!points || !bands)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, record, "IIQ gain table: %u points in %u bands", points, bands);
  const size_t n0 = (size_t)points * bands, n1 = (size_t)h[2] * h[4];
  // Each entry takes a four-byte value and a two-byte level. Checking against the file first keeps
  // a corrupt header from causing a huge allocation.
  if (!phase_one_fits(record + 38, n0 * 6 + n1 * 6))
    corvid_fail(CORVID_EXC_CORRUPT_DATA, record, "IIQ gain table: values past the end of the file");
  std::vector<float> yval(n0);
  std::vector<int> xval(n0);
  in->seek(record + 38, SEEK_SET);
  for (float& y : yval) y = (float)getreal(11);
  // The levels follow the values of both tables: with n0 of 6 and n1 of 10 they start 64 bytes
  // after the first value.
  in->seek(record + 38 + (long long)(n0 + n1) * 4, SEEK_SET);
  for (int& x : xval) x = get2();
  // The level points of each band must rise, or the gains between them
  // are undefined.
  for (unsigned b = 0; b < bands; b++)
    if (!ascending(&xval[(size_t)b * points], (int)points))
      corvid_fail(CORVID_EXC_CORRUPT_DATA, record, "IIQ gain table: band %u levels do not rise", b);

  // Finds the first level above num and blends with the one before it: between levels 100 and 200,
  // num 125 takes three quarters of the lower value. Below the first or from the last level on,
  // the end value holds.
  auto gain = [&](unsigned band, float num) {
    const size_t first = (size_t)points * band;
    unsigned j = 0;
    while (j < points && !(xval[first + j] > num)) j++;
    const bool none = j == points;
    const size_t k = none ? first + points - 1 : first + j;
    const float frac = (j == 0 || none) ? 0.f : (xval[k] - num) / (float)(xval[k] - xval[k - 1]);
    // The zero test is more than a shortcut: at the first point of band 0, index k - 1 would lie
    // before the vector.
    return frac == 0.f ? yval[k] : yval[k - 1] * frac + yval[k] * (1 - frac);
  };
  for (int row = 0; row < S.raw_height; row++) {
    checkCancel();
    unsigned short* p = imgdata.raw.raw_image + (size_t)row * S.raw_width;
    for (int col = 0; col < S.raw_width; col++) {
      // Position measured in bands: with 4 bands over 1000 columns, column 375 is at 1.5 and mixes
      // bands 1 and 2 equally.
      float cfrac = (float)col * bands / S.raw_width;
      const unsigned cip = (unsigned)cfrac;
      cfrac -= cip;
      const float num = p[col] * 0.5f;
      const float m0 = gain(cip, num);
      // The last band has no right neighbour and is blended with itself.
      const float m1 = gain(std::min(cip + 1, bands - 1), num);
      // The interpolated value is an amount added per row, so row 0 stays as it was. At row 100,
      // 0.5 turns a pixel of 1000 into (50 + 500) * 2 = 1100.
      p[col] = clamp16(((m0 * (1 - cfrac) + m1 * cfrac) * row + num) * 2);
    }
  }
}

int Corvid::phase_one_correct() {
  // No calibration block counts as success with nothing to do.
  if (!unpacker_data.meta_length) return 0;
  try {
    const corvid_image_sizes_t& S = imgdata.sizes;
    const corvid_phase_one_data_t& ph1 = imgdata.color.phase_one_data;
    Corvid_abstract_datastream* in = internal_data.input;
    unsigned short* raw = imgdata.raw.raw_image;
    if (!raw || !in) corvid_fail(CORVID_EXC_CORRUPT_DATA, -1, "IIQ correction: no raw image or no input");
    corvid_byte_order_guard order(unpacker_data.byte_order);
    const long long meta = unpacker_data.meta_offset;
    const long long size = in->size();
    in->seek(meta, SEEK_SET);
    // Must come before the reads below, which depend on the block's own byte order. A mark of two
    // equal bytes, such as 0x4949, reads the same either way.
    unpacker_data.byte_order = (short)get2();
    in->seek(6, SEEK_CUR);
    in->seek(meta + get4(), SEEK_SET);
    const unsigned entries = get4();
    get4();

    // Bad columns are only collected during the walk, because the choice of repair depends on the
    // distances between them.
    std::vector<unsigned> bad_cols;
    bool quadrant_gains = false, quadrant_lin = false;
    long long chosen = -1;
    long long best = INT_MAX;
    unsigned short* curve = imgdata.color.curve;
    // Apart from bad columns and the gain table, records change the pixels as they are met, so
    // directory order affects the result.
    for (unsigned e = 0; e < entries; e++) {
      checkCancel();
      if (in->tell() + 12 > size) break;  // the directory ends with the file
      const unsigned tag = get4(), len = get4(), data = get4();
      // The record handlers move the stream, so the place of the next entry is kept and restored
      // after the switch.
      const long long save = in->tell();
      in->seek(meta + data, SEEK_SET);
      if (in->eof()) {
        in->seek(save, SEEK_SET);
        continue;
      }
      switch (tag) {
        case corvid_phase_one::kDefects:
          // Each defect takes 8 bytes and an incomplete one at the end is ignored: a length of 20
          // holds two.
          for (unsigned i = 0; i + 8 <= len && !in->eof(); i += 8) {
            const unsigned col = get2(), row = get2(), type = get2();
            get2();
            // The column repairs store without a bounds check, so columns past the image must be
            // dropped here.
            if (col >= S.raw_width) continue;
            if (type == 129) {
              if (row < S.raw_height) phase_one_defect(row, col);
            } else if (type == 131 || type == 137) {
              bad_cols.push_back(col);
            }
          }
          break;
        case corvid_phase_one::kFlatFieldFloat:
          phase_one_flat_field(1, 2);
          break;
        case corvid_phase_one::kFlatFieldPairs:
          phase_one_flat_field(0, 4);
          break;
        case corvid_phase_one::kFlatField:
        case corvid_phase_one::kFlatFieldOther:
          phase_one_flat_field(0, 2);
          break;
        case corvid_phase_one::kGainTable: {
          in->seek(36, SEEK_CUR);
          const long long diff = std::llabs((long long)get2() - ph1.tag_21a);
          // The record whose selector is nearest to tag_21a wins, and the first one on a tie. Just
          // its offset is kept, for use after the walk.
          if (diff < best) {
            best = diff;
            chosen = meta + data;
          }
          break;
        }
        case corvid_phase_one::kSplitCurve: {
          get4();
          float p[8];
          for (float& v : p) v = (float)getreal(11);
          const float c = ((ph1.tag_210 - p[7]) * p[6] + 1) + p[3];
          // With p[1], p[3], p[5] and p[6] all 0, c is 1 and the curve leaves values unchanged.
          for (int i = 0; i < 0x10000; i++) curve[i] = clamp16((p[5] * i + c) * i + p[1]);
          phase_one_curve_pass(ph1.split_col);
          break;
        }
        case corvid_phase_one::kCurve: {
          float q[4];
          for (float& v : q) v = (float)getreal(11);
          // The trailing + i makes the cubic a correction on top of the identity: four zero
          // coefficients change nothing.
          for (int i = 0; i < 0x10000; i++) curve[i] = clamp16(((q[3] * i + q[2]) * i + q[1]) * i + q[0] + i);
          phase_one_curve_pass(0);
          break;
        }
        case corvid_phase_one::kQuadrantGains: {
          if (quadrant_gains) break;
          static const int skips[4] = {4, 5, 3, 3};
          float gain[4];
          for (int q = 0; q < 4; q++) {
            in->seek(skips[q] * 4, SEEK_CUR);
            // Stored as the difference from 1, so 0.02 means a gain of 1.02.
            gain[q] = 1 + (float)getreal(11);
          }
          for (int row = 0; row < S.raw_height; row++) {
            checkCancel();
            unsigned short* px = raw + (size_t)row * S.raw_width;
            const int qrow = (row >= ph1.split_row) * 2;
            for (int col = 0; col < S.raw_width; col++)
              px[col] = clamp16(px[col] * gain[qrow + (col >= ph1.split_col)]);
          }
          quadrant_gains = true;
          break;
        }
        case corvid_phase_one::kQuadrantLinearisation: {
          if (quadrant_lin) break;
          int lin[4][16];
          for (auto& quad : lin)
            for (int& v : quad) v = (unsigned short)get4();
          bool complete = true;
          // The last level is a divisor below. A zero in any quadrant drops the record without
          // setting quadrant_lin, so a later one can still apply.
          for (auto& quad : lin) complete = complete && quad[15] != 0;
          if (!complete) break;
          int cf[16];
          // Mean of the four quadrants, rounded: 100, 102, 104 and 107 give 103. Mapping each
          // quadrant's level to this mean brings the quadrants together.
          for (int k = 0; k < 16; k++) cf[k] = (lin[0][k] + lin[1][k] + lin[2][k] + lin[3][k] + 2) >> 2;
          int xs[4][19], ys[4][19], points[4];
          for (int q = 0; q < 4; q++) {
            xs[q][0] = ys[q][0] = 0;
            for (int k = 0; k < 16; k++) {
              xs[q][k + 1] = lin[q][k];
              ys[q][k + 1] = cf[k];
            }
            // The point (m, m) lies between the last level and 65535 only in
            // a quadrant that measures above the mean: the mean itself is
            // never below every quadrant, so at least one quadrant's m is
            // 65535 or more. There it would repeat or pass the end point, and
            // the curve goes from the last level straight to the end.
            const int m = (int)((long long)cf[15] * 65535 / lin[q][15]);
            int n = 17;
            if (m > lin[q][15] && m < 65535) {
              xs[q][n] = ys[q][n] = m;
              n++;
            }
            xs[q][n] = ys[q][n] = 65535;
            // 18 points, or 19 with the extra one, which is the size of the arrays.
            points[q] = n + 1;
          }
          phase_one_quadrant_curves(xs, ys, points);
          quadrant_lin = true;
          break;
        }
        case corvid_phase_one::kQuadrantCurves: {
          if (quadrant_gains) break;
          int level[7], mult[4][7];
          for (int& v : level) v = (unsigned short)get4();
          for (auto& quad : mult)
            for (int& v : quad) v = (unsigned short)get4();
          int xs[4][19], ys[4][19];
          for (int q = 0; q < 4; q++) {
            xs[q][0] = ys[q][0] = 0;
            for (int k = 0; k < 7; k++) {
              xs[q][k + 1] = level[k];
              // Multipliers are in ten-thousandths: level 20000 with 10500 gives 21000. Two 16-bit
              // factors fit an unsigned product but not a signed one.
              ys[q][k + 1] = (int)((unsigned)level[k] * (unsigned)mult[q][k] / 10000);
            }
            xs[q][8] = ys[q][8] = 65535;
          }
          const int points[4] = {9, 9, 9, 9};
          phase_one_quadrant_curves(xs, ys, points);
          // This record stands in for both others, so later quadrant gains and linearisation are
          // skipped.
          quadrant_gains = quadrant_lin = true;
          break;
        }
        default: break;
      }
      in->seek(save, SEEK_SET);
    }

    std::sort(bad_cols.begin(), bad_cols.end());
    // The gradient repair reads up to four columns to either side, so a bad neighbour must be
    // further away than that. Of columns 10, 14 and 30, the first two are averaged and 30 gets the
    // gradient. A column listed twice is averaged too.
    auto isolated_after = [&](size_t i) { return i + 1 == bad_cols.size() || bad_cols[i + 1] > bad_cols[i] + 4; };
    for (size_t i = 0; i < bad_cols.size(); i++) {
      const bool gradient = isolated_after(i) && (i == 0 || isolated_after(i - 1));
      for (unsigned row = 0; row < S.raw_height; row++) {
        if (gradient)
          phase_one_fix_pixel_grad(row, bad_cols[i]);
        else
          phase_one_fix_col_pixel_avg(row, bad_cols[i]);
      }
    }
    // Runs last, on pixels that the other records and the column repair have already corrected.
    if (chosen >= 0) phase_one_gain_table(chosen);
    return 0;
  } catch (Corvid_exceptions) {
    // Corrections made before the failure stay in the raw image.
    return kCorrectionFailed;
  } catch (std::bad_alloc&) {
    return kCorrectionFailed;
  }
}

void Corvid::phase_one_allocate_tempbuffer() {
  corvid_raw_buffers_t& R = imgdata.raw;
  // With this flag set, raw_alloc keeps the original image pointer, which the assignment below
  // would otherwise lose. The samples of the new buffer start out unset.
  if (imgdata.process_warnings & (1u << 23)) R.raw_alloc = R.raw_image;
  // The object owns the buffer until phase_one_free_tempbuffer.
  const size_t bytes = (size_t)imgdata.sizes.raw_height * imgdata.sizes.raw_pitch;
  R.raw_image = reinterpret_cast<unsigned short*>(
      corvid_block<unsigned char>(*this, bytes, corvid_uncleared)
          .release());
}

void Corvid::phase_one_free_tempbuffer() {
  corvid_raw_buffers_t& R = imgdata.raw;
  // The temporary buffer has to go before raw_image is overwritten with the saved pointer. The
  // flag must be the same as at allocation, since it decides whether raw_alloc is cleared again.
  corvid_drop(*this, R.raw_image);
  R.raw_image = static_cast<unsigned short*>(R.raw_alloc);
  if (imgdata.process_warnings & (1u << 23)) R.raw_alloc = nullptr;
}
