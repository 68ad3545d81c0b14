// Fine-tuning of the smaller makers: Konica, Minolta, Sinar, ST Micro,
// Hasselblad, Leaf, Kodak, Apple and machine-vision cameras.
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tiff_values.h"
#include "rawlib/decoders/lossless_jpeg.h"

using corvid_tiff::starts_with;

namespace {

// Cuts the text to cap - 1 characters and terminates it, so callers pass the size of the
// destination array itself.
void set_text(char* dest, size_t cap, const char* src) { snprintf(dest, cap, "%s", src); }

// One frame size: set outright, reduced by a count, or the raw size less a count.
struct hassy_dim_t {
  // SET ignores both inputs, LESS works from the visible size at the moment of the call and
  // RAW_LESS from the raw size. With a value of 108, a visible size of 8800 and a raw size of 8842
  // they give 108, 8692 and 8734.
  enum kind_t : unsigned char { SET, LESS, RAW_LESS } kind;
  unsigned short value;
  unsigned short apply(unsigned short now, unsigned short raw) const {
    switch (kind) {
      case SET: return value;
      case LESS: return (unsigned short)(now - value);
      case RAW_LESS: return (unsigned short)(raw - value);
    }
    return now;
  }
};

// Hasselblad frame trims by sensor code (and crop variant where it matters).
// Most apply only to files holding the uncropped sensor area.
struct hassy_trim_t {
  int sensor_code;
  int crop_variant;  // -1: any
  bool uncropped_only;
  unsigned short top, left;
  hassy_dim_t width, height;
  unsigned filters;   // 0: unchanged
  unsigned maximum;   // 0: unchanged
  int sample_bits;    // 0: unchanged
  int black;          // -1: unchanged
};

constexpr hassy_dim_t::kind_t kSet = hassy_dim_t::SET, kLess = hassy_dim_t::LESS,
                              kRawLess = hassy_dim_t::RAW_LESS;

// The first row that fits ends the search, so a code listed twice needs rows that exclude each
// other, as the two variants of code 15 do. In the rows for codes 17 and 20 the height is the raw
// height less the top margin, so the frame runs down to the last raw row.
const hassy_trim_t kHassyTrims[] = {
    {4, -1, false, 6, 3, {kLess, 10}, {kLess, 6}, 0x61616161, 0, 0, -1},
    {9, -1, true, 4, 7, {kSet, 7248}, {kSet, 5444}, 0x61616161, 0, 0, -1},
    {11, -1, true, 4, 41, {kLess, 82}, {kLess, 84}, 0x61616161, 0, 0, -1},
    {13, -1, true, 4, 41, {kLess, 82}, {kLess, 84}, 0x61616161, 0, 0, -1},
    {15, 2, true, 96, 48, {kLess, 106}, {kLess, 96}, 0, 0xFFFF, 16, -1},
    {15, 0, true, 100, 52, {kSet, 8272}, {kSet, 6200}, 0, 0, 0, 256},
    {17, -1, true, 108, 64, {kSet, 11608}, {kRawLess, 108}, 0, 0, 0, -1},
    {20, -1, true, 92, 124, {kSet, 11664}, {kRawLess, 92}, 0, 0, 0, -1},
};

// Sensor code 12: the frame and levels depend on the black level found.
const hassy_trim_t kHassy60LowBlack = {12, -1, true, 8, 40, {kSet, 8964}, {kSet, 6716}, 0, 33025, 0, -1};
// Black is a fixed 512 here, while the low-black row holds -1 so that the level already found
// survives for finetune_hasselblad_frame to raise.
const hassy_trim_t kHassy60HighBlack = {12, -1, true, 12, 44, {kSet, 8956}, {kSet, 6708}, 0, 0, 0, 512};

// Margins and sizes are overwritten in every case, the other fields only where the row has a
// value. LESS reads the current size, so applying a row twice trims twice: a width of 5000 with
// {kLess, 10} becomes 4990, then 4980.
void apply_hassy_trim(Corvid& c, const hassy_trim_t& t) {
  corvid_image_sizes_t& S = c.imgdata.sizes;
  S.top_margin = t.top;
  S.left_margin = t.left;
  S.width = t.width.apply(S.width, S.raw_width);
  S.height = t.height.apply(S.height, S.raw_height);
  if (t.filters) c.imgdata.identity.filters = t.filters;
  if (t.maximum) c.imgdata.color.maximum = t.maximum;
  if (t.sample_bits) c.unpacker_data.sample_bits = t.sample_bits;
  if (t.black >= 0) c.imgdata.color.black = (unsigned)t.black;
}

void finetune_hasselblad_frame(Corvid& c) {
  corvid_identity_t& I = c.imgdata.identity;
  corvid_colordata_t& C = c.imgdata.color;
  const corvid_hasselblad_makernotes_t& H = c.imgdata.makernotes.hasselblad;
  // Writing the bare name back cuts off whatever follows V96C in the model text.
  if (H.sensor_code == 4 && starts_with(I.model, "V96C")) {
    set_text(I.model, sizeof I.model, "V96C");
    set_text(I.normalized_model, sizeof I.normalized_model, "V96C");
  }
  // Code 12 has no row in kHassyTrims. Its frame is chosen here from the black level, and the
  // branch returns whether or not a trim was applied.
  if (H.sensor_code == 12) {
    if (!H.uncropped) return;
    if (C.black < 501) {
      apply_hassy_trim(c, kHassy60LowBlack);
      c.unpacker_data.load_flags = 256;
      // The low-black row leaves black alone, so this adds to the level found: 200 ends as 456.
      C.black += 256;
    } else {
      apply_hassy_trim(c, kHassy60HighBlack);
      memset(C.black_table, 0, sizeof C.black_table);
    }
    return;
  }
  for (const hassy_trim_t& t : kHassyTrims) {
    if (t.sensor_code != H.sensor_code) continue;
    if (t.crop_variant >= 0 && t.crop_variant != H.sensor_sub_code) continue;
    if (t.uncropped_only && !H.uncropped) continue;
    apply_hassy_trim(c, t);
    return;
  }
}

}  // namespace

// Makers the size and model fixes reach without their own rule set in
// fine_tune.cpp.
void Corvid::finetune_other_makers(long long fsize) {
  // Konica, Minolta and the STV680 return early; the rest share one chain. The model names N95 and
  // 640x480 are tested ahead of the Sinar and Hasselblad indexes, so a matching name wins over the
  // maker.
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  if (I.maker_index == 30) {  // Konica
    if (!strcmp(I.model, "KD-400Z")) {
      S.width = 2312;
      S.raw_width = 2336;
      S.height = 1711;
    } else if (!strcmp(I.model, "KD-510Z")) {
      S.width = 2607;
      S.raw_width = 2624;
      S.height = 1956;
      U.data_offset += 14;
      I.filters = 0x61616161;
    } else {
      // Other Konica models must leave here, before the loader, white level and byte order shared
      // by the two known ones are set.
      return;
    }
    load_raw = &Corvid::unpacked_load_raw;
    imgdata.color.maximum = 991;
    U.byte_order = 0x4D4D;
    return;
  }
  if (I.maker_index == 40) return finetune_minolta(fsize);
  if (I.maker_index == 64 && !strcmp(I.model, "STV680 VGA")) {
    imgdata.color.black = 16;
    return;
  }
  if (!strcmp(I.model, "N95")) {
    S.top_margin = 2;
    // The two rows skipped at the top also come off the height, which keeps the frame inside the
    // raw rows.
    S.height = (unsigned short)(S.raw_height - 2);
  } else if (!strcmp(I.model, "640x480")) {
    gamma_curve(0.45, 4.5, 1, 255);
  } else if (I.maker_index == 61) {  // Sinar
    if (!load_raw) load_raw = &Corvid::unpacked_load_raw;
    // Filters of 0 mean no colour mosaic. A file with several frames gets that unless one shot was
    // asked for, which is still a mosaic.
    if (I.raw_count > 1 && !imgdata.options.shot_select) I.filters = 0;
    imgdata.color.maximum = 0x3FFF;
  } else if (I.maker_index == 24) {  // Hasselblad
    // Only the generic lossless JPEG loader is swapped; a loader of another kind stays in place.
    if (loader_id() == corvid_loader_id::lossless_jpeg) load_raw = &Corvid::hasselblad_load_raw;
    finetune_hasselblad_frame(*this);
    if (U.raw_samples > 1) {
      // The frame count is one more than the samples per pixel, so 4 samples give 5 frames.
      I.raw_count = (unsigned)U.raw_samples + 1;
      if (!imgdata.options.shot_select && !imgdata.output.half_size) I.filters = 0;
    }
  }
}

// Later steps override earlier ones: storage method first, then a default loader, then the mosaic
// and bit depth from the maker notes, and last the DiMAGE G block, which replaces loader, mosaic
// and white level again.
void Corvid::finetune_minolta(long long fsize) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  const corvid_makernote_data_t& M = imgdata.makernotes;
  if (fsize == 5869568) U.load_flags = 30;
  if (M.minolta_storage_method == 82) load_raw = &Corvid::unpacked_load_raw;
  if (M.minolta_storage_method == 89) load_raw = &Corvid::packed_load_raw;
  // The 4095 white level goes with the default loader, so a file whose loader was already chosen
  // keeps its own maximum.
  if (!load_raw) {
    imgdata.color.maximum = 4095;
    load_raw = &Corvid::unpacked_load_raw;
  }
  if (M.minolta_cfa == 4) I.filters = 0x49494949;
  if (M.minolta_cfa == 1) I.filters = 0x94949494;
  if (M.minolta_bit_depth) U.sample_bits = M.minolta_bit_depth;
  if (starts_with(I.model, "DiMAGE G")) {
    // The prefix is eight characters long, so index 8 is the first one after it: '6' in "DiMAGE
    // G600". If the name ends there, the character is the terminator and the sizes stay as they
    // are.
    switch (I.model[8]) {
      case '6': S.width = 2848; S.height = 2136; break;
      case '5': S.width = 2607; S.raw_width = 2624; S.height = 1956; break;
      case '4': S.width = 2304; S.height = 1716; break;
      default: break;
    }
    U.data_offset += 14;
    I.filters = 0x61616161;
    load_raw = &Corvid::unpacked_load_raw;
    imgdata.color.maximum = 991;
    U.byte_order = 0x4D4D;
  }
}

void Corvid::finetune_leaf() {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  imgdata.color.maximum = 0x3FFF;
  // ljpeg_start reads from the current position, so the stream must stand at the image data first.
  internal_data.input->seek(U.data_offset, SEEK_SET);
  struct jhead jh;
  if (ljpeg_start(&jh, 1) && jh.precision == 15) imgdata.color.maximum = 8191;
  if (U.raw_samples > 1) I.filters = 0;
  // Several samples per pixel, or tiles shorter than the raw height, both need the tile-aware
  // loader, and the raw width then becomes that of one tile.
  if (U.raw_samples > 1 || U.tile_length < S.raw_height) {
    load_raw = &Corvid::leaf_hdr_load_raw;
    S.raw_width = (unsigned short)U.tile_width;
  }
  auto name = [&](const char* m) {
    set_text(I.model, sizeof I.model, m);
    set_text(I.normalized_model, sizeof I.normalized_model, m);
  };
  // The OR equals 2048 when both sides are 2048. The tests in this chain look at the incoming
  // size, which the chosen branch then replaces.
  if ((S.width | S.height) == 2048) {
    if (U.raw_samples == 1) {
      name("CatchLight");
      I.filters = 1;
      set_text(I.color_desc, sizeof I.color_desc, "RBTG");
      S.width = 2016;
      S.height = 2032;
      S.left_margin = 18;
      S.top_margin = 8;
    } else {
      name("DCB2");
      S.width = 2022;
      S.height = 2028;
      S.left_margin = 16;
      S.top_margin = 10;
    }
  } else if (S.width + S.height == 5204) {
    // A name found earlier is kept, and the check on its first letter below still sees it.
    if (!I.model[0]) name("Cantare");
    if (S.width > S.height) {
      S.width = 3072;
      S.height = 2048;
      S.left_margin = 32;
      S.top_margin = 6;
      I.filters = 0x61616161;
    } else {
      S.width = 2048;
      S.height = 3072;
      S.left_margin = 6;
      S.top_margin = 32;
      I.filters = 0x16161616;
    }
    // Without a red multiplier, or with a model starting with V, the mosaic just set for the
    // orientation is dropped again.
    if (!imgdata.color.camera_multipliers[0] || I.model[0] == 'V')
      I.filters = 0;
    else
      I.raw_count = (unsigned)U.raw_samples;
  } else if (S.width == 3171) {
    name("Valeo 6");
    S.top_margin = S.left_margin = 24;
    // Twice the margin of 24 comes off, leaving equal borders on both sides: 3171 becomes 3123.
    S.width -= 48;
    S.height -= 48;
    I.filters = 0x16161616;
  } else if (S.width == 2116) {
    name("Valeo 6");
    S.top_margin = 30;
    S.left_margin = 55;
    S.height -= 60;
    S.width -= 110;
    I.filters = 0x49494949;
  }
}

void Corvid::finetune_quicktake(const char* head) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  // The sixth header byte is non-zero for the QuickTake 200; otherwise the name set from the
  // signature stays.
  if (head[5]) {
    set_text(I.model, sizeof I.model, "QuickTake 200");
    set_text(I.normalized_model, sizeof I.normalized_model, "QuickTake 200");
  }
  Corvid_abstract_datastream* in = internal_data.input;
  // Height is stored before width, at 544 and 546. Skipping four bytes brings the next read to
  // 552, and the value there decides the data offset.
  in->seek(544, SEEK_SET);
  S.height = get2();
  S.width = get2();
  in->seek(4, SEEK_CUR);
  U.data_offset = get2() == 30 ? 738 : 736;
  if (S.width < S.height) {
    std::swap(S.width, S.height);
    // The orientation word lies six bytes before the image data, so the offset has to be known by
    // now.
    in->seek(U.data_offset - 6, SEEK_SET);
    // The result is 6 when both low bits of the word are set, and 5 otherwise.
    S.flip = ~get2() & 3 ? 5 : 6;
  }
  I.filters = 0x61616161;
}

void Corvid::finetune_kodak(long long flen) {
  corvid_identity_t& I = imgdata.identity;
  corvid_image_sizes_t& S = imgdata.sizes;
  unpacker_data_t& U = unpacker_data;
  corvid_colordata_t& C = imgdata.color;
  const char* m = I.model;
  if (!strncasecmp(m, "EasyShare", 9)) {
    U.data_offset = U.data_offset < 0x15000 ? 0x15000 : 0x17000;
    load_raw = &Corvid::packed_load_raw;
    return;
  }
  if (!strcasecmp(m, "C603") || !strcasecmp(m, "C330") || !strcasecmp(m, "12MP")) {
    U.byte_order = 0x4949;
    if (I.filters && U.data_offset) {
      // The tone curve sits at one of two fixed places, told apart by where the image data starts;
      // without a mosaic or an offset a computed curve is used instead.
      internal_data.input->seek(U.data_offset < 4096 ? 168 : 5252, SEEK_SET);
      read_shorts(C.curve, 256);
    } else {
      gamma_curve(0, 3.875, 1, 255);
    }
    load_raw = I.filters ? &Corvid::eight_bit_load_raw
                         : strcasecmp(m, "C330") ? &Corvid::kodak_c603_load_raw
                                                 : &Corvid::kodak_c330_load_raw;
    // The flag is taken from the old bit depth, so it must be set before the depth is overwritten
    // with 8.
    U.load_flags = U.sample_bits > 16;
    U.sample_bits = 8;
    return;
  }
  if (starts_with(m, "NC2000") || starts_with(m, "EOSDCS") || starts_with(m, "DCS4")) {
    S.width -= 4;
    S.left_margin = 2;
  } else if (!strcmp(m, "DCS660M")) {
    C.black = 214;
  } else if (!strcmp(m, "EOS D2000C")) {
    I.filters = 0x61616161;
    if (!C.black) C.black = C.curve[200];
  }
  // All ones is the not-set value from identify_reset, so a mosaic that was found is kept.
  if (I.filters == 0xFFFFFFFFu) I.filters = 0x61616161;
  // The length test comes first because m + 4 would otherwise point past the end of a short name.
  if (strlen(m) >= 4 && !strcmp(m + 4, "20X"))
    set_text(I.color_desc, sizeof I.color_desc, "MYCY");
  // The DC25 also matches the DC2 prefix below, so it gets this offset and the shared frame as
  // well.
  if (!strcmp(m, "DC25")) U.data_offset = 15424;
  if (starts_with(m, "DC2")) {
    S.raw_height = (unsigned short)((S.height = 242) + 2);
    if (starts_with(m, "DC290")) imgdata.exposure.iso_speed = 100;
    if (starts_with(m, "DC280")) imgdata.exposure.iso_speed = 70;
    // The file length tells the two frame widths apart: at one byte per pixel, 244 raw rows of 256
    // take 62464 bytes, while rows of 512 take 124928 and exceed the limit.
    if (flen < 100000) {
      S.raw_width = 256;
      S.width = 249;
      S.pixel_aspect = 1.2958500669344042;
    } else {
      S.raw_width = 512;
      S.width = 501;
      S.pixel_aspect = 0.6384335885869012;
    }
    S.top_margin = S.left_margin = 1;
    I.colors = 4;
    I.filters = 0x8D8D8D8D;
    simple_coeff(1);
    C.pre_multipliers[1] = 1.179f;
    C.pre_multipliers[2] = 1.209f;
    C.pre_multipliers[3] = 1.036f;
    load_raw = &Corvid::eight_bit_load_raw;
  } else if (!strcmp(m, "DC40")) {
    S.width = 768;
    S.height = 512;
    U.data_offset = 1152;
    load_raw = &Corvid::kodak_radc_load_raw;
    U.sample_bits = 12;
    for (float& v : C.camera_multipliers) v = 1.f;
  } else if (!strcmp(m, "DC50")) {
    S.width = 768;
    S.height = 512;
    imgdata.exposure.iso_speed = 84;
    U.data_offset = 19712;
    load_raw = &Corvid::kodak_radc_load_raw;
    for (float& v : C.camera_multipliers) v = 1.f;
  } else if (!strcmp(m, "DC120")) {
    S.raw_width = S.width = 848;
    S.raw_height = S.height = 976;
    imgdata.exposure.iso_speed = 160;
    S.pixel_aspect = 1.5345911949685533;
    load_raw = U.compression == 7 ? &Corvid::kodak_jpeg_load_raw : &Corvid::kodak_dc120_load_raw;
  } else if (!strcmp(m, "DCS200")) {
    U.thumb_width = 192;
    U.thumb_height = 128;
    U.thumb_offset = 6144;
    U.thumb_misc = 360;
    U.thumb_format = 5;
    imgdata.exposure.iso_speed = 140;
    C.black = 17;
  }
}
