// Usable area and levels of the raw data: black measured from the masked
// borders, the raw inset crops, the loader classification and the black and
// white-level arithmetic.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "rawlib/core/corvid_class.h"

// Keeps sizes and levels in imgdata and edits them in place, with the loader deciding much of the
// behaviour. crop_masked_pixels averages the border rectangles into one common black or into four
// levels per colour, and adjust_bl merges common, per-colour and pattern levels with the user's
// own. A raw inset crop replaces the margins and the visible size, and the default border
// rectangles are built from those same fields, so the order of the two steps matters. The
// info-only size step rotates, stretches or swaps the output size and records that in the progress
// flags.
int Corvid::plain_pattern_colour(int row, int col) const {
  // Two bits a cell, eight rows by two columns, repeated over the sensor. With 0x94949494, row 1
  // column 0 shifts by 4 and gives colour 1; row 1 column 1 shifts by 6 and gives colour 2.
  return imgdata.identity.filters >> ((((row << 1) & 14) | (col & 1)) << 1) & 3;
}

namespace {
enum { TOP = 0, LEFT = 1, BOTTOM = 2, RIGHT = 3 };

// Both side rectangles span the visible rows: 0 the left border, 1 the area
// right of the visible one.
void side_masks(int (*mask)[4], const corvid_image_sizes_t& S) {
  mask[0][TOP] = mask[1][TOP] = S.top_margin;
  mask[0][BOTTOM] = mask[1][BOTTOM] = S.top_margin + S.height;
  // Added, not assigned, because the caller may have put an inset here. From insets of 2 and -2,
  // with left margin 100, width 4000 and raw width 4120, the rectangles cover columns 2 to 97 and
  // 4102 to 4119.
  mask[0][RIGHT] += S.left_margin;
  mask[1][LEFT] += S.left_margin + S.width;
  mask[1][RIGHT] += S.raw_width;
}
}  // namespace

void Corvid::crop_masked_pixels() {
  corvid_image_sizes_t& S = imgdata.sizes;
  int(*mask)[4] = S.masked_areas;
  using L = corvid_loader_id;
  const L loader = loader_id();
  // A first rectangle that already has a right edge is kept; the loader's defaults apply only
  // without one.
  if (mask[0][RIGHT] <= 0) {
    if (loader == L::canon_crw || loader == L::lossless_jpeg || loader == L::crx) {
      mask[0][LEFT] = mask[1][LEFT] = mask[1][LEFT] + 2;
      mask[0][RIGHT] -= 2;
      side_masks(mask, S);
    } else if (loader == L::canon_600 || loader == L::sony ||
               (loader == L::eight_bit && strncmp(imgdata.identity.model, "DC2", 3)) ||
               loader == L::kodak_262 || (loader == L::packed && (unpacker_data.load_flags & 0x20))) {
      side_masks(mask, S);
    } else if (loader == L::nokia || loader == L::broadcom) {
      // These loaders measure the rows above the visible area instead of the sides.
      mask[0][BOTTOM] = S.top_margin;
      mask[0][RIGHT] = S.width;
    }
  }

  unsigned* stat = imgdata.color.black_statistics;  // four sums, four counts
  std::fill(stat, stat + 8, 0u);
  unsigned zero = 0;
  const unsigned short* raw = imgdata.raw.raw_image;
  // raw_pitch counts bytes and the samples are 16-bit, hence the halving; without a usable pitch
  // the rows are taken as packed.
  const size_t pitch = S.raw_pitch >= 2u ? S.raw_pitch / 2 : S.raw_width;
  for (int m = 0; m < 8; m++) {
    // Rectangles are clipped to the raw frame, and an unset one, all zeros, runs no loop.
    const int r1 = std::min<int>(mask[m][BOTTOM], S.raw_height);
    const int c1 = std::min<int>(mask[m][RIGHT], S.raw_width);
    for (int row = std::max(mask[m][TOP], 0); row < r1; row++)
      for (int col = std::max(mask[m][LEFT], 0); col < c1; col++) {
        const unsigned short v = raw[(size_t)row * pitch + col];
        const int c = plain_pattern_colour(row, col);
        stat[c] += v;
        stat[4 + c]++;
        zero += !v;
      }
  }

  corvid_colordata_t& C = imgdata.color;
  if (loader == L::canon_600 && S.width < S.raw_width) {
    const unsigned long long sum = (unsigned long long)stat[0] + stat[1] + stat[2] + stat[3];
    // The floor of 1 keeps the division defined when no pixel was counted.
    const unsigned long long count = std::max<unsigned long long>(
        1, (unsigned long long)stat[4] + stat[5] + stat[6] + stat[7]);
    // The level sits 4 under the masked mean; a mean under 4 gives 0, not a
    // wrapped level that would blacken the frame.
    const unsigned long long mean = sum / count;
    C.black = mean > 4 ? (unsigned)(mean - 4) : 0u;
  } else if (zero < stat[4] && stat[5] && stat[6] && stat[7]) {
    // The test above guarantees four nonzero divisors, as zero < stat[4] needs stat[4] above 0. It
    // also turns away borders that are largely zeros, which leave the earlier levels standing.
    for (int c = 0; c < 4; c++) C.black_table[c] = stat[c] / stat[4 + c];
    C.black = C.black_table[4] = C.black_table[5] = C.black_table[6] = 0;
  }
}

int Corvid::adjust_to_raw_inset_crop(unsigned mask, float minimum_fraction) {
  corvid_image_sizes_t& S = imgdata.sizes;
  const int min_w = (int)(S.width * minimum_fraction);
  const int min_h = (int)(S.height * minimum_fraction);
  // Crop 1 is tried before crop 0, and the result is the crop's number plus 1, so 0 can mean that
  // none was applied.
  for (int k = 1; k >= 0; k--) {
    if (!(mask & (1u << k))) continue;
    const corvid_raw_inset_crop_t& r = S.raw_inset_crops[k];
    if (r.top == 0xFFFF || r.left == 0xFFFF) continue;
    if ((unsigned)r.left + r.width > S.raw_width || (unsigned)r.top + r.height > S.raw_height)
      continue;
    // With a visible width of 6000 and a fraction of 0.5, a crop 2900 wide is refused.
    if (r.width < min_w || r.height < min_h) continue;
    // Both copies of the sizes are changed so that they keep agreeing.
    for (corvid_image_sizes_t* t : {&S, &imgdata.raw.sizes}) {
      t->left_margin = r.left;
      t->top_margin = r.top;
      t->width = std::min<unsigned>(r.width, S.raw_width - r.left);
      t->height = std::min<unsigned>(r.height, S.raw_height - r.top);
    }
    return k + 1;
  }
  return 0;
}

int Corvid::is_sraw() {
  using L = corvid_loader_id;
  const L loader = loader_id();
  return loader == L::sony_ycbcr || loader == L::nikon_sraw || loader == L::canon_sraw;
}
int Corvid::is_nikon_sraw() { return loader_id() == corvid_loader_id::nikon_sraw; }
int Corvid::is_coolscan_nef() { return loader_id() == corvid_loader_id::nikon_coolscan; }
int Corvid::is_jpeg_thumb() { return unpacker_data.thumb_format == 4; }
int Corvid::sraw_midpoint() {
  using L = corvid_loader_id;
  const L loader = loader_id();
  if (loader == L::canon_sraw || loader == L::sony_ycbcr) return 8192;
  if (loader == L::nikon_sraw) return 2048;
  return 0;
}

// On return the first four entries are totals that already include C.black. Run it once on fresh
// levels: a second pass would move those totals into C.black again.
void Corvid::adjust_bl() {
  corvid_colordata_t& C = imgdata.color;
  const corvid_output_params_t& O = imgdata.output;
  unsigned* bt = C.black_table;
  bool user = false;
  if (O.user_black >= 0) {
    C.black = (unsigned)O.user_black;
    user = true;
  }
  for (int c = 0; c < 4; c++)
    if (O.user_cblack[c] > -1000000) {
      // A negative offset wraps here and comes right when C.black is added at the end: -5 beside
      // three zeros and a common level of 100 gives 95.
      bt[c] = (unsigned)O.user_cblack[c];
      user = true;
    }
  if (user) bt[4] = bt[5] = 0;

  const unsigned filters = imgdata.identity.filters;
  if (filters > 1000 && (bt[4] == 1 || bt[4] == 2) && (bt[5] == 1 || bt[5] == 2)) {
    int colour[4];
    int last_green = -1, greens = 0;
    for (int k = 0; k < 4; k++) {
      colour[k] = (filters >> (2 * k)) & 3;
      if (colour[k] == 1) {
        greens++;
        last_green = k;
      }
    }
    // The later of two greens gets its own channel 3. For 0x94949494 the cells 0, 1, 1, 2 become
    // 0, 1, 3, 2, so a 2x2 pattern of 10, 11, 12, 13 adds 12 to channel 3 and 13 to channel 2.
    if (greens > 1) colour[last_green] = 3;
    for (int k = 0; k < 4; k++) {
      const int r = k / 2, c = k % 2;
      bt[colour[k]] += bt[6 + (r % bt[4]) * bt[5] + (c % bt[5])];
    }
    bt[4] = bt[5] = 0;
  } else if (filters <= 1000 && bt[4] == 1 && bt[5] == 1) {
    for (int c = 0; c < 4; c++) bt[c] += bt[6];
    bt[4] = bt[5] = 0;
  }

  // The shared part moves to C.black: 512, 514, 512, 513 become 0, 2, 0, 1 with 512 in common.
  const unsigned m = std::min(std::min(bt[0], bt[1]), std::min(bt[2], bt[3]));
  for (int c = 0; c < 4; c++) bt[c] -= m;
  C.black += m;

  const size_t cells = (size_t)bt[4] * bt[5];
  if (cells && cells <= 4096) {
    const unsigned pm = *std::min_element(bt + 6, bt + 6 + cells);
    bool all_zero = true;
    for (size_t i = 0; i < cells; i++) {
      bt[6 + i] -= pm;
      all_zero = all_zero && !bt[6 + i];
    }
    C.black += pm;
    if (all_zero) bt[4] = bt[5] = 0;
  }
  for (int c = 0; c < 4; c++) bt[c] += C.black;
}

int Corvid::adjust_maximum() {
  float t = imgdata.output.adjust_maximum_thr;
  if (t < 0.00001f) return 0;
  // A threshold of about 1 stands for the default. With a maximum of 16383 the limit is then
  // 12287.25: a data maximum of 15800 becomes the new maximum, one of 12000 changes nothing.
  if (t > 0.99999f) t = 0.75f;
  corvid_colordata_t& C = imgdata.color;
  const unsigned dmax = C.data_maximum & 0xFFFF;
  if (dmax && dmax < C.maximum && dmax > C.maximum * t) C.maximum = dmax;
  return 0;
}

int Corvid::adjust_sizes_info_only() {
  if (!(imgdata.progress_flags & ~(unsigned)CORVID_PROGRESS_OPEN & 0x0FFFFFFF))
    return CORVID_OUT_OF_ORDER_CALL;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_internal_output_params_t& IO = internal_output_params;
  if (imgdata.output.use_fuji_rotate) {
    if (IO.fuji_width) {
      // A width of 1000 becomes 999 unshrunk and 500 with shrink 1. The result is stored back, so
      // a repeated call would scale again.
      IO.fuji_width = (unsigned short)((IO.fuji_width - 1 + IO.shrink) >> IO.shrink);
      S.image_width = (unsigned short)(IO.fuji_width / sqrt(0.5));
      S.image_height = (unsigned short)((S.image_height - IO.fuji_width) / sqrt(0.5));
    } else if (S.pixel_aspect < 0.995) {
      S.image_height = (unsigned short)(S.image_height / S.pixel_aspect + 0.5);
    } else if (S.pixel_aspect > 1.005) {
      S.image_width = (unsigned short)(S.image_width * S.pixel_aspect + 0.5);
    }
  }
  imgdata.progress_flags |= CORVID_PROGRESS_FUJI_ROTATE;
  if (S.flip & 4) {
    std::swap(S.image_width, S.image_height);
    imgdata.progress_flags |= CORVID_PROGRESS_FLIP;
  }
  return 0;
}

void Corvid::remove_zeroes() {
  auto report = [&](int iteration) {
    if (callbacks.progress_cb &&
        (*callbacks.progress_cb)(callbacks.progresscb_data, CORVID_PROGRESS_REMOVE_ZEROES,
                                 iteration, 2))
      corvid_fail(CORVID_EXC_CANCELLED, -1, "cancelled by the progress callback");
  };
  report(0);
  unsigned short(*img)[4] = imgdata.image;
  const int h = imgdata.sizes.image_height, w = imgdata.sizes.image_width;
  for (int row = 0; img && row < h; row++)
    for (int col = 0; col < w; col++) {
      const int c = fcol(row, col);
      if (img[(size_t)row * w + col][c]) continue;
      unsigned tot = 0, n = 0;
      // The mean takes nonzero neighbours of the same colour in a 5x5 window clipped at the edges.
      // Pixels filled earlier count for later ones, and one without such neighbours stays 0.
      for (int r = row - 2; r <= row + 2; r++)
        for (int cc = col - 2; cc <= col + 2; cc++)
          if (r >= 0 && r < h && cc >= 0 && cc < w && fcol(r, cc) == c &&
              img[(size_t)r * w + cc][c]) {
            tot += img[(size_t)r * w + cc][c];
            n++;
          }
      if (n) img[(size_t)row * w + col][c] = (unsigned short)(tot / n);
    }
  report(1);
}
