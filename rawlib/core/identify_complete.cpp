// Completion of identification: fine-tuning, the loaders of DNG files and
// of Canon files without a size key, the Canon raw-size table, the checks
// that decide whether the file is a usable raw file, the colour defaults,
// the Fuji rotated layout, bits and white level, the second-green marking,
// the orientation and the raw bits reported to the caller.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "rawlib/core/camera_code.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/core/identify_tables.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

// Turns the values gathered earlier into a final image description, or rejects the file by
// clearing raw_count. Control forks on dng_version: DNG files get a loader from their compression
// value, others pass through the Canon table and the file-size and model adjustments. The paths
// then share identify_usable, the colour defaults and the sizes and levels, which rely on the
// loader, pattern and colour count already stored in imgdata and unpacker_data. An early rejection
// returns before orientation and raw bits are set; a late one in identify_sizes_and_levels does
// not.
void Corvid::identify_complete(char head[64], long long size_key, long long fsize) {
  if (imgdata.identity.raw_count && !identify_settle(head, size_key, fsize)) return;
  identify_orientation_and_bits();
}

bool Corvid::identify_settle(char head[64], long long size_key, long long fsize) {
  corvid_image_sizes_t& S = imgdata.sizes;
  // The full raw frame stands in for a missing visible size, so later steps that subtract margins
  // or test for at least 22 pixels have a real size to work on.
  if (!S.height) S.height = S.raw_height;
  if (!S.width) S.width = S.raw_width;
  identify_finetune_pentax();

  if (imgdata.identity.dng_version) {
    identify_dng_loader();
    GetNormalizedModel();
    identify_dng_model_fixes();
  } else if (!identify_other_files(head, size_key, fsize)) {
    imgdata.identity.raw_count = 0;
    return false;
  }

  if (imgdata.identity.dng_version) identify_process_dng_fields();
  // Runs for both kinds of file, after the last step that may change loader or colours. The margin
  // sums are left out here, but the sample bits of floating-point-capable loaders are now tested.
  if (!identify_usable(false, true)) {
    imgdata.identity.raw_count = 0;
    return false;
  }
  identify_colour_defaults();
  identify_sizes_and_levels();
  return true;
}

// Tells which loaders may exceed 16 bits per sample; identify_usable and identify_sizes_and_levels
// both relax their bit limit on this answer.
bool Corvid::is_fp_capable_dng_loader() const {
  const corvid_loader_id loader = loader_id();
  return loader == corvid_loader_id::deflate_dng || loader == corvid_loader_id::uncompressed_fp_dng;
}

// Pattern, colours and loader of a DNG file.
void Corvid::identify_dng_loader() {
  corvid_identity_t& I = imgdata.identity;
  unpacker_data_t& U = unpacker_data;
  // Zero and all ones both mean that no mosaic pattern is known, so each sample counts as a
  // colour: three samples per pixel give 3 colours, one gives 1.
  if (I.filters == 0 || I.filters == 0xFFFFFFFFu) {
    I.filters = 0;
    I.colors = U.raw_samples;
  }
  const int bits = U.sample_bits;
  const int format = U.raw_sample_format;
  switch (U.compression) {
    case 0:
    case 1:
      // Chosen from the DNG fields alone: a loader that a maker's tag picked
      // while the directories were read (four TileOffsets read as a
      // four-shot file) does not describe this data.
      load_raw = format == 3 ? &Corvid::uncompressed_fp_dng_load_raw : &Corvid::packed_dng_load_raw;
      break;
    case 7: load_raw = &Corvid::lossless_dng_load_raw; break;
    case 8:
      // Integer samples (format 0 or 1) must have 8 to 16 bits, floating-point samples (format 3)
      // exactly 16, 24 or 32. So 24 bits pass only as floating point.
      if (((format == 0 || format == 1) && bits >= 8 && bits <= 16) ||
          (format == 3 && (bits == 16 || bits == 24 || bits == 32)))
        load_raw = &Corvid::deflate_dng_load_raw;
      break;
    case 9: load_raw = &Corvid::vc5_dng_load_raw_placeholder; break;
    case 34892: load_raw = &Corvid::lossy_dng_load_raw; break;
    case 52546: load_raw = &Corvid::jxl_dng_load_raw_placeholder; break;
    // A null loader is how an unknown compression is refused: identify_usable then returns false
    // and identify_settle clears raw_count.
    default: load_raw = nullptr; break;
  }
}

void Corvid::identify_dng_model_fixes() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  // Stops at 0 instead of wrapping, since the sizes are unsigned: 10 shrunk by 16 gives 0, not
  // 65530.
  auto shrink = [](unsigned short& v, unsigned short by) { v = v > by ? v - by : 0; };
  // The length test must come first: it guarantees that model + 6 lies inside the string before
  // strpbrk searches from there.
  if (I.maker_index == 45 && unpacker_data.olympus_type_id == camera_code_value("2754D") &&
      strnlen(I.model, 64) > 6 && strpbrk(I.model + 6, "sS"))
    shrink(S.width, 16);
  if (I.maker_index == 32) {
    if (!strcmp(I.model, "SL2"))
      shrink(S.height, 3);
    else if (starts_with_ci(I.model, "Q2 MONO"))
      shrink(S.height, 18);
  }
}

// Files that are not DNG. False when rejected.
bool Corvid::identify_other_files(char head[64], long long size_key, long long fsize) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  // A loader chosen earlier is kept; lossless JPEG is only the default. The table lookup relies on
  // the raw size alone, as there is no size key.
  if (I.maker_index == 8 && !size_key && U.sample_bits != 15) {
    if (!load_raw) load_raw = &Corvid::lossless_jpeg_load_raw;
    identify_canon_sizes(size_key);
  }
  identify_finetune_by_filesize(size_key);
  // Must precede GetNormalizedModel, so that the normalized name is derived from the replaced
  // model name.
  if (!strcmp(I.model, "KAI-0340") && find_green(16, 16, 3840, 5120) < 25) {
    S.height = 480;
    I.filters = 0;
    S.top_margin = 0;
    strcpy(I.model, "C603");
  }
  GetNormalizedModel();
  identify_finetune_dcr(head, size_key, fsize);
  // Margins may have been set by the tables and adjustments above, so this pass also checks that
  // margin plus size fits in 16 bits.
  if (!identify_usable(true, false)) return false;
  if (!I.model[0]) {
    // A nameless file is called after its visible size, such as 4000x3000. GetNormalizedModel has
    // already run, so the normalized name has to be copied by hand.
    snprintf(I.model, sizeof I.model, "%dx%d", S.width, S.height);
    memcpy(I.normalized_model, I.model, sizeof I.model);
  }
  // All ones mark a pattern still unknown. Option bit 0x100 lets a single-sample file with a
  // directory count as monochrome; otherwise a 2x2 mosaic is assumed. Read two bits at a time from
  // the low end, 0x94 gives colours 0, 1, 1, 2.
  if (I.filters == 0xFFFFFFFFu) {
    if ((imgdata.options.options & 0x100) && U.ifd_count >= 1 && U.raw_samples == 1) {
      I.colors = 1;
      I.filters = 0;
    } else {
      I.filters = 0x94949494;
    }
  }
  if (U.thumb_offset && !U.thumb_height) {
    internal_data.input->seek(U.thumb_offset, SEEK_SET);
    int info[5];
    // The JPEG header supplies the missing size, height in info[1] and width in info[2]. Values
    // above 65535 are ignored because the fields hold 16 bits.
    if (tiff_jpeg_strip_info(info) && info[1] <= 65535 && info[2] <= 65535) {
      U.thumb_width = (unsigned short)info[2];
      U.thumb_height = (unsigned short)info[1];
    }
  }
  return true;
}

void Corvid::identify_canon_sizes(long long) {
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  bool matched = false;
  // The loop does not stop at a match, so if several rows share a raw size the last one wins.
  for (size_t i = 0; i < kCanonSizesCount; i++) {
    const canon_size_row_t& r = kCanonSizes[i];
    if (r.raw_width != S.raw_width || r.raw_height != S.raw_height) continue;
    matched = true;
    S.left_margin = r.left_margin;
    S.top_margin = r.top_margin;
    S.width = (unsigned short)(S.raw_width - r.left_margin - r.right_cut);
    S.height = (unsigned short)(S.raw_height - r.top_margin - r.bottom_cut);
    S.masked_areas[0][1] = r.masked[0];
    S.masked_areas[0][3] = -r.masked[1];
    S.masked_areas[1][1] = r.masked[2];
    S.masked_areas[1][3] = -r.masked[3];
    // The multiplication repeats the byte four times: 0x94 becomes 0x94949494. A zero byte keeps
    // the pattern found earlier.
    if (r.cfa) imgdata.identity.filters = r.cfa * 0x01010101u;
  }
  // The OR makes two camera ids match, 0x2700000 and 0x2720000. Coming after the table, it
  // overrides the margins but leaves width and height alone.
  if ((imgdata.makernotes.unique_camera_id | 0x20000) == 0x2720000) {
    S.top_margin = 16;
    S.left_margin = 8;
  }
  // The maker notes leave -1 when they gave no black levels.
  if (matched || canon.average_black_level <= 0) return;
  for (int c = 0; c < 4; c++) imgdata.color.black_table[c] = (unsigned)canon.channel_black_level[c];
  imgdata.color.black_table[4] = imgdata.color.black_table[5] = 0;
  imgdata.color.black = 0;
  S.masked_areas[0][3] = 1;
  S.masked_areas[0][1] = 2;
  const corvid_sensor_area_t& crop = canon.sensor_areas[0];
  // The recorded crop is used only when its sensor size equals the raw frame; otherwise its
  // coordinates would refer to a different grid.
  if (canon.sensor_width == S.raw_width && canon.sensor_height == S.raw_height &&
      crop.l >= 0 && crop.t >= 0 && crop.r > crop.l && crop.b > crop.t) {
    // Margins are rounded up to even so that the crop starts at the same mosaic phase: 141 becomes
    // 142, 140 stays. Width is then measured from the rounded margin, so a right edge of 5900
    // gives 5758.
    S.left_margin = (unsigned short)((crop.l + 1) & ~1);
    S.top_margin = (unsigned short)((crop.t + 1) & ~1);
    if (crop.r > S.left_margin) S.width = (unsigned short)(crop.r - S.left_margin);
    if (crop.b > S.top_margin) S.height = (unsigned short)(crop.b - S.top_margin);
  }
}

// The checks of steps 11.5 (with the margin sums) and 12 (with the bits of
// the floating-point-capable loaders).
bool Corvid::identify_usable(bool check_margins, bool check_fp_bits) const {
  const corvid_image_sizes_t& S = imgdata.sizes;
  const int bits = unpacker_data.sample_bits;
  const bool fp = is_fp_capable_dng_loader();
  if (!load_raw || S.height < 22 || S.width < 22) return false;
  if (bits > 16 && !fp) return false;
  if (check_fp_bits && fp && bits != 16 && bits != 24 && bits != 32) return false;
  if (unpacker_data.raw_samples > 4) return false;
  if (imgdata.identity.colors < 1 || imgdata.identity.colors > 4) return false;
  // The sums are computed as int, so 40000 + 30000 is seen as 70000 and refused instead of
  // wrapping.
  if (check_margins &&
      (S.left_margin + S.width > 65535 || S.top_margin + S.height > 65535))
    return false;
  return true;
}

// Camera balance, colour matrix and standard illuminants.
void Corvid::identify_colour_defaults() {
  corvid_colordata_t& C = imgdata.color;
  corvid_identity_t& I = imgdata.identity;
  int& applied = unpacker_data.camera_matrix_found;
  bool usable = true;
  for (int c = 0; c < I.colors && c < 4; c++)
    if (!(C.camera_multipliers[c] > 0.001f)) usable = false;
  if (!usable) {
    if (C.camera_multipliers[0] > 0) C.camera_multipliers[0] = 0;
    C.camera_multipliers[3] = 0;
  }
  // Bit 2 of use_camera_matrix applies the embedded matrix unconditionally; bit 1 counts only with
  // camera white balance or a DNG file. With a setting of 1, a non-DNG file without camera balance
  // therefore skips it.
  const int wanted = 2 | ((imgdata.output.use_camera_wb || I.dng_version) ? 1 : 0);
  if ((imgdata.output.use_camera_matrix & wanted) && C.camera_matrix[0][0] > 0.125f) {
    memcpy(C.rgb_from_camera, C.camera_matrix, sizeof C.camera_matrix);
    internal_output_params.raw_color = 0;
    if (C.camera_from_xyz[0][0] < 0.01f && !applied)
      applied = adobe_coeff(I.maker_index, I.normalized_model, 1);
  } else if (internal_output_params.raw_color && !applied) {
    applied = adobe_coeff(I.maker_index, I.normalized_model, 0);
  } else if (C.camera_from_xyz[0][0] < 0.01f && !applied) {
    applied = adobe_coeff(I.maker_index, I.normalized_model, 1);
  }
  // Reached with applied still zero only if the lookups above found nothing, so this fixed name is
  // a last resort for that loader.
  if (loader_id() == corvid_loader_id::kodak_radc && internal_output_params.raw_color && !applied)
    applied = adobe_coeff(3, "Quicktake", 0);
  if (I.maker_index && I.normalized_model[0])
    SetStandardIlluminants(I.maker_index, I.normalized_model);
}

// Rotated layout, bits, white level, final checks and pattern.
void Corvid::identify_sizes_and_levels() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_colordata_t& C = imgdata.color;
  unpacker_data_t& U = unpacker_data;
  unsigned short& fuji_width = internal_output_params.fuji_width;
  if (fuji_width && !I.dng_version && !(imgdata.process_warnings & 0x10000)) fuji_width = 0;
  if (fuji_width) {
    const int layout = U.fuji_layout ? 1 : 0;
    // Width and height are read before being overwritten, so the order matters. Without the layout
    // flag, 4000x3000 gives fuji_width 2000, width 3000 + 2000 = 5000 and height 4999. With it,
    // 2000x3000 gives 2000, 1500 + 2000 = 3500 and 3499.
    fuji_width = (unsigned short)(layout ? S.width : S.width >> 1);
    I.filters = (fuji_width & 1) ? 0x94949494 : 0x49494949;
    S.width = (unsigned short)((S.height >> layout) + fuji_width);
    S.height = (unsigned short)(S.width - 1);
    S.pixel_aspect = 1.0;
    // Bounds the rotated canvas to eight times the raw area; the 64-bit arithmetic keeps the
    // products from overflowing.
    if ((unsigned long long)S.width * S.height > 8ULL * S.raw_width * S.raw_height)
      I.raw_count = 0;
  } else {
    if (S.raw_height < S.height) S.raw_height = S.height;
    if (S.raw_width < S.width) S.raw_width = S.width;
  }
  // Must precede the white level, which is derived from the bits: the default of 12 yields 4095.
  if (!U.sample_bits) U.sample_bits = 12;
  if (!C.maximum) {
    const unsigned long long white = U.sample_bits > 0 && U.sample_bits < 64
                                         ? (1ULL << U.sample_bits) - 1
                                         : 0xFFFFFFFFULL;
    C.maximum = (unsigned)(white > 0xFFFFFFFFULL ? 0xFFFFFFFFULL : white);
    // This loader's samples go through the curve, so white is the curve's value at the top code.
    // The bound on white is tested before it is used as an index.
    if (white < 65536 && C.curve[white] && loader_id() == corvid_loader_id::sony_arw2)
      C.maximum = C.curve[white];
  }
  if (C.maximum > 65535) C.maximum = 65535;

  const bool fp = is_fp_capable_dng_loader();
  // Repeats the basic checks because the rotation above may have changed the size, and also
  // refuses two-colour files.
  if (!load_raw || S.width < 22 || S.height < 22 || (U.sample_bits > 16 && !fp) ||
      U.raw_samples > 6 || I.colors > 4 || I.colors == 2)
    I.raw_count = 0;
  if (S.raw_width < 22 || S.raw_width > 64000 || S.raw_height < 22 || S.raw_height > 64000 ||
      S.pixel_aspect < 0.1 || S.pixel_aspect > 10.0)
    I.raw_count = 0;
  if (S.left_margin >= S.raw_width || S.top_margin >= S.raw_height) I.raw_count = 0;
  if (I.dng_version && (U.raw_samples < 1 || U.raw_samples > 4)) I.raw_count = 0;

  if (!I.color_desc[0]) strcpy(I.color_desc, I.colors == 3 ? "RGBG" : "GMCY");
  if (!S.raw_height) S.raw_height = S.height;
  if (!S.raw_width) S.raw_width = S.width;
  if (I.filters >= 1000 && I.colors == 3) {
    const unsigned f = I.filters;
    // Renumbers the second green from 1 to 3 so the two greens can be told apart: 0x94949494
    // becomes 0xB4B4B4B4, whose low byte reads 0, 1, 3, 2. Values below 1000 are left untouched.
    I.filters = f | ((((f >> 2) & 0x22222222u) | ((f << 2) & 0x88888888u)) & (f << 1));
  }
}

// Orientation and the raw bits reported to the caller.
void Corvid::identify_orientation_and_bits() {
  int& flip = imgdata.sizes.flip;
  if (flip == -1) flip = 0;
  if (flip < -89 || flip > 89) {
    // Values beyond 89 either way are degrees, not flip codes. Adding 3600 makes the remainder
    // positive: -90 becomes 3510, then 270, hence code 5.
    switch (((flip % 360) + 3600) % 360) {
      case 90: flip = 6; break;
      case 180: flip = 3; break;
      case 270: flip = 5; break;
    }
  }
  const unpacker_data_t& U = unpacker_data;
  // Order is precedence: a nonzero pana_bits wins, then the Phase One format, then the plain
  // sample bits.
  if (U.pana_bits)
    imgdata.color.raw_bits = U.pana_bits;
  else if (is_phaseone_compressed())
    imgdata.color.raw_bits = (unsigned)imgdata.color.phase_one_data.format;
  else
    imgdata.color.raw_bits = (unsigned)U.sample_bits;
}
