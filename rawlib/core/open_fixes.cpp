// Opening a file: the corrections that follow identification, in their
// fixed order (thumbnail list, implausible crops, loader-driven and maker
// corrections, crops from the aspect, margins aligned to the colour-filter
// period, DNG balance and sizes, bit-depth corrections, the as-shot
// white-balance marker, the embedded colour profile).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/identify_tables.h"
#include "rawlib/core/tiff_values.h"

using corvid_tiff::starts_with;
using corvid_tiff::starts_with_ci;

namespace {

// Zero is a usable crop origin, so an absent crop needs a value of its own. open_aspect_crop fills
// the second crop while both its origins hold this value, and open_align_margins leaves such an
// origin alone.
constexpr unsigned short kUnset = 0xFFFF;

// Both halves of the mark matter: open_aspect_crop gives up on an unset origin as well as on a
// zero size, so a crop cleared here cannot serve as the base of a second one.
void unset_crop(corvid_raw_inset_crop_t& c) {
  c.left = c.top = kUnset;
  c.width = c.height = 0;
}

bool eq_ci(const char* a, const char* b) { return !strcasecmp(a, b); }

// Halves a level that was stored for a 14-bit range: black, per-channel
// blacks and the pattern values shift right by 2.
void shift_blacks(corvid_colordata_t& C) {
  // The shift by 2 divides by four, so a black of 600 becomes 150.
  C.black >>= 2;
  for (int c = 0; c < 4; c++) C.black_table[c] >>= 2;
  // Entries 4 and 5 hold the dimensions of the black pattern and its values start at entry 6. A 2
  // by 2 pattern shifts entries 6 to 9, and a zero dimension shifts none. The product is taken in
  // 64 bits and capped at 4096, so large dimensions can neither wrap nor lengthen the walk beyond
  // that.
  const unsigned long long cells =
      std::min<unsigned long long>((unsigned long long)C.black_table[4] * C.black_table[5], 4096);
  for (unsigned long long i = 0; i < cells; i++) C.black_table[6 + i] >>= 2;
}

}  // namespace

// A rotated layout is read only by the unpacked loaders.
bool Corvid::open_fixes_after_identify() {
  using L = corvid_loader_id;
  // False makes open_datastream fail the open as unsupported. DNG files are exempt from the layout
  // check, and the thumbnail steps run once it has passed.
  const L loader = loader_id();
  if ((internal_output_params.fuji_width || unpacker_data.fuji_layout) &&
      !imgdata.identity.dng_version && loader != L::unpacked && loader != L::unpacked_fuji_dbp &&
      loader != L::unpacked_fuji_f700s20)
    return false;
  // The order matters: the list is pruned first, then the main preview is added if it is not
  // listed, and last a preview lying inside the stream is looked for in the finished list.
  open_nikon_z8_thumbnails();
  open_complete_thumbnail_list();
  open_thumbnail_inside_stream();
  return true;
}

void Corvid::open_nikon_z8_thumbnails() {
  corvid_thumbnail_list_t& list = imgdata.thumbnail_list;
  if (imgdata.identity.maker_index != 43 || !starts_with_ci(imgdata.identity.model, "Z 8") ||
      list.count < 2)
    return;
  // The list is walked over at most 8 entries here, whatever its count says.
  const int count = std::min(list.count, 8);
  int kept = 0;
  // Entries are packed in place, which works because kept cannot run ahead of i. With low bits of
  // 8, 10 and 8, the third entry moves into slot 1 and kept ends at 2.
  for (int i = 0; i < count; i++)
    if ((list.items[i].misc & 31) <= 8) list.items[kept++] = list.items[i];
  // The main preview is chosen again when some entries were dropped and others stayed, since it
  // may have been one of those dropped.
  if (kept > 0 && kept < count) {
    int best = 0;
    unsigned long long best_size = 0;
    for (int i = 0; i < kept; i++) {
      const corvid_thumbnail_item_t& t = list.items[i];
      const unsigned long long size = (unsigned long long)(t.misc & 31) * t.width * t.height;
      // The first entry is taken whatever its size, so best is valid even if the sizes are all
      // zero. On a tie the earlier entry stays.
      if (i == 0 || size > best_size) {
        best = i;
        best_size = size;
      }
    }
    select_main_thumbnail(list.items[best]);
  }
  // With nothing kept, no entry was moved either, so the list falls back to its first entry as it
  // was read.
  list.count = kept ? kept : 1;
}

// The preview is described twice, in the unpacker data and in the public thumbnail block. Both are
// written together here so that offset, length and size cannot drift apart.
void Corvid::select_main_thumbnail(const corvid_thumbnail_item_t& t) {
  unpacker_data_t& U = unpacker_data;
  U.thumb_offset = internal_data.toffset = t.offset;
  U.thumb_length = imgdata.thumbnail.length = t.length;
  U.thumb_format = t.internal_format;
  U.thumb_width = imgdata.thumbnail.width = t.width;
  U.thumb_height = imgdata.thumbnail.height = t.height;
  U.thumb_misc = t.misc;
}

// A file cut short (an interrupted copy) can lose the large preview at its
// end while a smaller one further in is whole: the main preview then becomes
// the largest listed one that lies inside the file, so the file can still be
// shown from its preview.
void Corvid::open_thumbnail_inside_stream() {
  if (thumbOK(0) || !internal_data.input) return;
  const corvid_thumbnail_list_t& list = imgdata.thumbnail_list;
  const long long size = internal_data.input->size();
  const int count = std::min(list.count, 8);
  int best = -1;
  unsigned long long best_pixels = 0;
  for (int i = 0; i < count; i++) {
    const corvid_thumbnail_item_t& t = list.items[i];
    // The length is widened before the sum, so a 32-bit wrap cannot make a long preview look
    // short. In a stream of 1000 bytes, offset 900 with length 100 ends exactly at 1000 and
    // passes, while length 101 is skipped.
    if (t.offset <= 0 || !t.length || t.offset + (long long)t.length > size) continue;
    const unsigned long long pixels = (unsigned long long)t.width * t.height;
    if (best < 0 || pixels > best_pixels) {
      best = i;
      best_pixels = pixels;
    }
  }
  // If no listed preview fits, the main one stays as identification left it.
  if (best >= 0) select_main_thumbnail(list.items[best]);
}

void Corvid::open_complete_thumbnail_list() {
  corvid_thumbnail_list_t& list = imgdata.thumbnail_list;
  const unpacker_data_t& U = unpacker_data;
  // A full list has no room for another entry, a negative count cannot be used as an index, and
  // without an offset or a length there is no main preview to add.
  if (list.count >= 8 || list.count < 0 || (!U.thumb_length && !U.thumb_offset)) return;
  // Offset and length together identify a preview, so one that is already listed is not added
  // twice.
  for (int i = 0; i < list.count; i++)
    if (list.items[i].offset == U.thumb_offset && list.items[i].length == U.thumb_length) return;
  corvid_thumbnail_item_t& t = list.items[list.count++];
  t.internal_format = U.thumb_format;
  t.width = U.thumb_width;
  t.height = U.thumb_height;
  t.flip = 0xFFFF;
  t.length = U.thumb_length;
  t.misc = U.thumb_misc;
  t.offset = U.thumb_offset;
}

// The size, crop, level and loader corrections that follow identification,
// in the order each relies on the ones before it.
void Corvid::open_corrections() {
  // Later steps read what earlier ones write. The first crop must be settled before
  // open_aspect_crop derives the second from it, and both must exist before open_align_margins
  // moves them. The white level must be final before open_as_shot_marker derives the linear
  // maximum from it.
  open_implausible_crops();
  open_loader_fixes();
  open_maker_fixes();
  open_fuji_loader_fixes();
  open_aspect_crop();
  open_align_margins();
  open_dng_balance_check();
  open_dng_size_fixes();
  open_pentax_sony_leaf_fuji();
  open_bit_depth_fixes();
  open_as_shot_marker();
  open_pentax_wb_fix();
  open_panasonic_black();
  open_x3f_sizes();
  open_read_profile();
}

void Corvid::open_implausible_crops() {
  const corvid_identity_t& I = imgdata.identity;
  if (I.dng_version) return;
  // A crop that starts at the corner yet covers less than 80 percent of the raw width is
  // discarded. For a raw width of 6000 the limit is 4800, so a width of 4799 is dropped and 4800
  // is kept.
  corvid_raw_inset_crop_t& c0 = imgdata.sizes.raw_inset_crops[0];
  if (I.maker_index == 8 && c0.left == 0 && c0.top == 0 &&
      c0.width < imgdata.sizes.raw_width * 0.8)
    unset_crop(c0);
  if (I.maker_index == 18 && (!strcmp(I.normalized_model, "S3Pro") ||
                              !strcmp(I.normalized_model, "S5Pro") ||
                              !strcmp(I.normalized_model, "S2Pro")))
    unset_crop(c0);
  if (I.maker_index == 63 && !strcmp(I.normalized_model, "DSC-F828") &&
      !(imgdata.options.options & 0x10000)) {
    corvid_colordata_t& C = imgdata.color;
    // The multipliers become 0, 1, 0, 0 and both preset tables are emptied, so nothing of the
    // stored balance remains. Option bit 0x10000 keeps it.
    for (int c = 0; c < 4; c++) C.camera_multipliers[c] = c == 1 ? 1.f : 0.f;
    memset(C.wb_presets, 0, sizeof C.wb_presets);
    memset(C.wb_cct_presets, 0, sizeof C.wb_cct_presets);
  }
}

void Corvid::open_loader_fixes() {
  corvid_colordata_t& C = imgdata.color;
  if (loader_id() == corvid_loader_id::nikon) nikon_read_curve();
  if (loader_id() == corvid_loader_id::lossless_jpeg && imgdata.makernotes.canon.record_mode > 0 &&
      imgdata.identity.maker_index == 29 &&
      (starts_with_ci(imgdata.identity.model, "EOS D2000") ||
       starts_with_ci(imgdata.identity.model, "EOS D6000"))) {
    // These levels replace the stored ones instead of adjusting them, so the table is cleared
    // along with the common black: a leftover entry would still count as an offset.
    C.black = 0;
    C.maximum = 4501;
    memset(C.black_table, 0, sizeof C.black_table);
    memset(imgdata.sizes.masked_areas, 0, sizeof imgdata.sizes.masked_areas);
    imgdata.sizes.masked_areas[0][3] = 1;
    unpacker_data.load_flags |= 0x200;
  }
  if (loader_id() == corvid_loader_id::panasonic) open_panasonic_loader();
}

void Corvid::open_panasonic_loader() {
  corvid_colordata_t& C = imgdata.color;
  unpacker_data_t& U = unpacker_data;
  const corvid_image_sizes_t& S = imgdata.sizes;
  const unsigned encoding = U.pana_encoding;
  // Other encodings keep their loader and get their blacks later, in open_panasonic_black.
  if (encoding < 6 || encoding > 8) return;
  const unsigned* pb = internal_data.pana_black;
  C.black_table[0] = pb[0];
  C.black_table[1] = pb[1];
  C.black_table[2] = pb[2];
  // Three blacks are stored for four channels, so the second green takes the value of the first.
  C.black_table[3] = pb[1];
  // Zero dimensions mean that no black pattern follows in the table.
  C.black_table[4] = C.black_table[5] = 0;
  C.black = 0;
  C.maximum = std::max({C.linear_maximum[0], C.linear_maximum[1], C.linear_maximum[2]});
  const long long rw = S.raw_width, rh = S.raw_height;
  // The data must consist of 16-byte blocks that each hold divisor pixels, with whole blocks in
  // every row. With a divisor of 10, a width of 6000 gives 600 blocks or 9600 bytes a row, so 4000
  // rows need exactly 38400000 bytes. A width of 6005 fails on the remainder.
  auto fits = [rw, rh](long long divisor, long long size) {
    return rw % divisor == 0 && rh * (rw / divisor) * 16 == size;
  };
  if (encoding == 8) {
    if (U.pana8_tags_read)
      load_raw = &Corvid::panasonicC8_load_raw;
    else
      imgdata.identity.raw_count = 0;
  } else if (encoding == 7) {
    // Nine 14-bit samples take 126 of the 128 bits in a block, so that depth gets 9 pixels a block
    // and the others get 10.
    if (fits(U.pana_bits == 14 ? 9 : 10, U.data_size))
      load_raw = &Corvid::panasonicC7_load_raw;
    else
      imgdata.identity.raw_count = 0;
  } else {
    // Without a stored size, the data is taken to run from its offset to the end of the stream.
    const long long size =
        U.data_size ? U.data_size : internal_data.input->size() - U.data_offset;
    if (fits(11, size) || fits(14, size))
      load_raw = &Corvid::panasonicC6_load_raw;
    else
      imgdata.identity.raw_count = 0;
  }
}

void Corvid::open_maker_fixes() {
  const corvid_identity_t& I = imgdata.identity;
  corvid_colordata_t& C = imgdata.color;
  corvid_image_sizes_t& S = imgdata.sizes;
  if (I.maker_index == 8) open_canon_fixes();
  // A linear maximum above the white level, but at most four times as high, is taken to be on a
  // scale four times larger. With a white level of 4095, 15000 becomes 3750. Beyond four times,
  // the shift would not bring it under the white level, so it is left alone. The first channel
  // decides for all four.
  if (I.maker_index == 63 && C.maximum && C.linear_maximum[0] > C.maximum &&
      C.linear_maximum[0] <= 4ULL * C.maximum)
    for (int c = 0; c < 4; c++) C.linear_maximum[c] >>= 2;
  if (I.maker_index == 43 && (starts_with_ci(I.model, "Z") || eq_ci(I.model, "D6"))) {
    const long long rw = S.raw_width, rh = S.raw_height;
    const long long ds = unpacker_data.data_size;
    // A row of 14-bit samples takes 7/4 bytes a pixel, rounded up to a multiple of 16. A width of
    // 8288 needs 14504 bytes, stored as 14512. An unknown data size of zero matches neither
    // layout.
    if (ds && ((((7 * rw) >> 2) + 15) / 16) * rh * 16 == ds) {
      load_raw = &Corvid::nikon_14bit_load_raw;
    } else if (ds && rh * ((((21 * rw) >> 2) + 15) / 16) * 16 == ds) {
      load_raw = &Corvid::nikon_14bit_load_raw;
      imgdata.identity.filters = 0;
    }
  }
}

void Corvid::open_canon_fixes() {
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_colordata_t& C = imgdata.color;
  const corvid_sensor_area_t& crop = canon.sensor_areas[0];
  corvid_raw_inset_crop_t& c0 = S.raw_inset_crops[0];
  // The right and bottom edges belong to the area, hence the + 1 in the sizes below: 100 to 6099
  // is 6000 columns.
  const bool crop_valid = crop.l >= 0 && crop.t >= 0 && crop.r >= crop.l && crop.b >= crop.t;
  if ((unsigned short)crop.l != kUnset && crop_valid) {
    // With a stored aspect the first crop keeps its size and is moved by the origin of the sensor
    // area. Without one, the sensor area itself becomes the crop.
    if (S.raw_aspect) {
      c0.left = (unsigned short)(c0.left + crop.l);
      c0.top = (unsigned short)(c0.top + crop.t);
    } else {
      c0.left = (unsigned short)crop.l;
      c0.top = (unsigned short)crop.t;
      c0.width = (unsigned short)(crop.r - crop.l + 1);
      c0.height = (unsigned short)(crop.b - crop.t + 1);
    }
  }
  const bool sraw = loader_id() == corvid_loader_id::canon_sraw;
  if (!imgdata.identity.dng_version && !sraw) {
    const unsigned bits = C.raw_bits;
    // A specular white that does not fit the sample depth shows that the maker's levels are on a
    // 14-bit scale. At 12 bits, 15000 exceeds 4095, so the levels shift right by 2 and it becomes
    // 3750. The limit of 13 bits keeps the shift at 1 or more.
    if (bits <= 13 && canon.specular_white_level > (int)((1u << bits) - 1)) {
      const int s = 14 - (int)bits;
      for (int c = 0; c < 4; c++) {
        C.linear_maximum[c] >>= s;
        canon.channel_black_level[c] >>= s;
      }
      canon.average_black_level >>= s;
      canon.specular_white_level >>= s;
      canon.normal_white_level >>= s;
    }
  }
  // The test for a zero width also protects the division below.
  if (!sraw || !S.raw_width) return;
  const float ratio = (float)S.raw_height / (float)S.raw_width;
  // A 3:2 frame has a ratio of about 0.667. Outside 0.57 to 0.75 the stored size is not taken as
  // the shape of the picture, and the sensor size replaces it.
  if ((ratio > 0.75f || ratio < 0.57f) && canon.sensor_width >= 2 && canon.sensor_height >= 2) {
    // The area must lie inside the sensor, or margin plus visible size would reach past the new
    // raw size.
    if (!crop_valid || crop.r >= canon.sensor_width || crop.b >= canon.sensor_height) return;
    S.raw_width = (unsigned short)canon.sensor_width;
    S.left_margin = (unsigned short)crop.l;
    S.width = S.image_width = (unsigned short)(crop.r - crop.l + 1);
    S.raw_height = (unsigned short)canon.sensor_height;
    S.top_margin = (unsigned short)crop.t;
    S.height = S.image_height = (unsigned short)(crop.b - crop.t + 1);
    unpacker_data.load_flags |= 0x100;
    S.raw_pitch = S.raw_width * 8u;
  } else if (S.raw_width == 4032 && S.raw_height == 3402 &&
             eq_ci(imgdata.identity.model, "EOS 80D")) {
    S.raw_height = 3024;
    S.raw_width = 4536;
    S.height = S.image_height = 3016;
    S.width = S.image_width = 4508;
    S.top_margin = 8;
    S.left_margin = 28;
    unpacker_data.load_flags |= 0x100;
    // This is 8 bytes for each of the 4536 pixels, as in the branch above.
    S.raw_pitch = 36288;
  }
}

// Fujifilm: picks the loader from the size of the raw data (plain, 14-bit
// packed or compressed); an 8-bit three-sample lossy DNG loses its black.
void Corvid::open_fuji_loader_fixes() {
  const corvid_identity_t& I = imgdata.identity;
  unpacker_data_t& U = unpacker_data;
  const long long area = (long long)imgdata.sizes.raw_width * imgdata.sizes.raw_height;
  if (!I.dng_version && I.maker_index == 18 && loader_id() == corvid_loader_id::unpacked) {
    // For 24000000 pixels, 48000000 bytes means plain 16-bit samples and 42000000 means packed
    // 14-bit ones. Any other size is handed to the parser of the compressed header.
    if (area * 2 == U.data_size) {
      if (!strcmp(I.normalized_model, "X-H2S") &&
          internal_data.input->size() < U.data_offset + U.data_size)
        parse_fuji_compressed_header();
    } else if (area * 7 / 4 == U.data_size) {
      load_raw = &Corvid::fuji_14bit_load_raw;
    } else {
      parse_fuji_compressed_header();
    }
  }
  if (I.dng_version && U.compression == 34892 && U.sample_bits == 8 && U.raw_samples == 3 &&
      loader_id() == corvid_loader_id::lossy_dng) {
    memset(imgdata.color.black_table, 0, sizeof imgdata.color.black_table);
    imgdata.color.black = 0;
  }
}

// A second crop with the aspect stored with the image.
void Corvid::open_aspect_crop() {
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_raw_inset_crop_t& c0 = S.raw_inset_crops[0];
  corvid_raw_inset_crop_t& c1 = S.raw_inset_crops[1];
  // The aspect is stored in thousandths, so 1500 stands for 3:2.
  if (S.raw_aspect < 99 || S.raw_aspect > 10000) return;
  if (c0.left == kUnset || c0.top == kUnset || !c0.width || !c0.height ||
      c0.left + c0.width > S.raw_width || c0.top + c0.height > S.raw_height)
    return;
  // A second crop that already has an origin is kept.
  if (c1.left != kUnset || c1.top != kUnset) return;
  const double a = S.raw_aspect / 1000.0;
  const double r = (double)c0.width / c0.height;
  // Within 2 percent the first crop already has this shape, and a second would add nothing.
  if (r / a >= 0.98 && r / a <= 1.02) return;
  // The crop is centred and cut along one side, so it stays inside the first. From 6000 by 4000,
  // an aspect of 1000 gives a width of 4000 and moves left by 1000. An aspect of 1778 gives a
  // height of 3374 and moves top by 313.
  if (a <= r) {
    const int w = (int)(a * c0.height);
    c1 = {(unsigned short)(c0.left + (c0.width - w) / 2), c0.top, (unsigned short)w, c0.height};
  } else {
    const int h = (int)(c0.width / a);
    c1 = {c0.left, (unsigned short)(c0.top + (c0.height - h) / 2), c0.width, (unsigned short)h};
  }
}

// Margins and crops on the period of the colour-filter pattern.
void Corvid::open_align_margins() {
  corvid_image_sizes_t& S = imgdata.sizes;
  corvid_identity_t& I = imgdata.identity;
  unsigned step = 0;
  if (I.maker_index == 18 && I.filters == 9) {
    step = 6;
    bool changed = false;
    auto raise = [&changed](unsigned short& margin, unsigned short& size) {
      // The margin rises to the next multiple of 6 and the size shrinks by the same amount, so the
      // far edge stays in place. A margin of 13 gives 5 and ends at 18.
      const unsigned short d = (unsigned short)((6 - margin % 6) % 6);
      if (!d) return;
      margin = (unsigned short)(margin + d);
      size = size > d ? (unsigned short)(size - d) : 0;
      changed = true;
    };
    raise(S.top_margin, S.height);
    raise(S.left_margin, S.width);
    // With both margins on multiples of 6, the visible area starts at the same point of the
    // pattern as the raw frame, so the absolute pattern applies to it directly.
    if (changed) memcpy(I.xtrans, I.xtrans_absolute, sizeof I.xtrans);
  } else if (!internal_output_params.fuji_width && I.filters >= 1000) {
    step = 2;
    const unsigned top = S.top_margin & 1, left = S.left_margin & 1;
    if (top) {
      S.top_margin++;
      if (S.height) S.height--;
    }
    if (left) {
      S.left_margin++;
      if (S.width) S.width--;
    }
    if (top || left) {
      const unsigned old = I.filters;
      unsigned rebuilt = 0;
      for (unsigned i = 0; i < 16; i++) {
        // Entry i of the pattern covers row i >> 1 and column i & 1. Moving the visible origin
        // means reading the old pattern one row or column further on: with top 1 and left 0, entry
        // 0 comes from bits 4 and 5 of the old value. The mask of 14 wraps the row after 8.
        const unsigned row = (i >> 1) + top, col = (i & 1) + left;
        const unsigned colour = (old >> ((((row << 1) & 14) | (col & 1)) << 1)) & 3;
        rebuilt |= colour << (2 * i);
      }
      I.filters = rebuilt;
    }
  }
  // Without a known period there is nothing to align the crops to.
  if (!step) return;
  auto align = [step](unsigned short& origin, unsigned short& size) {
    if (origin == 0 || origin == kUnset || size == 0 || size == kUnset || size <= step) return;
    // The far edge stays in place here too: with a step of 6, an origin of 20 and a size of 100
    // become 24 and 96.
    const unsigned d = (step - origin % step) % step;
    if (!d || d >= size) return;
    origin = (unsigned short)(origin + d);
    size = (unsigned short)(size - d);
  };
  for (corvid_raw_inset_crop_t& c : S.raw_inset_crops) {
    align(c.left, c.width);
    align(c.top, c.height);
  }
}

// Balances DNG channels whose white-to-black ranges differ.
void Corvid::open_dng_balance_check() {
  const corvid_identity_t& I = imgdata.identity;
  corvid_colordata_t& C = imgdata.color;
  if (!imgdata.options.dng_sdk_flags || (imgdata.options.options & (0x1000 | 0x2000 | 0x8000)) ||
      !I.dng_version || I.filters || I.colors < 2 || I.colors > 4)
    return;
  float range[4];
  float lo = 0, hi = 0;
  for (int c = 0; c < I.colors; c++) {
    // The difference is taken in float, so a black above the white gives a negative range, which
    // the check below rejects, instead of a wrapped large one.
    range[c] = (float)C.dng_levels.white[c] -
               ((float)C.dng_levels.black + (float)C.dng_levels.black_pattern[c]);
    if (c == 0 || range[c] < lo) lo = range[c];
    if (c == 0 || range[c] > hi) hi = range[c];
  }
  // Ranges of 1 or less, or a spread of 20 times or more, leave the balance untouched. This also
  // keeps the divisors below above zero.
  if (!(lo > 1.0f && hi < 20 * lo)) return;
  for (int c = 0; c < I.colors; c++) {
    // The widest channel gets 1 and narrower ones are raised to match it. With ranges of 1000 and
    // 800 the second factor is 0.8, so a multiplier of 2.0 becomes 2.5.
    const float f = range[c] / hi;
    C.camera_multipliers[c] /= f;
    C.pre_multipliers[c] /= f;
  }
  C.maximum = (unsigned)(hi + C.black_table[0]);
}

// DNG files whose stored size includes columns or rows the camera never
// shows (LX100, Leica SL2 and SL3): cuts them off.
void Corvid::open_dng_size_fixes() {
  const corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  if (!I.dng_version) return;
  // The size stops at zero because an unsigned short would wrap to a huge one.
  auto shrink = [](unsigned short& v, unsigned short by) { v = v > by ? v - by : 0; };
  if (I.maker_index == 47 && !strcmp(I.normalized_model, "DMC-LX100")) S.width = 4288;
  if (I.maker_index != 32) return;
  if (!strcmp(I.normalized_model, "SL2")) {
    shrink(S.height, 16);
  } else if (!strcmp(I.normalized_model, "SL3")) {
    if (S.raw_width == 5312) shrink(S.width, 18);
    if (S.raw_width == 7424) shrink(S.width, 14);
    if (S.raw_width == 9536) shrink(S.width, 12);
  }
}

// Pentax four-shot files, Sony widths and crops, Leaf and Fujifilm sizes.
void Corvid::open_pentax_sony_leaf_fuji() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  if (I.maker_index == 49 && I.raw_count == 4 && (imgdata.options.options & 1)) {
    // The four frames are presented as a single one with four colours at each pixel, hence no
    // filter pattern.
    I.raw_count = 1;
    I.colors = 4;
    I.filters = 0;
    // Two pixels go from each edge: the margin grows by 2 and the size loses 4. An even margin
    // stays even, so the alignment made earlier holds.
    S.top_margin += 2;
    S.left_margin += 2;
    S.width = S.width > 4 ? S.width - 4 : 0;
    S.height = S.height > 4 ? S.height - 4 : 0;
    internal_output_params.mix_green = 1;
    // The current loader must be saved before it is replaced. In the other order shot_loader would
    // hold pentax_4shot_load_raw itself.
    shot_loader = load_raw;
    load_raw = &Corvid::pentax_4shot_load_raw;
  }
  const unsigned rw = S.raw_width;
  if (I.maker_index == 63 && !I.dng_version) {
    if (loader_id() == corvid_loader_id::sony_arq && rw > 64) S.width = rw - (rw <= 12000 ? 32 : 64);
    const char* m = I.model;
    const bool cut =
        ((starts_with_ci(m, "ILCE-7RM") || eq_ci(m, "ILCA-99M2")) && (rw == 5216 || rw == 6304)) ||
        (eq_ci(m, "ILCE-7R") && rw >= 4580 && rw <= 5019) || (eq_ci(m, "ILCE-7") && rw == 3968) ||
        ((starts_with_ci(m, "ILCE-7M") || eq_ci(m, "ILCE-9") ||
          imgdata.lens.makernotes.cam_id == 294) &&
         rw >= 3751 && rw <= 4119) ||
        (starts_with_ci(m, "ILCE-7S") && rw == 2816);
    // The widths accepted above start at 2816, so the subtraction cannot wrap. It also overrides a
    // width set for the sony_arq loader.
    if (cut) S.width = rw - 32;
  } else if (I.maker_index == 63) {
    if (rw == 3984) S.width = 3925;
    if (rw == 4288) S.width = 4256;
    if (rw == 4928 && S.height < 3280) S.width = 4920;
    if (rw == 5504) S.width = S.height > 3664 ? 5496 : 5472;
  }
  if (I.dng_version) return;
  if (I.maker_index == 31 && !strcmp(I.model, "Credo 50")) {
    const float pre[4] = {2.51004f, 1.0f, 1.3044612f, 1.0f};
    memcpy(imgdata.color.pre_multipliers, pre, sizeof pre);
  }
  if (I.maker_index == 18 && (starts_with(I.model, "S20Pro") || starts_with(I.model, "F700"))) {
    // The width is halved after open_fuji_loader_fixes, which compares the data size with the full
    // raw width.
    S.raw_width /= 2;
    load_raw = &Corvid::unpacked_load_raw_fuji_f700s20;
  }
}

// Bit depth and white level by loader: Nikon and Sony packed 12-bit data,
// the Nikon YUV loader and its tone curve.
void Corvid::open_bit_depth_fixes() {
  corvid_identity_t& I = imgdata.identity;
  corvid_colordata_t& C = imgdata.color;
  const corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  if (loader_id() == corvid_loader_id::packed) {
    // Twice the data size equal to three times the pixels means exactly 12 bits a sample without
    // row padding. Flags that are already set are not overwritten.
    if (I.maker_index == 43 && !U.load_flags &&
        (starts_with_ci(I.model, "D810") || eq_ci(I.model, "D4S")) &&
        U.data_size * 2 == 3LL * S.raw_width * S.raw_height)
      U.load_flags = 80;
    if (I.maker_index == 63) {
      if (C.maximum > 0xFFF) C.maximum = 0xFFF;
      // A black above 256 is treated as belonging to the 14-bit scale, so 512 becomes 128 to fit
      // the 12-bit white level.
      if (C.black > 256 || C.black_table[0] > 256) shift_blacks(C);
    }
  }
  if (loader_id() == corvid_loader_id::nikon_yuv) {
    load_raw = &Corvid::nikon_load_sraw;
    I.filters = 0;
    memset(C.black_table, 0, sizeof C.black_table);
    C.black = 0;
    U.raw_samples = 3;
    I.colors = 3;
    for (int i = 0; i < 3072; i++) {
      const double x = i / 3072.0;
      const double p = 0.0579342238397656 * x - 3.28163551282665 * x * x +
                       8.43136004842678 * x * x * x - 10.3533181861023 * x * x * x * x;
      // Just above zero the polynomial is slightly positive, which makes 1 - exp(p) negative. The
      // clamp keeps such a value from being converted to an unsigned type.
      C.curve[i] = (unsigned short)(16383 * std::max(0.0, 1 - exp(p)));
    }
    // This closes the curve at x = 1, where the formula gives the same value.
    C.curve[3072] = 16287;
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 4; j++) C.rgb_from_camera[i][j] = i == j ? 1.f : 0.f;
  }
  using L = corvid_loader_id;
  // The loader is looked up again because the block above may have replaced it.
  const L loader = loader_id();
  if (I.maker_index == 43 &&
      (loader == L::nikon_padded_packed || loader == L::nikon || loader == L::packed) &&
      !starts_with(I.model, "COOLPIX") && U.sample_bits == 12) {
    // White and blacks move to the 12-bit scale together, as changing one alone would shift the
    // usable range.
    C.maximum = 0xFFF;
    shift_blacks(C);
  }
}

// Marks which as-shot balance the camera has already applied to the data,
// and the Nikon linear maximum.
void Corvid::open_as_shot_marker() {
  const unsigned maker = imgdata.identity.maker_index;
  corvid_colordata_t& C = imgdata.color;
  const corvid_makernote_data_t& M = imgdata.makernotes;
  const bool sraw = loader_id() == corvid_loader_id::nikon_sraw;
  int mark = 0;
  // The first match wins, so the nikon_sraw loader takes precedence over the maker tests.
  if (sraw)
    mark = 9;
  else if (maker == 43 && M.nikon.nme == 1)
    mark = 5;
  else if (maker == 8 && M.canon.multishot[0] >= 8 && M.canon.multishot[1])
    mark = 3;
  else if (maker == 49 && (M.pentax.cs_byte10 & 1))
    mark = 17;
  else if (maker == 63 && loader_id() == corvid_loader_id::sony_ycbcr)
    mark = 33;
  C.as_shot_wb_applied = mark;
  // A linear maximum found in the file is kept. Otherwise it is derived from the white level, so
  // 16383 gives 15311.
  if (maker == 43 && !sraw && !C.linear_maximum[0] && C.maximum > 1024) {
    const unsigned v = (unsigned)(int)((float)C.maximum / 1.07f);
    for (int c = 0; c < 4; c++) C.linear_maximum[c] = v;
  }
}

// Pentax camera 77012: scales its stored white-balance presets.
void Corvid::open_pentax_wb_fix() {
  if (imgdata.identity.maker_index != 49 || imgdata.lens.makernotes.cam_id != 77012) return;
  corvid_colordata_t& C = imgdata.color;
  for (int i = 0; i < 25; i++) {
    // A preset without a green value is treated as empty.
    if (!C.wb_presets[i][1]) continue;
    C.wb_presets[i][0] = (int)(C.wb_presets[i][0] * 1.0503f);
    C.wb_presets[i][2] = (int)(C.wb_presets[i][2] * 2.2867f);
  }
  for (auto& row : C.wb_cct_presets) {
    if (!(row[0] > 0)) continue;
    // Column 0 is the key of the row, so the channels scaled as 0 and 2 above are in columns 1 and
    // 3 here.
    row[1] *= 1.0503f;
    row[3] *= 2.2867f;
  }
  // The copy comes after the loop so that it takes the scaled values of preset 1.
  for (int c = 0; c < 4; c++) C.pre_multipliers[c] = (float)C.wb_presets[1][c];
}

// Panasonic: per-channel blacks split into a common black and a table.
void Corvid::open_panasonic_black() {
  if (imgdata.identity.maker_index != 47 || loader_id() != corvid_loader_id::panasonic) return;
  unsigned* pb = internal_data.pana_black;
  // All three blacks must be present, since a missing one would pull the common minimum to zero.
  if (!pb[0] || !pb[1] || !pb[2]) return;
  const unsigned encoding = unpacker_data.pana_encoding;
  if (encoding == 5) internal_output_params.zero_is_bad = 0;
  // The offset is added to the stored blacks themselves, so a second run on the same file would
  // add it again.
  if (encoding == 4)
    for (int c = 0; c < 3; c++) pb[c] += 15;
  corvid_colordata_t& C = imgdata.color;
  // Taking the smallest as the common part keeps the unsigned differences from wrapping. Blacks of
  // 143, 145 and 144 give a common 143 and a table of 0, 2, 1, 2.
  C.black = std::min({pb[0], pb[1], pb[2]});
  for (int c = 0; c < 3; c++) C.black_table[c] = pb[c] - C.black;
  C.black_table[3] = pb[1] - C.black;
}

// Sigma X3F: margins, visible size and white level from the size table.
void Corvid::open_x3f_sizes() {
  if (loader_id() != corvid_loader_id::x3f) return;
  corvid_image_sizes_t& S = imgdata.sizes;
  for (size_t i = 0; i < kFoveonSizesCount; i++) {
    const foveon_size_row_t& r = kFoveonSizes[i];
    // The raw size has to match as well as the names, and the first matching row ends the search.
    // Without a match, the sizes from identification stand.
    if (!eq_ci(imgdata.identity.make, r.make) || !eq_ci(imgdata.identity.model, r.model) ||
        S.raw_width != r.raw_width || S.raw_height != r.raw_height)
      continue;
    S.left_margin = r.left_margin;
    S.top_margin = r.top_margin;
    S.width = S.image_width = r.width;
    S.height = S.image_height = r.height;
    imgdata.color.maximum = r.white;
    return;
  }
}

// The embedded colour profile, cut to the data left in the stream.
void Corvid::open_read_profile() {
  corvid_colordata_t& C = imgdata.color;
  if (C.profile_length) {
    corvid_drop(*this, C.profile);
    Corvid_abstract_datastream* in = internal_data.input;
    // The result is negative when the profile offset lies past the end of the stream, and the
    // check on n then drops the profile.
    const long long left = in->size() - internal_data.profile_offset;
    // A declared length of 5000 with 3000 bytes left reads 3000, and the stored length is cut to
    // match.
    const long long n = std::min<long long>(C.profile_length, left);
    if (n >= 1 && n < 268435456) {
      corvid_block<char> p(*this, (size_t)n);
      in->seek(internal_data.profile_offset, SEEK_SET);
      in->read(p.get(), 1, (size_t)n);
      C.profile = p.release();
      C.profile_length = (unsigned)n;
    } else {
      C.profile_length = 0;  // nothing was read
    }
  }
  // The flag is set whether or not there is a profile, and after the other corrections have run.
  imgdata.progress_flags |= CORVID_PROGRESS_IDENTIFY;
}
