// Fine-tuning after the container parsers: corrections of crop, margins,
// pattern, loader and levels that only the model, model ID, raw size or
// file size tells, and the two probes of raw data they use.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/tiff_values.h"
#include "rawlib/core/fine_tune_tables.h"
#include "rawlib/decoders/bit_readers.h"

using corvid_tiff::starts_with;

namespace {

// Values of maker_index that the rules below compare with; they must agree with the numbering used
// where that field is set. A few other makers are tested by bare number.
enum {
  kCanon = 8,
  kFujifilm = 18,
  kNikon = 43,
  kOlympus = 45,
  kPanasonic = 47,
  kPentax = 49,
  kRicoh = 56,
  kSamsung = 59,
  kSony = 63
};

// The EX1 and WB2000 frames: a small trim with top margin 2 when the width
// lies in [cut_w, max_w], else the larger trim with top margin 8.
struct samsung_trim_t {
  // The first pair is cut off in the small case and the wide pair otherwise; cut_w doubles as the
  // lower limit of the width test.
  unsigned short cut_h, cut_w, max_w, wide_cut_h, wide_cut_w;
};
// With the EX1 numbers {20, 6, 3688, 30, 52}, a width of 3688 is still small and becomes 3682 with
// 20 rows less, while 3740 takes the larger trim and becomes 3688 with 30 rows less.
void samsung_trim(corvid_image_sizes_t& S, const samsung_trim_t& t) {
  const unsigned short w = S.width, h = S.height;
  const bool small = w >= t.cut_w && w <= t.max_w;
  S.height = (unsigned short)(h - (small ? t.cut_h : t.wide_cut_h));
  S.width = (unsigned short)(w - (small ? t.cut_w : t.wide_cut_w));
  S.top_margin = small ? 2 : 8;
}

}  // namespace

// Corrects Pentax, Samsung and Ricoh frames by size, then lets the Pentax table refine the result.
void Corvid::identify_finetune_pentax() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  if (I.dng_version && unpacker_data.data_offset) {
    // Looks up the directory that holds the raw data by its offset. If that one has compression
    // 34892, the sizes stay as the container gave them; the search is limited to the ten directory
    // records.
    for (int i = 0; i < unpacker_data.ifd_count && i < 10; i++)
      if (ifds[i].offset == unpacker_data.data_offset) {
        if (ifds[i].compression == 34892) return;
        break;
      }
  }
  if (I.maker_index == kPentax || I.maker_index == kSamsung) {
    if (S.height == 3136 && S.width == 4864) {
      S.height = 3124;
      S.width = 4688;
      I.filters = 0x16161616;
    }
    if (S.height == 2624 && S.width == 3936) {
      S.height = 2616;
      S.width = 3896;
    }
  }
  // Runs after the size corrections above, so the width conditions in the table are compared with
  // the corrected width.
  if (I.maker_index == kPentax) finetune_pentax_by_id();
  if (I.maker_index == kRicoh && S.height == 3014 && S.width == 4096) S.width = 4014;
}

// Applies the table rows of this camera from top to bottom. Several rows may apply in turn, each
// seeing the width left by the one before, until a row marked stop; the order of the table
// therefore matters.
void Corvid::finetune_pentax_by_id() {
  corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned long long id = imgdata.makernotes.unique_camera_id;
  for (int i = 0; i < kPentaxCropCount; i++) {
    const corvid_pentax_crop_t& r = kPentaxCrops[i];
    if (id != r.model_id) continue;
    // A width of 0 matches any frame, a positive one only that exact width, and a negative one any
    // greater width: -4000 accepts 4001 and up.
    const bool width_ok = r.width == 0 || (r.width < 0 ? S.width > -r.width : S.width == r.width);
    if (!width_ok) continue;
    if (r.monochrome) {
      imgdata.identity.colors = 1;
      imgdata.identity.filters = 0;
    }
    // Negative fields mean "leave as it is", so that 0 stays usable as a margin. When both height
    // fields are given, the one counted from the raw height wins because it is applied second.
    if (r.new_height >= 0) S.height = (unsigned short)r.new_height;
    if (r.height_from_raw >= 0) S.height = (unsigned short)(S.raw_height - r.height_from_raw);
    if (r.new_width >= 0) S.width = (unsigned short)r.new_width;
    if (r.top >= 0) S.top_margin = (unsigned short)r.top;
    if (r.left >= 0) S.left_margin = (unsigned short)r.left;
    if (r.filters) imgdata.identity.filters = r.filters;
    if (r.stop) return;
  }
}

// Tells apart cameras whose files share an exact size by probing the data, and only for files
// without a timestamp. finetune_nikon looks at the same sizes and at the names written here, so it
// must run later to benefit from them.
void Corvid::identify_finetune_by_filesize(long long fsize) {
  corvid_identity_t& I = imgdata.identity;
  if (imgdata.exposure.timestamp) return;
  if (fsize == 2940928) {
    if (!nikon_e2100()) snprintf(I.model, sizeof I.model, "E2500");
  } else if (fsize == 4771840) {
    if (nikon_e995()) snprintf(I.model, sizeof I.model, "E995");
  } else if (fsize == 4775936) {
    nikon_3700();
  } else if (fsize == 5869568) {
    if (minolta_z2()) {
      // The make text is written after this call, so "Minolta" stands whatever text the call
      // itself sets.
      setMakeFromIndex(40);
      snprintf(I.make, sizeof I.make, "Minolta");
      snprintf(I.model, sizeof I.model, "DiMAGE Z2");
    }
  }
}

// Tells on which diagonal the green samples of a mosaic lie, from two rows at the given file
// offsets. Neighbouring greens differ little, so the diagonal with the smaller sum is green. A
// negative result means even columns of the first row and odd columns of the second, a positive
// one the opposite, and 0 no verdict.
float Corvid::find_green(int bps, int bite, int off0, int off1) {
  const int width = imgdata.sizes.width;
  // Arguments outside these ranges give no verdict. At least two columns are needed for one
  // diagonal pair, and bite must make at least one whole byte.
  if (width > 2064 || width < 2 || bite < 8 || bite > 64 || bps < 1 || bps > 32) return 0.f;
  static_assert(sizeof(unsigned long long) == 8, "64-bit buffer");
  corvid_block<unsigned short> rows(*this, (size_t)width * 2);
  const int offsets[2] = {off0, off1};
  for (int k = 0; k < 2; k++) {
    internal_data.input->seek(offsets[k], SEEK_SET);
    // A new bit reader for each row starts with nothing buffered, so bits left over from the first
    // row cannot leak into the second.
    corvid_bits::unit_bits<corvid_bits::stream_units> bits({internal_data.input, bite / 8, true});
    for (int col = 0; col < width; col++) rows[k * width + col] = (unsigned short)bits.take(bps);
  }
  double sum[2] = {0, 0};
  for (int c = 0; c < width - 1; c++) {
    // Going right and down, then right and up. The flipped index in the second line puts both
    // directions of the same diagonal set into one sum: pair (0, c) with (1, c + 1) for even c,
    // and pair (1, c) with (0, c + 1) for odd c.
    sum[c & 1] += std::abs(rows[c] - rows[width + c + 1]);
    sum[~c & 1] += std::abs(rows[width + c] - rows[c + 1]);
  }
  // Both sums must reach 1, which rules out dividing by zero and the logarithm of zero, as on flat
  // data. Sums of 200 and 100 give about 69, and 100 and 200 about -69.
  if (sum[0] >= 1 && sum[1] >= 1) return (float)(100 * std::log(sum[0] / sum[1]));
  return 0.f;
}

// Reads 16-bit words from the current position in both byte orders and picks the order in which
// the data is smoother. Each word is compared with the one two places before it, the nearest of
// the same colour in a mosaic row. words must be at least 2, since the loop counts down to zero; a
// tie gives 0x4949.
int Corvid::guess_byte_order(int words) {
  // Words past the end of the data read as zeros, never as old memory.
  unsigned char test[4][2] = {};
  // test is a ring of the last four words and t the slot being filled; t ^ 2 is the slot two reads
  // back, such as 0 for 2 and 3 for 1.
  int t = 2;
  double diff[2] = {0, 0};
  internal_data.input->read(test[0], 2, 2);
  for (words -= 2; words--;) {
    internal_data.input->read(test[t], 2, 1);
    for (int msb = 0; msb < 2; msb++) {
      // With msb 0 the first byte is the high one. Bytes 12 34 and then 12 36 (hex) differ by 2
      // that way but by 512 the other way, so diff[0] stays smaller and 0x4D4D is returned.
      const double d = (test[t ^ 2][msb] << 8 | test[t ^ 2][!msb]) -
                       (test[t][msb] << 8 | test[t][!msb]);
      diff[msb] += d * d;
    }
    t = (t + 1) & 3;
  }
  return diff[0] < diff[1] ? 0x4D4D : 0x4949;
}

// Fills in what the container left open, before the rules by maker run: a black level for Sony, a
// loader for Nikon and the orientation for Canon.
void Corvid::finetune_dcr_presteps(const char* head) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  corvid_colordata_t& C = imgdata.color;
  // Only when neither a common nor a first per-channel black level is known. The fallback scales
  // with the sample depth: 128 at 12 bits and 512 at 14; below 12 bits it stays 128.
  if (I.maker_index == kSony && S.raw_width > 3888 && !C.black && !C.black_table[0])
    C.black = loader_id() == corvid_loader_id::sony_arw2 ? 512u
                                                        : (U.sample_bits >= 12 ? 128u << (U.sample_bits - 12) : 128u);
  // A JPEG image that carries a Nikon camera's EXIF data is not raw data:
  // it gets no default loader.
  const bool jpeg = (unsigned char)head[0] == 0xFF && (unsigned char)head[1] == 0xD8;
  if (I.maker_index == kNikon) {
    if (!load_raw && !jpeg) load_raw = &Corvid::packed_load_raw;
    if (I.model[0] == 'E') {
      // Flags are added to those already there. finetune_nikon runs later and replaces them for
      // some models.
      U.load_flags |= 2;
      if (!U.data_offset) U.load_flags |= 4;
    }
  }
  if (I.maker_index == kCanon) {
    const corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
    // The maker-note orientation fills in a missing one, except for this one model ID, where it
    // also replaces a known one. Option bit 0x800000 switches the rule off.
    if ((S.flip == 0 || canon.model_id == 0x80000190) && !(imgdata.options.options & 0x800000) &&
        canon.orientation)
      S.flip = canon.orientation;
  }
}

// Runs the rules in three stages: the common first steps, one branch chosen by sensor, file size
// or maker, and then at most one closing rule. The closing stage sees the maker, model, sizes and
// loader as the second stage left them.
void Corvid::identify_finetune_dcr(char head[64], long long fsize, long long flen) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  finetune_dcr_presteps(head);

  if (I.is_foveon) {
    // Frames more than twice as wide as high, or higher than wide, have non-square pixels. The
    // filter pattern is cleared because there is no mosaic to interpolate.
    if (S.height * 2 < S.width) S.pixel_aspect = 0.5;
    if (S.height > S.width) S.pixel_aspect = 2;
    I.filters = 0;
  } else if (fsize == 6291456 && I.maker_index == 58) {
    // 0x300000 is the middle of a file of 6291456 bytes, so 65536 words of picture data are
    // sampled. Only a verdict of high byte first turns the file into an ISG one; otherwise just
    // byte_order changes.
    internal_data.input->seek(0x300000, SEEK_SET);
    U.byte_order = (short)guess_byte_order(0x10000);
    if (U.byte_order == 0x4D4D) {
      S.top_margin = 16;
      S.left_margin = 28;
      S.height -= 16;
      S.width -= 28;
      imgdata.color.maximum = 62912;
      snprintf(I.make, sizeof I.make, "ISG");
      I.maker_index = 73;
      I.model[0] = 0;
    }
  } else {
    switch (I.maker_index) {
      case kCanon:
        finetune_canon();
        break;
      case kNikon:
        finetune_nikon(fsize);
        break;
      case kOlympus:
        finetune_olympus(flen);
        break;
      case kPentax:
        finetune_pentax_ids();
        break;
      case kFujifilm:
        finetune_fujifilm();
        break;
      case kSamsung:
        finetune_samsung();
        break;
      default:
        finetune_other_makers(fsize);
        break;
    }
  }

  // Closing rules.
  if (loader_id() == corvid_loader_id::sinar_4shot) {
    // Without a selected shot, two or more shots leave no mosaic. The return keeps the closing
    // rules below from touching such files.
    if (I.raw_count >= 2 && !imgdata.options.shot_select) I.filters = 0;
    return;
  }
  if (I.maker_index == kPanasonic) {
    // The closing rules form one chain, so a file gets the first that matches. The ones keyed on a
    // model name alone, such as "PIXL", are reached only by makers not claimed before them.
    finetune_panasonic(flen);
  } else if (I.maker_index == 31) {
    finetune_leaf();
  } else if (I.maker_index == kSony) {
    finetune_sony();
  } else if (I.maker_index == 12 && !strcmp(I.model, "N Digital")) {
    S.width = 3072;
    S.height = 2047;
    I.filters = 0x61616161;
    U.data_offset = 6656;
    load_raw = &Corvid::packed_load_raw;
  } else if (!strcmp(I.model, "PIXL")) {
    S.top_margin = 4;
    S.left_margin = 32;
    S.height -= 4;
    S.width -= 32;
    gamma_curve(0, 7, 1, 255);
  } else if (I.maker_index == 3 && starts_with(I.model, "QuickTake")) {
    finetune_quicktake(head);
  } else if (I.maker_index == 29) {
    finetune_kodak(flen);
  } else if (I.maker_index == 35 && !strcmp(I.model, "Fotoman Pixtura")) {
    S.width = 768;
    S.height = 512;
    U.data_offset = 3632;
    load_raw = &Corvid::kodak_radc_load_raw;
    I.filters = 0x61616161;
    simple_coeff(2);
  } else if (I.maker_index == 57 && !load_raw) {
    // Used only while no loader is known. Raw widths other than the two listed keep their sizes
    // and still get the pattern and the loader.
    if (S.raw_width == 1316) {
      S.width = 1300;
      S.height = 1030;
      S.top_margin = 1;
      S.left_margin = 6;
    } else if (S.raw_width == 2568) {
      S.width = 2560;
      S.height = 1960;
      S.top_margin = 2;
      S.left_margin = 8;
    }
    I.filters = 0x16161616;
    load_raw = &Corvid::rollei_load_raw;
  } else {
    finetune_machine_vision();
  }
}

// Settings for industrial cameras recognised by their exact model name. Their samples are read
// from the very start of the file as unpacked words, low byte first; for any other model nothing
// changes.
void Corvid::finetune_machine_vision() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  struct vision_t {
    const char* model;
    unsigned short width, height;
    // The maximum follows the sample layout: 4095 is the top of 12 bits, 0x3FFF that of 14, and
    // 0xFFFC is 0x3FFF moved up by two bits.
    unsigned filters, maximum;
  } const kCameras[] = {{"GRAS-50S5C", 2440, 2048, 0x49494949, 0xFFFC},
                        {"BB-500CL", 2448, 2058, 0x94949494, 0x3FFF},
                        {"BB-500GE", 2456, 2058, 0x94949494, 0x3FFF},
                        {"SVS625CL", 2448, 2050, 0x94949494, 4095}};
  for (const vision_t& v : kCameras)
    if (!strcmp(I.model, v.model)) {
      S.width = v.width;
      S.height = v.height;
      I.filters = v.filters;
      imgdata.color.maximum = v.maximum;
      load_raw = &Corvid::unpacked_load_raw;
      unpacker_data.data_offset = 0;
      unpacker_data.byte_order = 0x4949;
    }
}

void Corvid::finetune_canon() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  // A depth of 15 marks files with three full samples per pixel, which is why colours become 3 and
  // the pattern 0. The rules by model name below still run afterwards.
  if (U.sample_bits == 15) {
    if (S.width == 3344) S.width = 3272;
    else if (S.width == 3872) S.width = 3866;
    // A width below the height means that the two were stored the other way round. Image and raw
    // sizes are swapped together so that they keep matching.
    if (S.width < S.height) {
      std::swap(S.width, S.height);
      std::swap(S.raw_width, S.raw_height);
    }
    // Both shapes hold 27993600 pixels (7200 x 3888 = 6480 x 4320), so the same data is only
    // divided into rows differently.
    if (S.width == 7200 && S.height == 3888) {
      S.raw_width = S.width = 6480;
      S.raw_height = S.height = 4320;
    }
    I.colors = 3;
    I.filters = 0;
    U.raw_samples = 3;
    load_raw = &Corvid::canon_sraw_load_raw;
  }
  const char* m = I.normalized_model;
  // Shared setup of the early four-colour models with packed 10-bit samples; rw 0 keeps the raw
  // width found earlier.
  auto packed = [&](int w, int h, int rw, unsigned filters) {
    S.width = (unsigned short)w;
    S.height = (unsigned short)h;
    if (rw) S.raw_width = (unsigned short)rw;
    I.colors = 4;
    I.filters = filters;
    U.sample_bits = 10;
    load_raw = &Corvid::packed_load_raw;
    U.load_flags = 40;
  };
  if (!strcmp(m, "PowerShot 600")) {
    S.width = 854;
    S.height = 613;
    S.raw_width = 896;
    I.colors = 4;
    I.filters = 0xE1E4E1E4;
    load_raw = &Corvid::canon_600_load_raw;
  } else if (!strcmp(m, "PowerShot A5") || !strcmp(m, "PowerShot A5 Zoom")) {
    packed(960, 773, 992, 0x1E4E1E4E);
    S.pixel_aspect = 1.0893617021276596;
  } else if (!strcmp(m, "PowerShot A50")) {
    packed(1290, 968, 1320, 0x1B4E4B1E);
  } else if (!strcmp(m, "PowerShot Pro70")) {
    packed(1552, 1024, 0, 0x1E4B4E1B);
  } else if (!strcmp(m, "PowerShot Pro90 IS") || !strcmp(m, "PowerShot G1")) {
    I.colors = 4;
    I.filters = 0xB4B4B4B4;
  } else if (!strcmp(m, "PowerShot A610")) {
    // Two cameras share this name, so the data is probed. Both name fields are changed together
    // because later code may compare either of them.
    if (canon_s2is()) {
      snprintf(I.model, sizeof I.model, "PowerShot S2 IS");
      snprintf(I.normalized_model, sizeof I.normalized_model, "PowerShot S2 IS");
    }
  } else if (!strcmp(m, "PowerShot SX220 HS")) {
    S.masked_areas[1][3] -= 4;
    S.top_margin = 16;
    S.left_margin = 92;
  } else if (!strcmp(m, "PowerShot S120")) {
    S.raw_width = 4192;
    S.raw_height = 3062;
    S.width = 4022;
    S.height = 3016;
    S.top_margin = 31;
    S.left_margin = 120;
    // Top, left, bottom and right of a masked area: rows 31 to 3047 (top margin 31 plus height
    // 3016) and columns 23 to 72, entirely left of the picture, which starts at column 120.
    const int area[4] = {31, 23, 3047, 72};
    memcpy(S.masked_areas[0], area, sizeof area);
  } else if (!strcmp(m, "PowerShot G16")) {
    const int area[4] = {0, 0, 80, 16};
    memcpy(S.masked_areas[0], area, sizeof area);
    S.top_margin = 29;
    S.left_margin = 120;
    // Sizes are derived from the raw frame, not from the earlier width and height, so running this
    // twice gives the same result.
    S.width = (unsigned short)(S.raw_width - 168);
    S.height = (unsigned short)(S.raw_height - 43);
  } else if (!strcmp(m, "PowerShot SX50 HS")) {
    S.top_margin = 17;
  }
}

void Corvid::finetune_nikon(long long fsize) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  corvid_colordata_t& C = imgdata.color;
  const char* m = I.model;
  // The balance is moved rather than dropped: the multipliers go to analog_balance, with green in
  // both the second and fourth place. The copy must come first, since mul points at the array that
  // is then set to 1.
  if (!strcmp(m, "D1")) {
    const float* mul = C.camera_multipliers;
    const float balance[4] = {mul[0], mul[1], mul[2], mul[1]};
    memcpy(imgdata.exposure.analog_balance, balance, sizeof balance);
    for (int c = 0; c < 3; c++) C.camera_multipliers[c] = 1.f;
    return;
  }
  if (!strcmp(m, "D1X")) {
    S.width -= 4;
    S.pixel_aspect = 0.5;
    return;
  }
  // The table comes before the name tests below and its first matching row ends the method, so
  // those tests see only models the table does not cover. Prefix rows match every longer name too,
  // so a more specific row has to stand above them.
  for (int i = 0; i < kNikonTrimCount; i++) {
    const corvid_nikon_trim_t& t = kNikonTrims[i];
    if (t.prefix ? !starts_with(m, t.model) : strcmp(m, t.model) != 0) continue;
    S.width = (unsigned short)(S.width + t.width_change);
    S.height = (unsigned short)(S.height + t.height_change);
    if (t.left >= 0) S.left_margin = (unsigned short)t.left;
    return;
  }
  // Prefix tests, so variants with a suffix to the name are included.
  if (starts_with(m, "D40") || starts_with(m, "D50") || starts_with(m, "D70")) {
    S.width--;
  } else if (!strcmp(m, "D100")) {
    if (U.load_flags) {
      // The raw width is taken from the width before that one grows: 3000 gives a raw width of
      // 3006 and a width of 3003.
      S.raw_width = (unsigned short)(S.width + 6);
      S.width += 3;
    }
  } else if (!strcmp(m, "D200")) {
    S.left_margin = 1;
    S.width -= 4;
    I.filters = 0x94949494;
  } else if (starts_with(m, "D2H")) {
    S.left_margin = 6;
    S.width -= 14;
  } else if (starts_with(m, "D2X")) {
    if (S.width == 3264)
      S.width = 3232;
    else
      S.width -= 8;
  } else if (starts_with(m, "D300")) {
    S.width -= 32;
  } else if (S.raw_width == 4032 && (!strcmp(I.normalized_model, "COOLPIX P7700") ||
                                     !strcmp(I.normalized_model, "COOLPIX P7800"))) {
    // This branch and the next must stay ahead of the "COOLPIX P" prefix test, which would match
    // these models too and give them load_flags 24.
    C.maximum = 0xFFE0;
    U.load_flags = 0;
  } else if (S.raw_width == 4032 && !strcmp(m, "COOLPIX P340")) {
    U.load_flags = 0;
  } else if (starts_with(m, "COOLPIX P")) {
    U.load_flags = 24;
    I.filters = 0x94949494;
    const float iso = imgdata.exposure.iso_speed;
    // "COOLPIX P" has nine characters, so m[9] is the first digit after it. The black level
    // applies to the P7 models at ISO 400 and above, or with unknown ISO, unless the software text
    // contains V1.2.
    if (m[9] == '7' && (iso >= 400 || iso == 0) && !strstr(I.software, "V1.2")) C.black = 255;
  } else if (starts_with(m, "COOLPIX B700")) {
    U.load_flags = 24;
  } else if (starts_with(m, "1 ")) {
    S.height -= 2;
  } else if (fsize == 1581060) {
    simple_coeff(3);
    C.pre_multipliers[0] = 1.2085f;
    C.pre_multipliers[1] = 1.0943f;
    C.pre_multipliers[3] = 1.1103f;
  } else if (fsize == 4771840 && strcmp(m, "E995")) {
    // Files of this size that were not named E995. identify_finetune_by_filesize writes that name
    // when its probe succeeds, and such files skip this branch.
    I.filters = 0xB4B4B4B4;
    simple_coeff(3);
    C.pre_multipliers[0] = 1.196f;
    C.pre_multipliers[1] = 1.246f;
    C.pre_multipliers[2] = 1.018f;
  } else if (fsize == 4775936 && m[0] && atoi(m + 1) <= 3699) {
    // atoi skips the leading letter, so "E3200" counts as 3200 and is included while "E3700" is
    // not. The test of m[0] keeps m + 1 inside the string.
    I.filters = 0x49494949;
  } else if (fsize == 5869568) {
    U.load_flags = 6;
  } else if (!strcmp(m, "E2500")) {
    S.height -= 2;
    U.load_flags = 6;
    I.colors = 4;
    I.filters = 0x4B4B4B4B;
  }
}

void Corvid::finetune_olympus(long long flen) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  corvid_colordata_t& C = imgdata.color;
  const corvid_olympus_makernotes_t& O = imgdata.makernotes.olympus;
  const char* type = O.camera_type2;
  if (!strcmp(type, "457XS")) {
    // Two layouts are tried and the probe with the larger magnitude decides: 20 and -60 give -60,
    // so load_flags becomes 24 and, being negative, the pattern is set. The second pair of offsets
    // lies 3096 bytes apart, just 2064 samples of 12 bits; the first pair lies far apart in the
    // file.
    int i = (int)find_green(12, 32, 1188864, 3576832);
    const int c = (int)find_green(12, 32, 2383920, 2387016);
    if (std::abs(i) < std::abs(c)) {
      i = c;
      U.load_flags = 24;
    }
    if (i < 0) I.filters = 0x61616161;
    return;
  }
  if (!strcmp(type, "277XS")) {
    S.width = 2304;
    S.height = 1718;
    I.filters = 0x16161616;
    load_raw = &Corvid::packed_load_raw;
    U.load_flags = 30;
    return;
  }
  // Rounds an odd height up to the next even one, so 1717 becomes 1718.
  S.height += S.height & 1;
  // The pattern that parse_exif packed from the EXIF data takes precedence over the one known so
  // far.
  if (U.exif_cfa_pattern) I.filters = U.exif_cfa_pattern;
  // Corrects known widths; the trims by camera type further down are subtracted from the corrected
  // values.
  switch (S.width) {
    case 4080: S.width = 4056; break;
    case 4100: S.width = 4096; break;
    case 8180: S.width = 8170; break;
    case 8200: S.width = 8170; break;
    case 9280: S.width = 9274; S.height -= 6; break;
    case 10400: S.width = 10388; break;
    default: break;
  }
  const bool unpacked = loader_id() == corvid_loader_id::unpacked;
  // Chosen from the depth the container gave, so this has to come before valid_bits replaces it.
  // The flag fills up a 16-bit word: 10 + 6 or 12 + 4.
  if (unpacked) U.load_flags = U.sample_bits == 10 ? 6 : 4;
  if (O.valid_bits) U.sample_bits = O.valid_bits;
  // The levels are scaled by 4, two bits more, to fit 14-bit samples: 256 becomes 1024. Entries 4
  // and 5 of the table are the sides of a repeating block and must not be scaled; its values start
  // at entry 6, and the second limit bounds the loop whatever the sides say.
  if (U.sample_bits == 14) {
    C.black *= 4;
    for (int c = 0; c < 4; c++) {
      C.black_table[c] *= 4;
      C.linear_maximum[c] *= 4;
    }
    const unsigned n = C.black_table[4] * C.black_table[5];
    for (unsigned k = 0; k < n && k < 4098; k++) C.black_table[6 + k] *= 4;
  }
  if (!strcmp(type, "1404D") || !strcmp(type, "4000S")) {
    S.width -= 20;
    if (unpacked) {
      C.maximum = 4035;
      // Also wipes the block sides in entries 4 and 5, so no repeating pattern remains.
      memset(C.black_table, 0, sizeof C.black_table);
    }
  } else if (!strcmp(type, "1234D")) {
    U.thumb_offset = 10721280;
    // The preview runs from its fixed offset to the end of the file.
    U.thumb_length = (unsigned)(flen - 10721280);
    U.thumb_width = 640;
    U.thumb_height = 480;
  } else if (!strcmp(type, "2754D")) {
    S.width -= 16;
    C.maximum = 4095;
  } else if (!strcmp(type, "6854D")) {
    S.width -= 16;
  } else if (!strcmp(type, "3954D") || !strcmp(type, "3064D") || !strcmp(type, "5064D")) {
    S.width -= 26;
  } else if (!strcmp(type, "3000S")) {
    S.width -= 30;
    if (unpacked) C.maximum = 3961;
  }
}

// Exceptions by camera ID that the maker switch applies, separate from the table used by
// finetune_pentax_by_id.
void Corvid::finetune_pentax_ids() {
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_colordata_t& C = imgdata.color;
  switch (imgdata.makernotes.unique_camera_id) {
    case 76145:
      // Red and blue are raised while green keeps its value, so the ratio between them changes by
      // 4.
      C.camera_multipliers[0] *= 4;
      C.camera_multipliers[2] *= 4;
      break;
    case 76180:
      load_raw = &Corvid::unpacked_load_raw;
      break;
    case 76230:
      S.flip = 1;
      imgdata.identity.filters = 0x16161616;
      break;
    case 76450:
      S.height -= 2;
      break;
    case 77970:
    case 78400:
      S.top_margin = 18;
      S.height = (unsigned short)(S.raw_height - 18);
      // 6 columns on the left and a width of 7376 leave 10 of the 7392 raw columns on the right.
      if (S.raw_width == 7392) {
        S.left_margin = 6;
        S.width = 7376;
      }
      break;
    default:
      break;
  }
}

// Raw sizes are tested before most names and the first match ends the chain, so a camera with a
// listed raw size never reaches the name rules below it.
void Corvid::finetune_samsung() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  corvid_colordata_t& C = imgdata.color;
  const char* nm = I.normalized_model;
  if (S.raw_width == 4704) {
    S.top_margin = S.left_margin = 8;
    S.height -= 8;
    S.width -= 16;
    U.load_flags = 32;
  } else if (!strcmp(I.model, "NX3000")) {
    S.height = 3634;
    S.width = 5456;
    S.top_margin = 38;
    S.left_margin = 92;
    I.colors = 3;
    I.filters = 0x61616161;
  } else if (S.raw_height == 3714) {
    S.height -= 18;
    S.width = 5536;
    S.top_margin = 18;
    // A raw width of 5600 gives a left margin of 64. With any other raw width both margins are
    // reset to 0, the top one included.
    S.left_margin = (unsigned short)(S.raw_width - 5536);
    if (S.raw_width != 5600) S.left_margin = S.top_margin = 0;
    I.colors = 3;
    I.filters = 0x61616161;
  } else if (S.raw_width == 6496) {
    I.filters = 0x61616161;
    // A black level is derived only if none is known for the frame or any of the four channels: 1
    // << 5 = 32 at 12 bits, 128 at 14. The depth test keeps the shift from going negative.
    if (!C.black && !C.black_table[0] && !C.black_table[1] && !C.black_table[2] &&
        !C.black_table[3] && U.sample_bits >= 7)
      C.black = 1u << (U.sample_bits - 7);
  } else if (S.raw_width == 5664) {
    S.height -= 17;
    S.width = 5544;
    S.top_margin = 17;
    S.left_margin = 96;
    I.filters = 0x49494949;
  } else if (S.raw_width == 5632) {
    U.byte_order = 0x4949;
    S.height = 3694;
    S.top_margin = 2;
    // Margin and width both depend on the depth but add up to 5574: 44 and 5530 at 12 bits, 46 and
    // 5528 at 14.
    S.left_margin = (unsigned short)(U.sample_bits + 32);
    S.width = (unsigned short)(5542 - U.sample_bits);
    if (U.sample_bits == 12) U.load_flags = 80;
  } else if (!strcmp(nm, "EX1")) {
    U.byte_order = 0x4949;
    samsung_trim(S, {20, 6, 3688, 30, 52});
  } else if (!strcmp(nm, "WB2000")) {
    U.byte_order = 0x4949;
    samsung_trim(S, {3, 10, 3728, 31, 66});
  } else if (!strcmp(I.model, "WB550")) {
    U.byte_order = 0x4949;
  } else if (!strcmp(I.model, "EX2F")) {
    S.height = 3030;
    S.width = 4040;
    S.top_margin = 15;
    S.left_margin = 24;
    U.byte_order = 0x4949;
    I.filters = 0x49494949;
    load_raw = &Corvid::unpacked_load_raw;
  }
}

void Corvid::finetune_panasonic(long long flen) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  // Compares the data length with rows that take 8 bytes for 7 samples: a raw width of 4816 makes
  // 5504 bytes a row. If the whole rows add up to the raw height, this loader replaces one chosen
  // earlier; otherwise only a missing loader is filled in. A zero raw width is excluded first, as
  // it would divide by zero.
  if (S.raw_width && (flen - U.data_offset) / (S.raw_width * 8 / 7) == S.raw_height)
    load_raw = &Corvid::panasonic_load_raw;
  else if (!load_raw) {
    load_raw = &Corvid::unpacked_load_raw;
    U.load_flags = 4;
  }
  internal_output_params.zero_is_bad = 1;
  // Adds 12 rows but never goes past the raw height: with 3000 rows of 3010 the result is 3010.
  if (S.height + 12 < S.raw_height) S.height += 12;
  else S.height = S.raw_height;
  // The last two columns are changes relative to the current size, so they count from the height
  // already enlarged above.
  for (const auto& row : kPanasonicSizes)
    if (S.raw_width == row[0] && S.raw_height == row[1]) {
      S.left_margin = (unsigned short)row[2];
      S.top_margin = (unsigned short)row[3];
      S.width = (unsigned short)(S.width + row[4]);
      S.height = (unsigned short)(S.height + row[5]);
    }
  const corvid_panasonic_makernotes_t& P = imgdata.makernotes.panasonic;
  if (!U.sample_bits && P.bit_depth >= 12 && P.bit_depth <= 14) U.sample_bits = (int)P.bit_depth;
  // Worked on as a copy, so the maker-note value stays as read.
  unsigned code = P.cfa;
  if (S.raw_width == 4816 && S.raw_height == 3568 && !strcmp(I.model, "DC-LX100M2") && code == 3)
    code = 4;
  if (code >= 1 && code <= 4) {
    static const unsigned char kBytes[4] = {0x94, 0x61, 0x49, 0x16};
    // Shifts the pattern to the first visible pixel: an odd left margin flips bit 0 of the index
    // and swaps columns, an odd top margin flips bit 1 and swaps rows. Code 1 with left margin 1
    // and an even top margin gives index 1, thus 0x61 and filters 0x61616161. It needs the final
    // margins, so it stays below the table.
    const unsigned byte =
        kBytes[((code - 1) ^ (S.left_margin & 1) ^ ((S.top_margin & 1) << 1)) & 3];
    I.filters = byte * 0x01010101u;
  }
}

// Picks the visible size mainly from camera ID and raw width. The order of the chain matters:
// several raw widths are tested ahead of the IDs that follow, and apply to any camera not claimed
// above them.
void Corvid::finetune_sony() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  const unsigned long long id = imgdata.makernotes.unique_camera_id;
  const unsigned kUnknownSize = 0x2000000;
  // For a frame size the ID's list does not know: a warning flag is raised, and with resize the
  // width becomes the raw width less 32.
  auto fallback = [&](bool resize) {
    if (resize) S.width = (unsigned short)(S.raw_width - 32);
    imgdata.process_warnings |= kUnknownSize;
  };
  // A height of 0 keeps the present height.
  auto size = [&](int w, int h) {
    S.width = (unsigned short)w;
    if (h) S.height = (unsigned short)h;
  };
  const unsigned rw = S.raw_width, rh = S.raw_height;
  if (!strcmp(I.model, "DSC-F828")) {
    S.width = 3288;
    S.left_margin = 5;
    S.masked_areas[1][3] -= 17;
    U.data_offset = 862144;
    load_raw = &Corvid::sony_load_raw;
    I.colors = 4;
    I.filters = 0x9C9C9C9C;
    snprintf(I.color_desc, sizeof I.color_desc, "RGBE");
  } else if (!strcmp(I.model, "DSC-V3")) {
    S.width = 3109;
    S.left_margin = 59;
    S.masked_areas[0][1] = 9;
    U.data_offset = 787392;
    load_raw = &Corvid::sony_load_raw;
  } else if (id == 390 || id == 396 || id == 398) {
    switch (rw) {
      case 5120: size(4776, 3180); break;
      // A known width that needs no correction, listed so that it does not fall into the default
      // and raise the warning.
      case 6304: break;
      case 6656: size(6272, 4180); break;
      case 9600: size(9564, 0); break;
      case 9728: size(9566, 6374); break;
      default: fallback(true);
    }
  } else if (rw == 3984) {
    S.width = 3925;
    U.byte_order = 0x4D4D;
  } else if (rw == 4600) {
    imgdata.color.black = 0;
    if (!strcmp(I.model, "DSLR-A350")) S.height -= 4;
  } else if (rw == 4928) {
    if (S.height <= 3279) S.width -= 8;
  } else if (rw == 5504) {
    // Cuts 32 columns from frames lower than 3665 rows and 8 from the others.
    S.width -= S.height < 3665 ? 32 : 8;
  } else if (rw == 4288) {
    S.width -= 32;
  } else if (id == 392) {
    switch (rw) {
      case 3072: size(3016, 2008); break;
      case 3968: size(3948, 0); break;
      case 4096: size(3944, 2644); break;
      case 6048: S.width -= 36; break;
      case 6144: size(6012, 4020); break;
      default: fallback(true);
    }
  } else if (rw == 6048) {
    // Keeps the width from before the trim, so the two named series lose 30 columns in total and
    // not 24 plus 30.
    const unsigned short w = S.width;
    S.width -= 24;
    if (strstr(I.normalized_model, "RX1") || strstr(I.normalized_model, "A99"))
      S.width = (unsigned short)(w - 30);
  } else if (rw == 7392) {
    S.width -= 30;
  } else if (rw == 8000 || rw == 9600) {
    S.width -= 32;
  } else if (id == 384) {
    if (rw == 4608) size(4332, 2892);
    else if (rw == 5632) { S.width -= 4; S.height = 3756; }
    else if (rw == 5664) S.width -= 28;
    else if (rw == 6144 && rh == 4096) size(5636, 3768);
    else if (rw == 8672) S.width -= 12;
    else if (rw == 8704 && rh == 6144) size(8660, 5784);
    else fallback(false);
  } else if (id == 388 || id == 397) {
    if (rw == 3584) size(3516, 2344);
    else if (rw == 4736) size(4692, 0);
    else if (rw == 5120) size(4624, 3080);
    else if (rw == 7040) S.width -= 12;
    else if (rw == 7168 && rh == 5120) size(7028, 4688);
    else fallback(false);
  } else if (id == 393) {
    // Other sizes of this ID stay unchanged, and no warning is raised.
    if (rw == 4608 && rh == 3072) size(4256, 2846);
  } else if (id == 394) {
    if (rw == 6656) size(6272, 4168);
    else S.width = (unsigned short)(rw - 32);
  } else if (!strcmp(I.model, "DSLR-A100")) {
    if (S.width == 3880) {
      S.height--;
      // Width and raw width both become the old raw width plus one.
      S.width = S.raw_width = (unsigned short)(S.raw_width + 1);
    } else {
      S.height -= 4;
      S.width -= 4;
      U.byte_order = 0x4D4D;
      U.load_flags = 2;
    }
    I.filters = 0x61616161;
  }
}

// Works in a fixed order: size from the crop mode, centred margins, then exceptions by raw width,
// and last the steps that depend on the final margins and raw width.
void Corvid::finetune_fujifilm() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  const corvid_fuji_makernotes_t& F = imgdata.makernotes.fuji;
  const unsigned v = F.raf_data_format;
  const int crop = (int)F.crop_mode;
  if (v == 0 && S.raw_width == 2944) {
    S.width = 2880;
    S.height = 2144;
    S.flip = 6;
  } else if (loader_id() != corvid_loader_id::packed && !starts_with(I.model, "X-") && I.filters > 999) {
    // Patterns above 999 are ordinary mosaic words; 0 and the value 9, used for the 6 x 6 layout,
    // are excluded. The lower maximum applies when a shot other than the first of two is selected.
    imgdata.color.maximum = (I.raw_count == 2 && imgdata.options.shot_select) ? 0x2F00 : 0x3E00;
  }
  if (crop == 4) {
    S.height = S.raw_height;
  } else if (crop == 1) {
    S.width = S.raw_width;
    S.height = S.raw_height;
  } else if (crop == 0 && v != 0 && v != 0x1000) {
    // The maker-note size is used only for crop mode 0 in formats other than 0 and 0x1000; crop
    // modes not listed keep the container's size.
    S.width = (unsigned short)F.image_width;
    S.height = (unsigned short)F.image_height;
  }
  // Centres the picture and rounds the margin down to an even number, which keeps the phase of a
  // two by two pattern: 6384 raw columns and a width of 6246 leave 138, half is 69, so the margin
  // is 68.
  S.top_margin = S.raw_height > S.height ? (unsigned short)(((S.raw_height - S.height) >> 1) & ~1) : 0;
  S.left_margin = S.raw_width > S.width ? (unsigned short)(((S.raw_width - S.width) >> 1) & ~1) : 0;

  const corvid_raw_inset_crop_t& inset = S.raw_inset_crops[0];
  auto inset_rule = [&]() {
    // Subtracting 1 in 16 bits tests for 1 up to the raw size in one go: a missing crop has size
    // 0, wraps to 65535 and fails.
    if ((unsigned short)(inset.width - 1) < S.raw_width &&
        (unsigned short)(inset.height - 1) < S.raw_height) {
      S.left_margin = inset.left;
      S.top_margin = inset.top;
      S.width = inset.width;
      S.height = inset.height;
    }
  };
  // A negative argument leaves that value alone, so 0 can still be given as a margin.
  auto set = [&](int w, int h, int top, int left) {
    if (w >= 0) S.width = (unsigned short)w;
    if (h >= 0) S.height = (unsigned short)h;
    if (top >= 0) S.top_margin = (unsigned short)top;
    if (left >= 0) S.left_margin = (unsigned short)left;
  };
  if (v != 0 && v != 0x1000) {
    switch (S.raw_width) {
      case 2944: I.filters = 0x16161616; break;
      case 4096: case 5120: case 6048: case 6160: S.left_margin = 0; break;
      case 4992: S.left_margin = 4; break;
      case 6336:
        // strcasecmp gives 0 on a match, so the X-S20 gets 6252 and other models 6264.
        if (crop == 0) set(strcasecmp(I.model, "X-S20") ? 6264 : 6252, 4176, 6, 0);
        else if (crop == 2 || crop == 4) set(5004, 3348, 0, 630);
        else inset_rule();
        break;
      case 6384:
        S.top_margin = 0;
        if (crop == 4) set(5004, -1, -1, 624);
        else if (crop == 2) set(5004, S.raw_height, -1, 624);
        else if (crop == 0) set(6246, 4170, 6, 0);
        break;
      case 6912: case 9216: S.top_margin = S.left_margin = 0; break;
      case 7872:
        if (crop == 0) set(7752, 5178, 6, 0);
        else inset_rule();
        break;
      case 8472: set(8280, -1, 0, 0); break;
      case 9696: case 11808:
        set(S.raw_width - 146, S.raw_height - 8, 2, 0);
        if (U.sample_bits == 16) imgdata.color.maximum = 0xFFFF;
        break;
      default: break;
    }
  } else if (v == 0) {
    switch (S.raw_width) {
      case 2304: S.top_margin = 6; S.height -= 6; break;
      case 3328:
        S.width = 3262;
        S.left_margin = 34;
        // An inset that starts at column 8 marks a second layout of this raw width, with no left
        // margin, two more columns and its own pattern.
        if (inset.left == 8) {
          S.left_margin = 0;
          S.width = 3264;
          I.filters = 0x16161616;
        }
        break;
      case 3664: I.filters = 0x16161616; break;
      case 5504:
        set(5440, S.raw_height - 16, 8, 32);
        load_raw = &Corvid::unpacked_load_raw_FujiDBP;
        I.filters = 0x16161616;
        U.load_flags = 0;
        S.flip = 6;
        break;
      default: inset_rule();
    }
  }
  // Must come after the rules above, which compare raw_width with the width of a single shot.
  if (U.fuji_layout) S.raw_width = (unsigned short)(S.raw_width * I.raw_count);
  // Rebuilds the 6 x 6 pattern as seen from the first visible pixel, so the margins have to be
  // final. With left margin 2 and top margin 6, cell [0][0] takes absolute cell [0][2]; the
  // remainder wraps both indexes.
  if (I.filters == 9)
    for (int r = 0; r < 6; r++)
      for (int c = 0; c < 6; c++)
        I.xtrans[r][c] = I.xtrans_absolute[(S.top_margin + r) % 6][(S.left_margin + c) % 6];
}
