// DNG field processing: picks the directory each DNG value comes from (the
// raw directory, else directory 0), builds the camera matrix for the
// preferred illuminant, turns the crops into raw inset crops, copies the
// colour and level records, folds black patterns into per-channel values
// and derives the white level and the linear-response maxima.
#include <cmath>
#include <cstring>

#include "rawlib/core/corvid_class.h"

namespace {

// Second choice of dng_colour_matrix, which looks for code 21 in both slots first.
bool preferred_illuminant(unsigned short v) {
  return v == 1 || v == 4 || v == 20 || v == 22 || v == 23;
}

// In the table dng_fold_black reads, elements 0 to 3 are per-channel values, 4 and 5 the pattern's
// rows and columns, and the pattern values start at 6. This count is the last of the 4104
// elements.
constexpr int kBlackCount = 4103;  // element holding the number of pattern values

}  // namespace

// The directory a value comes from: the raw directory when it has the
// value's parsed bit, else directory 0 when it has it, else -1. colour_slot
// selects the parsed bits of a colour record instead of the level record.
int Corvid::dng_field_source(int raw, int parsed_bit, bool colour_slot, int slot) const {
  auto has = [&](int i) {
    return colour_slot ? (ifds[i].dng_color[slot].parsed & parsed_bit) != 0
                       : (ifds[i].dng_levels.parsed & parsed_bit) != 0;
  };
  // The range tests come before has, which indexes ifds; a raw index out of range falls through to
  // directory 0.
  if (raw >= 0 && raw < unpacker_data.ifd_count && raw < 10 && has(raw)) return raw;
  if (unpacker_data.ifd_count > 0 && has(0)) return 0;
  return -1;
}

// The order matters: the records are copied first because the white and black levels are taken
// from them, and the black is folded before dng_linear_maximum, which reads the resulting
// black_table.
void Corvid::identify_process_dng_fields() {
  if (!imgdata.identity.dng_version) return;
  for (corvid_raw_inset_crop_t& c : imgdata.sizes.raw_inset_crops) {
    // A crop left at 0xFFFF with no size is one dng_default_crop did not fill.
    c.left = c.top = 0xFFFF;
    c.width = c.height = 0;
  }
  const int raw = find_ifd_by_offset(unpacker_data.data_offset);
  const int thumb = find_ifd_by_offset(unpacker_data.thumb_offset);
  const bool raw_valid = raw >= 0 && raw < unpacker_data.ifd_count && raw < 10;
  if (raw_valid) {
    if (!(imgdata.options.options & 0x40)) dng_colour_matrix(raw);
    dng_default_crop(raw);
    dng_copy_records(raw, thumb);
  }
  corvid_colordata_t& C = imgdata.color;
  if (loader_id() == corvid_loader_id::lossy_dng) {
    // Replaces whatever white level the directory gave. dng_linear_maximum may still change
    // linear_maximum afterwards.
    C.maximum = 0xFFFF;
    for (int c = 0; c < 4; c++) C.linear_maximum[c] = C.dng_levels.white[c] = 0xFFFF;
  } else {
    C.maximum = (unsigned)C.dng_levels.white[0];
  }
  // Set before the fold, which overwrites it when a two-sample file has a single black value per
  // sample.
  C.black = (unsigned)C.dng_levels.black;
  dng_fold_black();
  if (raw_valid) dng_linear_maximum(raw);
}

// Needs the illuminant (bit 2) and colour matrix (bit 4) of both slots from one and the same
// directory; otherwise the camera matrix stays as it was.
void Corvid::dng_colour_matrix(int raw) {
  const int s = dng_field_source(raw, 2, true, 0);
  if (s < 0 || dng_field_source(raw, 4, true, 0) != s || dng_field_source(raw, 2, true, 1) != s ||
      dng_field_source(raw, 4, true, 1) != s)
    return;
  const tiff_ifd_t& d = ifds[s];
  const unsigned short i1 = d.dng_color[0].illuminant, i2 = d.dng_color[1].illuminant;
  if (!i1 || !i2) return;
  int slot;
  // Code 21 in either slot beats a preferred code: 20 and 21 pick slot 1, 17 and 23 also pick slot
  // 1, and 17 and 24 pick none.
  if (i1 == 21)
    slot = 0;
  else if (i2 == 21)
    slot = 1;
  else if (preferred_illuminant(i1))
    slot = 0;
  else if (preferred_illuminant(i2))
    slot = 1;
  else
    return;
  int colours = imgdata.identity.colors;
  if (colours < 1 || colours > 4) return;
  double cc[4][4];
  // Starts from the slot's calibration, or from the identity when the directory has none, so that
  // the product below is then the plain colour matrix.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      cc[i][j] = dng_field_source(raw, 8, true, slot) == s ? d.dng_color[slot].calibration[i][j]
                                                           : (i == j ? 1.0 : 0.0);
  // Scales row i, that is camera channel i, by its analog balance.
  if (dng_field_source(raw, 0x10, false, 0) == s)
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) cc[i][j] *= d.dng_levels.analog_balance[i];
  double cam_xyz[4][3] = {};
  // Multiplies calibration by colour matrix over the channels in use; rows beyond them stay 0.
  // With an identity calibration and a balance of 2 for channel 0, row 0 is twice row 0 of the
  // colour matrix.
  for (int c = 0; c < colours; c++)
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < colours; j++) cam_xyz[c][i] += cc[c][j] * d.dng_color[slot].color_matrix[j][i];
  cam_xyz_coeff(imgdata.color.camera_matrix, cam_xyz);
}

void Corvid::dng_default_crop(int raw) {
  const corvid_identity_t& I = imgdata.identity;
  if (I.maker_index == 18 && (!strcmp(I.normalized_model, "S2Pro") ||
                              !strcmp(I.normalized_model, "S3Pro") ||
                              !strcmp(I.normalized_model, "S5Pro")))
    return;
  const int d = dng_field_source(raw, 0x200, false, 0);
  // Both halves of the crop must come from one directory, so that values of two images are never
  // mixed.
  if (d < 0 || dng_field_source(raw, 0x400, false, 0) != d) return;
  const corvid_dng_levels_t& lv = ifds[d].dng_levels;
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int x = lv.default_crop[0], y = lv.default_crop[1];
  const int w = lv.default_crop[2], h = lv.default_crop[3];
  if (!w || !h || x + w >= S.raw_width + S.left_margin || y + h >= S.raw_height + S.top_margin)
    return;
  corvid_raw_inset_crop_t& c0 = imgdata.sizes.raw_inset_crops[0];
  // Adding the margins turns the crop into raw coordinates: x = 8 with a left margin of 100 gives
  // 108.
  c0.left = (unsigned short)(x + S.left_margin);
  c0.top = (unsigned short)(y + S.top_margin);
  c0.width = (unsigned short)w;
  c0.height = (unsigned short)h;
  // The fractions only make sense against the default crop they were stored with, hence the same
  // directory.
  if (dng_field_source(raw, 0x8000, false, 0) != d) return;
  // User crop: top, left, bottom, right as fractions of the default crop.
  const float* u = lv.user_crop;
  // Both edges are truncated before they are subtracted. For w = 6000 and fractions 0.25 and 0.75,
  // left is 1500 and width 4500 - 1500 = 3000.
  const int left = (int)(u[1] * w);
  const int width = (int)(w * u[3]) - left;
  if (width >= w) return;
  const int top = (int)(u[0] * h);
  const int height = (int)(h * u[2]) - top;
  // Only a user crop smaller than the default one in both directions, and not empty, is recorded.
  if (height >= h || width <= 0 || height <= 0) return;
  corvid_raw_inset_crop_t& c1 = imgdata.sizes.raw_inset_crops[1];
  c1.left = (unsigned short)(left + c0.left);
  c1.top = (unsigned short)(top + c0.top);
  c1.width = (unsigned short)width;
  c1.height = (unsigned short)height;
}

// The caller must pass a valid raw index, since ifds[raw] is read below without a test; thumb is
// tested here.
void Corvid::dng_copy_records(int raw, int thumb) {
  corvid_colordata_t& C = imgdata.color;
  corvid_dng_levels_t& L = C.dng_levels;
  for (int k = 0; k < 2; k++) {
    corvid_dng_color_t& out = C.dng_color[k];
    // A slot that already holds a forward matrix is kept whole, its other fields included.
    if (out.parsed & 1) continue;
    int s;
    // Each field looks up its own source, so a record can combine fields of the raw directory and
    // of directory 0, unlike in dng_colour_matrix.
    if ((s = dng_field_source(raw, 1, true, k)) >= 0) {
      memcpy(out.forward_matrix, ifds[s].dng_color[k].forward_matrix, sizeof out.forward_matrix);
      out.parsed |= 1;
    }
    if ((s = dng_field_source(raw, 4, true, k)) >= 0) {
      memcpy(out.color_matrix, ifds[s].dng_color[k].color_matrix, sizeof out.color_matrix);
      out.parsed |= 4;
    }
    if ((s = dng_field_source(raw, 8, true, k)) >= 0) {
      memcpy(out.calibration, ifds[s].dng_color[k].calibration, sizeof out.calibration);
      out.parsed |= 8;
    }
    if ((s = dng_field_source(raw, 2, true, k)) >= 0) {
      out.illuminant = ifds[s].dng_color[k].illuminant;
      out.parsed |= 2;
    }
  }
  int s;
  if ((s = dng_field_source(raw, 0x10, false, 0)) >= 0)
    memcpy(L.analog_balance, ifds[s].dng_levels.analog_balance, sizeof L.analog_balance);
  if ((s = dng_field_source(raw, 0x2000, false, 0)) >= 0)
    L.baseline_exposure = ifds[s].dng_levels.baseline_exposure;

  s = dng_field_source(raw, 0x40, false, 0);
  const tiff_ifd_t& r = ifds[raw];
  // A first white level of 0 counts as missing; the bit depth then gives it, 14 bits making 16383.
  // The limit of 31 bits keeps the result within an int.
  if (s >= 0 && ifds[s].dng_levels.white[0]) {
    memcpy(L.white, ifds[s].dng_levels.white, sizeof L.white);
  } else if (r.sample_format <= 2 && r.bits >= 1 && r.bits <= 31) {
    for (int c = 0; c < 4; c++) L.white[c] = (int)((1u << r.bits) - 1);
  }

  if ((s = dng_field_source(raw, 0x1000, false, 0)) >= 0) {
    memcpy(L.as_shot_neutral, ifds[s].dng_levels.as_shot_neutral, sizeof L.as_shot_neutral);
    if (L.as_shot_neutral[0] != 0) {
      // The multipliers are the reciprocals of the neutral: 0.5, 1, 0.625 give 2, 1, 1.6. The
      // fourth is cleared so that no earlier value survives with three colours, and a channel too
      // close to 0 to divide by keeps its multiplier.
      C.camera_multipliers[3] = 0;
      const int colours = imgdata.identity.colors < 4 ? imgdata.identity.colors : 4;
      for (int c = 0; c < colours; c++)
        if (fabs(L.as_shot_neutral[c]) > 0.0001) C.camera_multipliers[c] = 1 / L.as_shot_neutral[c];
    }
  }
  if ((s = dng_field_source(raw, 0x20, false, 0)) >= 0) {
    const corvid_dng_levels_t& src = ifds[s].dng_levels;
    L.black = src.black;
    L.black_real = src.black_real;
    // dng_fold_black later changes this copy in place; the directory's own pattern stays as
    // parsed.
    memcpy(L.black_pattern, src.black_pattern, sizeof L.black_pattern);
    memcpy(L.black_pattern_real, src.black_pattern_real, sizeof L.black_pattern_real);
  }
  if (thumb >= 0 && thumb < unpacker_data.ifd_count && thumb < 10 &&
      (ifds[thumb].dng_levels.parsed & 0x800))
    L.preview_color_space = ifds[thumb].dng_levels.preview_color_space;
  else if (unpacker_data.ifd_count > 0 && (ifds[0].dng_levels.parsed & 0x800))
    L.preview_color_space = ifds[0].dng_levels.preview_color_space;
  if ((s = dng_field_source(raw, 0x80, false, 0)) >= 0)
    unpacker_data.opcode2_offset = ifds[s].opcode2_offset;
  if ((s = dng_field_source(raw, 0x100, false, 0)) >= 0 && ifds[s].linear_table_offset >= 0 &&
      ifds[s].linear_table_length > 0) {
    Corvid_abstract_datastream* in = internal_data.input;
    // The position is restored after the table so that the caller finds the stream where it left
    // it.
    const long long save = in->tell();
    in->seek(ifds[s].linear_table_offset, SEEK_SET);
    linear_table((unsigned)ifds[s].linear_table_length);
    in->seek(save, SEEK_SET);
  }
}

// Folds a black pattern into the per-channel values when its layout
// matches the samples per pixel.
void Corvid::dng_fold_black() {
  int* bp = imgdata.color.dng_levels.black_pattern;
  const int samples = unpacker_data.raw_samples;
  const long long rows = bp[4] > 0 ? bp[4] : 0, cols = bp[5] > 0 ? bp[5] : 0;
  const long long count = bp[kBlackCount];
  // The selected shot picks one of the two samples; any other shot number
  // would read outside the values of the table, so it counts as the first.
  const unsigned shot = imgdata.options.shot_select < 2 ? imgdata.options.shot_select : 0;
  if (samples == 2) {
    // Here the two black values sit in elements 0 and 1, one per sample. The chosen one becomes
    // the overall black, and the entries are cleared so that it is not counted again as a channel
    // value.
    if (!bp[2] && !bp[3] && rows == 1 && cols == 1 && count == 2) {
      imgdata.color.black = (unsigned)bp[shot];
      bp[0] = bp[1] = bp[4] = bp[5] = 0;
      float* real = imgdata.color.dng_levels.black_pattern_real;
      // The count must match the layout exactly, and the values must end before the element that
      // holds the count.
      real[0] = real[1] = real[4] = real[5] = 0;
    } else if (rows * cols * 2 == count && count > 0 && 6 + count <= kBlackCount) {
      unsigned f = imgdata.identity.filters;
      // Turns one of the two cells of colour 1 into colour 3, so that each gets its own average:
      // 0x94949494 becomes 0xB4B4B4B4.
      if (f >= 1000 && imgdata.identity.colors == 3)
        f |= (((f >> 2) & 0x22222222u) | ((f << 2) & 0x88888888u)) & (f << 1);
      double sum[4] = {};
      int n[4] = {};
      for (long long r = 0; r < rows; r++)
        for (long long c = 0; c < cols; c++) {
          const int colour = (f >> ((((r << 1) & 14) | (c & 1)) << 1)) & 3;
          // The two samples of a cell are neighbours: in a 2 x 2 pattern, shot 1 at row 1, column
          // 0 reads element 6 + 1 + 4 = 11.
          sum[colour] += bp[6 + shot + 2 * (r * cols + c)];
          n[colour]++;
        }
      for (int c = 0; c < 4; c++)
        if (n[c]) bp[c] += (int)(sum[c] / n[c]);
      // Zero rows and columns mark the pattern as used up; its values stay behind, but
      // dng_linear_maximum then skips them.
      bp[4] = bp[5] = 0;
    }
  } else if ((samples == 3 || samples == 4) && rows * cols * samples == count && count > 0 &&
             6 + count <= kBlackCount) {
    // One average per sample, added to that channel: with a 2 x 2 pattern of 3 samples, sample 0
    // reads elements 6, 9, 12 and 15.
    for (int s = 0; s < samples; s++) {
      double sum = 0;
      for (long long k = 0; k < rows * cols; k++) sum += bp[6 + s + k * samples];
      bp[s] += (int)(sum / (double)(rows * cols));
    }
    bp[4] = bp[5] = 0;
  }
  // Runs even when nothing was folded, so a pattern of one sample per pixel reaches black_table
  // with its rows and columns intact.
  for (int i = 0; i < 4104; i++) imgdata.color.black_table[i] = (unsigned)bp[i];
}

void Corvid::dng_linear_maximum(int raw) {
  int s = -1;
  if (ifds[raw].dng_levels.parsed & 0x4000)
    s = raw;
  else if (ifds[0].dng_levels.parsed & 0x4000)
    s = 0;
  if (s < 0) return;
  corvid_colordata_t& C = imgdata.color;
  const float limit = ifds[s].dng_levels.linear_response_limit;
  C.dng_levels.linear_response_limit = limit;
  // Written as a negated test so that NaN is refused too. The limit itself has already been
  // stored.
  if (!(limit > 0.1f && limit <= 1.0f)) return;
  const int colours = imgdata.identity.colors < 1 ? 1 : imgdata.identity.colors;
  const int used = colours < 4 ? colours : 4;
  // The black used here is the overall level plus the mean of the channel values plus the mean of
  // any pattern left unfolded.
  double black = C.black;
  double channel = 0;
  for (int c = 0; c < used; c++) channel += C.black_table[c];
  black += channel / used;
  // Multiplied in 64 bits so that it cannot wrap; the cap keeps the last index at 6 + 4095 = 4101,
  // inside the table.
  unsigned long long cells = (unsigned long long)C.black_table[4] * C.black_table[5];
  if (cells > 4096) cells = 4096;
  if (cells) {
    double sum = 0;
    for (unsigned long long i = 0; i < cells; i++) sum += C.black_table[6 + i];
    black += sum / (double)cells;
  }
  // The limit is a fraction of the range above black: black 512, maximum 16383 and limit 0.5 give
  // 8447.5, stored as 8447.
  for (int c = 0; c < used; c++)
    C.linear_maximum[c] = (unsigned)(long long)(black + limit * ((double)C.maximum - black));
  // With three colours the loop leaves the fourth entry alone, so a 0 there takes channel 1's
  // value.
  if (C.linear_maximum[1] && !C.linear_maximum[3]) C.linear_maximum[3] = C.linear_maximum[1];
}
