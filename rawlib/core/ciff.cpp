// CIFF container (CRW files and some PowerShot files): heaps of records
// whose table sits at the end of each heap, heaps nested in heaps.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/ciff_tags.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/canon_wb_tables.h"

namespace {

// 2^e, or 0 when the exponent is out of the plausible range.
float pow2_or_zero(double e) {
  // The test is negated so that a NaN exponent, for which every comparison is false, also gives 0.
  if (!(e >= -64.0 && e <= 64.0)) return 0.f;
  return (float)std::pow(2.0, e);
}

// The masks of the white-balance tables: part of Canon's format.
const unsigned short kMaskA = 0x0410, kMaskB = 0x45F3;

// Depth alone would not bound the work, since every heap of up to 127 records may open more heaps.
// The counter checked against this limit runs on across heaps until recycle() clears it.
const int kCiffCallLimit = 1024;

}  // namespace

// Walks one heap: the last four bytes give the table's position, counted from the heap's start,
// and the table is a 16-bit count followed by ten-byte records (type, length, offset). Nested
// heaps come back here through ciff_record_data with depth + 1. Example: a heap at 26 with length
// 1000 has its pointer at 1022; if that reads 900, the table starts at 926.
void Corvid::parse_ciff(long long offset, int length, int depth) {
  if (unpacker_data.nested_parse_count++ > kCiffCallLimit)
    corvid_fail(CORVID_EXC_CORRUPT_DATA, offset, "CIFF: more than %d nested directories", kCiffCallLimit);
  Corvid_abstract_datastream* in = internal_data.input;
  const long long fsize = in->size();
  in->seek(offset + length - 4, SEEK_SET);
  const long long table = offset + get4();
  in->seek(table, SEEK_SET);
  const unsigned count = get2();
  // An empty or implausible table is passed over silently, so the records already read from other
  // heaps stay valid; only the call limit above raises an error.
  if (!count || depth > 127 || count > 127 || offset + 10LL * count > fsize) return;

  // This state belongs to one heap and a nested heap starts afresh. The colour handlers therefore
  // depend on what earlier records of the same table have left in it, and the order of the records
  // matters.
  ciff_heap_state_t st = {-1, 0, false, false};
  for (unsigned i = 0; i < count; i++) {
    const unsigned type = get2();
    const unsigned len = get4();
    const long long data = offset + get4();
    // The handlers move the stream freely, so the position of the next record is kept here and
    // restored after each one.
    const long long next = in->tell();
    // Called even when the offset points outside the file: for a record that carries its value in
    // itself, these words are no offset at all.
    ciff_record_value(type, len, data);
    if (data < fsize && data >= 0) {
      in->seek(data, SEEK_SET);
      ciff_record_data(type, len, data, depth, st);
    }
    in->seek(next, SEEK_SET);
  }
}

// Records whose value is the length field itself (or that only locate
// their data).
void Corvid::ciff_record_value(unsigned type, unsigned len, long long data) {
  const unsigned w = len & 0xFFFF;
  corvid_exposure_info_t& E = imgdata.exposure;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  switch (type) {
    case ciff_tag::kJpgFromRaw:
      unpacker_data.thumb_offset = data;
      unpacker_data.thumb_length = len;
      break;
    case ciff_tag::kIso:
      E.iso_speed = (float)w;
      break;
    case ciff_tag::kFocalLength:
      // The high half is the focal length and the low half its unit; unit 2 means 1/32 steps.
      // Example: 0x06400002 gives 1600 and unit 2, so 1600 / 32 = 50.
      L.cur_focal = (float)(len >> 16);
      imgdata.makernotes.canon.focal_units = w;
      if (w == 2) {
        L.focal_units = 32;
        L.cur_focal /= 32.f;
      }
      E.focal_length = L.cur_focal;
      break;
    case ciff_tag::kCaptureTime2:
      E.timestamp = len;
      break;
    case ciff_tag::kFlashUsed:
      imgdata.color.flash_used = int_to_float((int)len);
      break;
    case ciff_tag::kMeasuredEv:
      imgdata.color.canon_ev = int_to_float((int)len);
      break;
    case ciff_tag::kFileNumber:
      E.shot_order = len;
      break;
    case ciff_tag::kModelId:
      imgdata.makernotes.unique_camera_id = len;
      setCanonBodyFeatures(len);
      break;
    case ciff_tag::kSerialNumber: {
      char* serial = imgdata.shooting.body_serial;
      // The model text comes from the make and model record, so that record has to be read first
      // for this branch to be taken. Example: 0x01230045 is written as "123-00069", the high half
      // in hex and the low half in decimal.
      if (!strcmp(imgdata.identity.model, "Canon EOS D30"))
        snprintf(serial, sizeof imgdata.shooting.body_serial, "%0x-%05d", len >> 16, w);
      else
        snprintf(serial, sizeof imgdata.shooting.body_serial, "%d", (int)len);
      break;
    }
    default:
      break;
  }
}

// Lists an embedded JPEG (the stream stands at its data) with the size its
// frame header gives. The large preview stays the main one; when a cut file
// loses it, the opening picks the largest listed preview that lies inside
// the file, which may be the small thumbnail.
void Corvid::ciff_list_preview(unsigned len, long long data) {
  corvid_thumbnail_list_t& list = imgdata.thumbnail_list;
  // The list has room for eight entries; a full list or a record of zero length is ignored.
  if (list.count < 0 || list.count >= 8 || !len) return;
  // Records may point at the same data, which is listed once.
  for (int i = 0; i < list.count; i++)
    if (list.items[i].offset == data) return;
  int info[5] = {};
  // Entry 1 is the height and entry 2 the width. Both must fit the 16-bit fields of the list;
  // otherwise the preview is still listed, with size 0 x 0.
  const bool sized =
      tiff_jpeg_strip_info(info) && info[1] > 0 && info[1] <= 65535 && info[2] > 0 && info[2] <= 65535;
  corvid_thumbnail_item_t& t = list.items[list.count++];
  t.internal_format = 4;  // JPEG
  t.length = len;
  t.flip = 0xFFFF;
  t.misc = 0;
  t.width = sized ? (unsigned short)info[2] : 0;
  t.height = sized ? (unsigned short)info[1] : 0;
  t.offset = data;
}

void Corvid::ciff_texts(unsigned type, unsigned len, long long data) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_identity_t& I = imgdata.identity;
  if (type == ciff_tag::kMakeModel) {
    memset(I.make, 0, sizeof I.make);
    in->read(I.make, 1, 64);
    I.make[63] = 0;
    // The model follows the make's terminating zero: "Canon" has 5 characters, so the model is
    // read at data + 6. A make without a zero in its first 63 bytes puts the model at data + 64.
    in->seek(data + (long long)strnlen(I.make, 63) + 1, SEEK_SET);
    memset(I.model, 0, sizeof I.model);
    in->read(I.model, 1, 64);
    I.model[63] = 0;
  } else if (type == ciff_tag::kFirmwareVersion) {
    char text[129] = {};
    // At most 128 of the 129 zeroed bytes are asked for, which leaves a terminator for the string
    // calls below.
    stread(text, len < 128 ? len : 128, in);
    char* t = text;
    // The prefix has to go because ciff_colour_0032 reads the stored text with atof, which gives 0
    // for a text that begins with letters.
    if (!strncasecmp(t, "Firmware Version", 16)) t += 16;
    while (*t == ' ') t++;
    size_t n = strlen(t);
    while (n && t[n - 1] == ' ') t[--n] = 0;
    char* fw = imgdata.makernotes.canon.firmware;
    snprintf(fw, sizeof imgdata.makernotes.canon.firmware, "%s", t);
  } else if (type == ciff_tag::kOwnerName) {
    char* artist = imgdata.exposure.artist;
    memset(artist, 0, sizeof imgdata.exposure.artist);
    in->read(artist, 1, 64);
    artist[63] = 0;
  }
}

// Records whose data lies at data (the stream stands there).
void Corvid::ciff_record_data(unsigned type, unsigned len, long long data, int depth,
                              ciff_heap_state_t& st) {
  Corvid_abstract_datastream* in = internal_data.input;
  const unsigned high = type >> 8;
  if (high == 0x28 || high == 0x30) parse_ciff(data, (int)len, depth + 1);
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_image_sizes_t& S = imgdata.sizes;
  switch (type) {
    case ciff_tag::kColorInfo:
      ciff_colour_0032(len, st);
      break;
    case ciff_tag::kMakeModel:
    case ciff_tag::kFirmwareVersion:
    case ciff_tag::kOwnerName:
      ciff_texts(type, len, data);
      break;
    case ciff_tag::kShotInfo:
      ciff_exposure_102a(st);
      break;
    case ciff_tag::kWhiteSample:
      ciff_white_102c(st);
      break;
    case ciff_tag::kCameraSettings:
      Canon_CameraSettings(len >> 1);
      break;
    case ciff_tag::kWhiteBalanceTable:
      ciff_colour_10a9(st);
      break;
    case ciff_tag::kColorSpace: {
      const unsigned v = get2();
      canon.color_space = v == 2 ? 2 : v == 1 ? 1 : 255;
      break;
    }
    case ciff_tag::kImageInfo:
      S.width = (unsigned short)get4();
      S.height = (unsigned short)get4();
      S.pixel_aspect = int_to_float((int)get4());
      S.flip = (int)get4();
      break;
    case ciff_tag::kExposureInfo: {
      // Both values are exponents of two. A shutter value of 7 gives 2^-7, or 1/128 s; an aperture
      // value of 6 is halved to 3 and gives f/8.
      in->seek(4, SEEK_CUR);
      const float s = int_to_float((int)get4());
      imgdata.exposure.shutter = pow2_or_zero(-(double)s);
      const float a = int_to_float((int)get4()) / 2.f;
      imgdata.exposure.aperture = imgdata.lens.makernotes.cur_ap = pow2_or_zero(a);
      break;
    }
    case ciff_tag::kDecoderTable:
      unpacker_data.compression = (int)get4();
      break;
    case ciff_tag::kJpgFromRaw:
    case ciff_tag::kThumbnail:
      ciff_list_preview(len, data);
      break;
    case ciff_tag::kSubHeap:
      parse_ciff(in->tell(), (int)len, depth + 1);
      break;
    case ciff_tag::kColorBalance:
      // The index comes from the shot information record, which must stand earlier in the same
      // heap; without it the index is still -1 and the block is not read.
      if (st.wbi == 6 || st.wbi == 15 || st.wbi == 16) ciff_block_1030();
      break;
    case ciff_tag::kSensorInfo:
      in->seek(2, SEEK_CUR);
      S.raw_width = get2();
      canon.sensor_width = (short)S.raw_width;
      S.raw_height = get2();
      canon.sensor_height = (short)S.raw_height;
      in->seek(4, SEEK_CUR);
      // The default crop, then the left optical black.
      for (int i = 0; i < 2; i++) {
        // One 64-bit value packs the four edges from the low end up: top, left, bottom, right.
        // Example: 0x0C10080800100008 gives top 8, left 16, bottom 2056 and right 3088.
        const unsigned long long a = get_CanonArea();
        corvid_sensor_area_t& area = canon.sensor_areas[i];
        area.t = (short)(a & 0xFFFF);
        area.l = (short)(a >> 16 & 0xFFFF);
        area.b = (short)(a >> 32 & 0xFFFF);
        area.r = (short)(a >> 48 & 0xFFFF);
      }
      break;
    case ciff_tag::kCaptureTime:
      imgdata.exposure.timestamp = get4();
      break;
    default:
      break;
  }
}

void Corvid::ciff_exposure_102a(ciff_heap_state_t& st) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_exposure_info_t& E = imgdata.exposure;
  in->seek(2, SEEK_CUR);
  const int a = get2(), b = get2();
  // The two words add up in steps of 1/32 stop. Example: 160 and 32 give 192 / 32 - 5 = 1, so ISO
  // 200.
  const double e = (a + b) / 32.0 - 5;
  E.iso_speed = 100.f * pow2_or_zero(e);
  in->seek(2, SEEK_CUR);
  E.aperture = imgdata.lens.makernotes.cur_ap = canonConvertAperture(get2());
  // The word is signed, so long exposures are stored as negative values: 224 gives 2^-7 s, and -32
  // gives 2 s.
  const double s = (short)get2() * (-1.0 / 32.0);
  E.shutter = pow2_or_zero(s);
  in->seek(2, SEEK_CUR);
  const unsigned wb = get2();
  imgdata.makernotes.canon.wb_index = (int)wb;
  // The file's own index is kept in the maker notes, while the heap state holds a value below 24,
  // because it is used as an index into Canon_wbi2std.
  st.wbi = wb < 24 ? (int)wb : 0;
  in->seek(32, SEEK_CUR);
  // A time this long is not believed, and the word after the skipped 32 bytes gives it in tenths
  // of a second. Example: a stored -640 means 2^20 s and leads here. Exponents above 64 have
  // already become 0 and do not.
  if (E.shutter > 1000000.f) E.shutter = get2() / 10.f;
}

void Corvid::ciff_white_102c(ciff_heap_state_t& st) {
  Corvid_abstract_datastream* in = internal_data.input;
  float* mul = imgdata.color.camera_multipliers;
  const unsigned j = get2();
  // The first word selects one of two layouts, with the four multipliers 100 or 120 bytes into the
  // record.
  if (j <= 512) {
    if (j == 276) return;
    in->seek(98, SEEK_CUR);
    static const int kOrder[4] = {1, 0, 2, 3};
    for (int c : kOrder) mul[c] = get2();
    // These fields steer a later ciff_colour_0032: the skip is used by its unmasked table,
    // table_02 lets it go on although multipliers exist, and multipliers_set keeps its presets
    // from replacing those read here.
    st.skip_0032 = 64;
    st.table_02 = true;
    if (mul[0] > 0.001f) st.multipliers_set = true;
  } else {
    in->seek(118, SEEK_CUR);
    static const int kOrder[4] = {2, 3, 0, 1};
    // This layout stores blue, second green, red, green. The heap state stays untouched, so a
    // later ciff_colour_0032 with a table other than the 768-byte one stops early when it finds a
    // red multiplier above 0.001.
    for (int c : kOrder) mul[c] = get2();
  }
}

void Corvid::ciff_colour_0032(unsigned len, ciff_heap_state_t& st) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_colordata_t& C = imgdata.color;
  if (len == 768) {
    in->seek(4, SEEK_CUR);
    for (unsigned i = 0; i < Canon_D30_linenums_2_StdWBi.count; i++) {
      int* p = C.wb_presets[Canon_D30_linenums_2_StdWBi[i]];
      static const int kOrder[4] = {0, 1, 3, 2};
      for (int c : kOrder) {
        const unsigned v = get2();
        // The stored values are reciprocals: 1024 becomes 1000 and 512 becomes 2000. A zero counts
        // as 1 to avoid dividing by it.
        p[c] = (int)std::lround(1024000.0 / (v ? v : 1));
      }
    }
    // Each preset took 8 bytes, so the distance is written as 68 bytes from the first preset less
    // six presets. It depends on the number of rows in the table above.
    in->seek(68 - 8 * 6, SEEK_CUR);
    static const int kOrder[4] = {0, 1, 3, 2};
    for (int c : kOrder) {
      const unsigned v = get2();
      C.camera_multipliers[c] = 1024.f / (v ? v : 1);
    }
    // Index 0 also stands for indexes of 24 and above. The -1 fails the > 0.001 test by which this
    // code recognises multipliers that are set.
    if (st.wbi == 0) C.camera_multipliers[0] = -1.f;
    return;
  }
  // Multipliers from another source win, unless ciff_white_102c has asked for this table as well.
  if (!st.table_02 && C.camera_multipliers[0] > 0.001f) {
    st.table_02 = false;
    return;
  }
  unsigned short masks[4] = {kMaskA, kMaskB, kMaskA, kMaskB};
  const unsigned key = get2();
  const corvid_index_table_t* table = nullptr;
  unsigned skip = st.skip_0032;
  bool use_presets = true;
  if (len == 2048 && key == kMaskA) {
    table = &Canon_KeyIs0x0410_Len2048_linenums_2_StdWBi;
    skip = 8;
  } else if (len == 3072 && key == kMaskA) {
    table = &Canon_KeyIs0x0410_Len3072_linenums_2_StdWBi;
    skip = 16;
  } else if (len == 2048 && key == 0) {
    table = &Canon_KeyIsZero_Len2048_linenums_2_StdWBi;
    for (auto& m : masks) m = 0;
    // Needs the firmware record to have been read before this one. The presets are still stored
    // for older firmware; they are just not chosen as the camera multipliers.
    if (atof(imgdata.makernotes.canon.firmware) < 1.02) use_presets = false;
  } else {
    return;
  }

  int target_line = -1;
  const int s = Canon_wbi2std[st.wbi];
  // Looks for the table row of the preset the camera used, unless multipliers are already fixed.
  // Value 83 borrows the preset of index 1.
  if (use_presets && s != 82 && s != 0 && !st.multipliers_set) {
    const int preset = s == 83 ? Canon_wbi2std[1] : s;
    for (unsigned i = 0; i < table->count; i++)
      if ((*table)[i] == preset) {
        target_line = (int)i;
        break;
      }
  }
  in->seek(78 + skip, SEEK_CUR);
  for (unsigned i = 0; i < table->count; i++) {
    const int p = (*table)[i];
    // A zero entry marks a row without a preset; its 8 bytes must still be skipped to keep the
    // following rows aligned.
    if (!p) {
      in->seek(8, SEEK_CUR);
      continue;
    }
    int* w = C.wb_presets[p];
    static const int kOrder[4] = {1, 0, 2, 3};  // green, red, blue, second green
    // The mask goes with the position in the file, not with the colour. Example: a first word of
    // 0x0010 XOR 0x0410 gives a green of 1024.
    for (int k = 0; k < 4; k++) w[kOrder[k]] = (get2() ^ masks[k]) & 0xFFFF;
    if ((int)i == target_line) {
      for (int c = 0; c < 4; c++) C.camera_multipliers[c] = (float)w[c];
      st.multipliers_set = true;
    }
  }
  if (!st.multipliers_set) C.camera_multipliers[0] = -1.f;
}

void Corvid::ciff_colour_10a9(ciff_heap_state_t& st) {
  corvid_colordata_t& C = imgdata.color;
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  const unsigned j = get2();
  auto read_preset = [this, &C](int p) {
    static const int kOrder[4] = {0, 1, 3, 2};  // red, green, second green, blue
    for (int c : kOrder) C.wb_presets[p][c] = get2();
  };
  auto take = [&C](int p) {
    for (int c = 0; c < 4; c++) C.camera_multipliers[c] = (float)C.wb_presets[p][c];
  };
  if (j < 10 || j > 17) read_preset(82);
  if (j < 66)
    take(82);
  else
    Canon_WBpresets(0, 0);
  // Groups the first word in eights: 66 to 73 give group 8 and 82 to 89 give group 10.
  const unsigned group = (j - 2) / 8;
  if (j >= 2 && group == 8) {
    if (st.wbi > 8 || st.wbi == 6)
      take(82);
    else
      take(Canon_wbi2std[st.wbi]);
  } else if (j >= 2 && group == 10) {
    // These two rows lie between the presets and the black levels, so they must be read even if
    // not used, or the levels below would come from the wrong place.
    read_preset(83);
    read_preset(254);
    if (st.wbi >= 10)
      take(82);
    else
      take(Canon_wbi2std[st.wbi]);
  }
  static const int kOrder[4] = {0, 1, 3, 2};
  int sum = 0;
  // Stored as red, green, second green, blue, directly after whatever was read above. Example:
  // 127, 128, 128 and 129 add up to 512, and the average is 128.
  for (int c : kOrder) sum += canon.channel_black_level[c] = get2();
  canon.average_black_level = sum >> 2;
}

void Corvid::ciff_block_1030() {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(2, SEEK_CUR);
  // Both halves of the expected word are 8, matching the 8 x 8 block. The second word is read only
  // when the first one fits.
  if (get4() != 0x80008 || !get4()) return;
  const unsigned bits = get2();
  if (bits != 10 && bits != 12) return;
  unsigned long long buffer = 0;
  unsigned held = 0, words = 0;
  for (int r = 0; r < 8; r++)
    for (int c = 0; c < 8; c++) {
      // Refills 16 bits at a time with alternating masks and hands out the highest bits first. At
      // 12 bits, three words fill four cells and the block takes 48 words. At most 11 + 16 bits
      // are held; older bits higher up are cut off by the final AND.
      while (held < bits) {
        const unsigned mask = (words++ & 1) ? kMaskB : kMaskA;
        buffer = buffer << 16 | ((get2() ^ mask) & 0xFFFF);
        held += 16;
      }
      held -= bits;
      imgdata.color.white[r][c] = (unsigned short)(buffer >> held & ((1u << bits) - 1));
    }
}
