// Maker-private tags of TIFF directories: the Panasonic RW2 tag set and its
// C8 codec parameters, and the private tags of Sony, Leaf, Sinar, Imacon,
// Hasselblad, Kodak, Samsung, Fujifilm and Sarnoff files.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/tracked_block.h"
#include "rawlib/core/tiff_tags.h"

namespace {

// Fujifilm white-balance presets read from the RAF data, in order.
constexpr int kFujiWbList1[] = {9, 11, 12, 13, 14, 3};
// Kelvin of the Fujifilm colour-temperature table.
constexpr int kFujiCctK[31] = {2500, 2550, 2650, 2700, 2800, 2850, 2950, 3000, 3100, 3200, 3300,
                               3400, 3600, 3700, 3800, 4000, 4200, 4300, 4500, 4800, 5000, 5300,
                               5600, 5900, 6300, 6700, 7100, 7700, 8300, 9100, 10000};
// Models with the newer layout of the Fujifilm RAF data.
constexpr const char* kFujiNewLayoutModels[] = {
    "X-Pro3",     "GFX100S II", "GFX 100S II", "GFX100S", "GFX 100S", "GFX100 II", "GFX 100 II",
    "GFX50S II",  "GFX 50S II", "X100VI",      "X100V",   "X-T4",     "X-H2S",     "X-H2",
    "X-E4",       "X-T50",      "X-T5",        "X-T30 II", "X-S10",   "X-S20"};
// Panasonic level slots in the order of their values.
constexpr int kPanaLevelPerm[8] = {3, 2, 1, 0, 7, 6, 5, 4};

// Limit on raf_length, which counts 16-bit words: the block read for it is twice as many bytes,
// just under 20.5 million.
constexpr unsigned kMaxRafWords = 10239999;
// Limit in bytes on the text tiff_sinar_text takes into memory.
constexpr unsigned kMaxSinarText = 2560000;

// Takes red, green, blue, second green, the order of the preset slots. Several tags store green
// first, so their callers reorder the values on the way in.
void set_preset(int (&p)[4], int r, int g, int b, int g2) {
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = g2;
}

}  // namespace

// Panasonic RW2 tags: the C8 codec parameters, then the sensor, crop,
// level and white-balance tags below 0x0100 here, the rest in
// tiff_panasonic_body_tag.
bool Corvid::tiff_panasonic_tag(const tiff_entry_t& e) {
  Corvid_abstract_datastream* in = internal_data.input;
  tiff_ifd_t& d = ifds[e.ifd];
  corvid_colordata_t& color = imgdata.color;
  corvid_image_sizes_t& sz = imgdata.sizes;
  corvid_raw_inset_crop_t& crop = sz.raw_inset_crops[0];
  corvid_panasonic_makernotes_t& pana = imgdata.makernotes.panasonic;
  const int type = (int)e.type;
  // The codec range is split off first; a number inside it that tiff_pana8_tag does not know comes
  // back as false from there.
  if (e.tag >= panasonic_raw_tag::kC8First && e.tag <= panasonic_raw_tag::kC8StripeHeight) return tiff_pana8_tag(e);
  if (e.tag >= panasonic_raw_tag::kFirstBodyTag) return tiff_panasonic_body_tag(e);
  switch (e.tag) {
    case panasonic_raw_tag::kSensorWidth: d.width = (int)getint(type); return true;
    case panasonic_raw_tag::kSensorHeight: d.height = (int)getint(type); return true;
    case panasonic_raw_tag::kSensorTopBorder:
    case panasonic_raw_tag::kCropTop: crop.top = get2(); return true;
    // sz.width holds the left border only for the time being; the right border tag adds its value
    // to it. With left 8 and right 6008, sz.width ends as 6016 and crop.width as 6000, so the left
    // border has to be read first.
    case panasonic_raw_tag::kSensorLeftBorder: crop.left = sz.width = get2(); return true;
    case panasonic_raw_tag::kSensorBottomBorder: {
      const unsigned short v = get2();
      sz.height = v;
      // Relies on the top border having been read: top 4 and bottom 4004 give a crop height of
      // 4000.
      crop.height = (unsigned short)(v - crop.top);
      return true;
    }
    case panasonic_raw_tag::kSensorRightBorder: {
      const unsigned short v = get2();
      sz.width = (unsigned short)(sz.width + v);
      crop.width = (unsigned short)(v - crop.left);
      return true;
    }
    case panasonic_raw_tag::kCfaPattern: {
      // The sensor's CFA code (1 to 4): the Panasonic fine-tuning turns it
      // into the 2 x 2 pattern once the margins are known.
      const unsigned short v = get2();
      // A code of 0 leaves the filters and the stored code as they were.
      if (v) imgdata.identity.filters = pana.cfa = v;
      return true;
    }
    case panasonic_raw_tag::kBitsPerSample: {
      unsigned v = get2();
      // Held between 8 and 16: 7 becomes 8, 14 stays, 20 becomes 16. The black level scaling in
      // tiff_panasonic_body_tag uses this depth as an exponent.
      unpacker_data.pana_bits = pana.bit_depth = v < 8 ? 8 : (v > 16 ? 16 : v);
      return true;
    }
    case panasonic_raw_tag::kCompression: pana.compression = get2(); return true;
    case panasonic_raw_tag::kLinearityLimitRed:
    case panasonic_raw_tag::kLinearityLimitGreen:
    case panasonic_raw_tag::kLinearityLimitBlue: {
      unsigned v = get2();
      // The full-scale values of 14 and 12 bits are lowered, by 64 and by 16; other limits are
      // kept as read.
      if (v == 16383) v = 16319;
      if (v == 4095) v = 4079;
      color.linear_maximum[e.tag - panasonic_raw_tag::kLinearityLimitRed] = v;
      // The second green has no tag of its own here and takes the limit of the first.
      if (e.tag == panasonic_raw_tag::kLinearityLimitGreen) color.linear_maximum[3] = color.linear_maximum[1];
      return true;
    }
    case panasonic_raw_tag::kRedBalance:
    case panasonic_raw_tag::kBlueBalance:
      // Only a single short is accepted. It is fixed point over 256, so 512 gives a multiplier of
      // 2.0; another type or count leaves the multiplier alone.
      if (type == 3 && e.count == 1)
        color.camera_multipliers[e.tag == panasonic_raw_tag::kRedBalance ? 0 : 2] = get2() / 256.0f;
      return true;
    case panasonic_raw_tag::kWbInfo: panasonic_wb_presets(false); return true;
    case panasonic_raw_tag::kIso:
      if (type == 3) imgdata.exposure.iso_speed = get2();
      return true;
    case panasonic_raw_tag::kHighIsoMultiplierRed:
    case panasonic_raw_tag::kHighIsoMultiplierGreen:
    case panasonic_raw_tag::kHighIsoMultiplierBlue: pana.high_iso_multiplier[e.tag - panasonic_raw_tag::kHighIsoMultiplierRed] = get2(); return true;
    case panasonic_raw_tag::kBlackLevelRed:
    case panasonic_raw_tag::kBlackLevelGreen:
    case panasonic_raw_tag::kBlackLevelBlue: internal_data.pana_black[e.tag - panasonic_raw_tag::kBlackLevelRed] = get2(); return true;
    case panasonic_raw_tag::kWbRedLevel:
    case panasonic_raw_tag::kWbGreenLevel:
    case panasonic_raw_tag::kWbBlueLevel: color.camera_multipliers[e.tag - panasonic_raw_tag::kWbRedLevel] = get2(); return true;
    case panasonic_raw_tag::kWbInfo2: panasonic_wb_presets(true); return true;
    // The unpacker's copy also decides in tiff_panasonic_body_tag whether the black level matrix
    // is used, so this tag must come before that one.
    case panasonic_raw_tag::kRawFormat: unpacker_data.pana_encoding = pana.encoding = get2(); return true;
    case panasonic_raw_tag::kJpgFromRaw:
      if (type == 7) {
        // Starts as zeros, so that a read that brings nothing fails the test for the JPEG start
        // marker FF D8 and the thumbnail position stays as it was.
        unsigned char soi[2] = {0, 0};
        in->read(soi, 1, 2);
        if (soi[0] == 0xFF && soi[1] == 0xD8) {
          // The start of the value, not the current position, which is already two bytes further
          // on.
          unpacker_data.thumb_offset = e.value_pos;
          unpacker_data.thumb_length = e.count;
        }
      }
      return true;
    case panasonic_raw_tag::kCropLeft: crop.left = get2(); return true;
    // The bottom and right tags hold edges, not sizes, so crop.top and crop.left must be in place
    // before these two are read.
    case panasonic_raw_tag::kCropBottom: crop.height = (unsigned short)(get2() - crop.top); return true;
    case panasonic_raw_tag::kCropRight: crop.width = (unsigned short)(get2() - crop.left); return true;
    case panasonic_raw_tag::kIso2:
      // 65535 is the most the 16-bit tag can say. Only then does the 32-bit value replace it,
      // which needs the shorter tag to have been read first.
      if (imgdata.exposure.iso_speed == 65535) imgdata.exposure.iso_speed = (float)get4();
      return true;
    // False means the tag is not one of these. A known tag whose type does not suit still returns
    // true, with nothing stored.
    default: return false;
  }
}

// Panasonic tags from 0x0100 on: strips, gamma, the nested directory,
// multi-shot, focus, zoom, lens, black levels and the 0x3420 preset.
bool Corvid::tiff_panasonic_body_tag(const tiff_entry_t& e) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_colordata_t& color = imgdata.color;
  corvid_panasonic_makernotes_t& pana = imgdata.makernotes.panasonic;
  const int type = (int)e.type;
  switch (e.tag) {
    case tiff_tag::kStripOffsets: tiff_strip_offsets(e, false); return true;
    case panasonic_raw_tag::kRawDataOffset:
      // Only a 32-bit offset selects this loader and its flags; with another type the tag counts
      // as handled and changes nothing.
      if (type == 4) {
        load_raw = &Corvid::panasonic_load_raw;
        unpacker_data.load_flags = 0x2008;
        tiff_strip_offsets(e, false);
      }
      return true;
    case panasonic_raw_tag::kGamma: {
      const unsigned v = get2();
      // The size of the number tells its scale: 220 is read as 2.2, 512 as 2.0 and 2304 as 2.25.
      pana.gamma = v < 256 ? v / 100.0f : (v < 1024 ? v / 256.0f : v / 1024.0f);
      return true;
    }
    case panasonic_raw_tag::kMultishotIfd: {
      // The nested directory brings its own TIFF header and byte order. The outer order is put
      // back after it, or the rest of the outer directory would be read with the wrong one.
      const short order = unpacker_data.byte_order;
      const long long p = e.value_pos;
      // The two bytes of a TIFF order mark are equal, so it reads the same in either order. The
      // next get2 steps over the header's magic number.
      unpacker_data.byte_order = (short)get2();
      get2();
      // Offsets inside the nested directory count from its own header, hence p is both added here
      // and passed on as the base.
      if (tiff_seek_directory(p + get4())) parse_tiff_ifd(p);
      unpacker_data.byte_order = order;
      return true;
    }
    case panasonic_raw_tag::kMultishot: pana.multishot = get4(); return true;
    case panasonic_raw_tag::kMultishotFlag:
      // Used only when the full multi-shot value is absent or zero. A flag of 1 becomes 1 + 0xFFFF
      // = 65536, and 0 stays 0.
      if (!pana.multishot) {
        const unsigned v = get4();
        pana.multishot = v ? v + 0xFFFF : 0;
      }
      return true;
    // The cast keeps the sign: 0xFFFF is stored as -1.
    case panasonic_raw_tag::kFocusStepNear: pana.focus_step_near = (short)get2(); return true;
    case panasonic_raw_tag::kFocusStepCount: pana.focus_step_count = (short)get2(); return true;
    case panasonic_raw_tag::kZoomPosition: pana.zoom_position = get4(); return true;
    case panasonic_raw_tag::kLensManufacturer:
      // Takes only the first byte of the value. panasonic_lens_id needs it, so it has to be read
      // before the lens ID tag.
      if (type == 3) pana.lens_manufacturer = (unsigned)(in->get_char() & 0xFF);
      return true;
    case panasonic_raw_tag::kLensId:
      if (imgdata.lens.makernotes.camera_mount == 22) panasonic_lens_id(e.value_pos);
      return true;
    case panasonic_raw_tag::kFocalLengthIn35mm:
      if (!imgdata.lens.focal_length_35mm) imgdata.lens.focal_length_35mm = get2();
      return true;
    case panasonic_raw_tag::kBlackLevelMatrix:
      if (unpacker_data.pana_encoding == 4 || unpacker_data.pana_encoding == 5) {
        pana.black_level_dim = (unsigned short)e.count;
        // The levels are on a 14-bit scale and are brought to the sensor's depth: at 12 bits the
        // divisor is 4 and 2048 becomes 512, at 14 bits it is 1. The bit depth tag must have been
        // read by now.
        const float scale = powf(2.0f, 14.0f - (float)unpacker_data.pana_bits);
        for (unsigned i = 0; i < e.count && i < 8; i++)
          pana.black_level[kPanaLevelPerm[i]] = get2() / scale;
      }
      return true;
    case panasonic_raw_tag::kWbRedAuto:
      // Red and blue come in separate tags; this one also sets both greens to 1024, the value that
      // red and blue are measured against.
      color.wb_presets[82][0] = get2();
      color.wb_presets[82][1] = color.wb_presets[82][3] = 1024;
      return true;
    case panasonic_raw_tag::kWbBlueAuto: color.wb_presets[82][2] = get2(); return true;
    default: return false;
  }
}

// Tags 0x0013 (red and blue over a green of 256) and 0x0027 (red, green,
// blue): a count, then numbered white-balance presets; numbers past 255 are
// skipped. A long 0x0027 list fills missing multipliers from its second row.
void Corvid::panasonic_wb_presets(bool with_green) {
  corvid_colordata_t& color = imgdata.color;
  const unsigned n = get2();
  // A count outside 1 to 256 drops the whole list before any preset is touched.
  if (n < 1 || n > 256) return;
  for (unsigned i = 0; i < n; i++) {
    const unsigned k = get2();
    if (k > 255) {
      // A skipped entry must still be stepped over, or the following ones would be read out of
      // place: three shorts with green, two without.
      if (with_green)
        internal_data.input->seek(6, SEEK_CUR);
      else
        get4();
      continue;
    }
    // The declarators are evaluated from left to right, so the reads follow the file's order.
    // Without a green in the file nothing is read for it and 256 is used.
    const int r = get2(), g = with_green ? get2() : 256, b = get2();
    set_preset(color.wb_presets[k], r, g, b, g);
    // Applies to the entry at index 1 of a list longer than six, and only while the red multiplier
    // is practically zero, so multipliers already read are kept.
    if (with_green && n > 6 && i == 1 && color.camera_multipliers[0] <= 0.001f)
      for (int c = 0; c < 4; c++) color.camera_multipliers[c] = (float)color.wb_presets[k][c];
  }
}

// Tag 0x1202 on an L-mount body: the lens ID, or when it is 0 the
// big-endian lens number under the lens maker's number.
void Corvid::panasonic_lens_id(long long value_pos) {
  corvid_makernotes_lens_t& mn = imgdata.lens.makernotes;
  const corvid_panasonic_makernotes_t& pana = imgdata.makernotes.panasonic;
  const unsigned short v = get2();
  if (v) {
    mn.lens_id = v;
    return;
  }
  // Without a known maker the lens number alone would be ambiguous, so the ID is left as it was.
  if (pana.lens_manufacturer == 0xFFFFFFFFu || pana.lens_manufacturer == 255) return;
  Corvid_abstract_datastream* in = internal_data.input;
  // The two bytes were consumed by get2 above and are read again one at a time, which makes the
  // result independent of the file's byte order.
  in->seek(value_pos, SEEK_SET);
  const int hi = in->get_char() & 0xFF, lo = in->get_char() & 0xFF;
  const unsigned id = (unsigned)(hi << 8 | lo);
  // The maker goes above the low 16 bits: maker 5 with lens 0x0102 gives 0x50102. A lens number of
  // 0 stores nothing.
  if (id) mn.lens_id = id + (unsigned long long)pana.lens_manufacturer * 0x10000;
}

// Panasonic C8 codec parameters (0x0039 to 0x0048).
bool Corvid::tiff_pana8_tag(const tiff_entry_t& e) {
  pana8_tags_t& p = unpacker_data.pana8;
  const unsigned t = e.type, n = e.count;
  // Reads the entry count in front of a list and limits it to what the destination holds, so a
  // larger count in the file cannot run past the array.
  auto count_of = [this](unsigned cap) {
    const unsigned v = get2();
    return v < cap ? v : cap;
  };
  auto capped = [this](unsigned cap) {
    const unsigned v = get2();
    return (unsigned short)(v < cap ? v : cap);
  };
  const bool short1 = t == 3 && n == 1;
  // Tells whether type and length were as expected. On a mismatch nothing is read, and the tag's
  // bit below stays clear.
  bool read = true;
  switch (e.tag) {
    case panasonic_raw_tag::kC8First:
      // 26 bytes are a 16-bit count and room for six 32-bit values, which is why the count is
      // capped at 6.
      if ((read = t == 7 && n == 26))
        for (unsigned i = 0, c = count_of(6); i < c; i++) p.tag39[i] = get4();
      break;
    case panasonic_raw_tag::kC8Tag3A:
      if ((read = t == 7 && n == 26))
        for (unsigned i = 0, c = count_of(6); i < c; i++) {
          // Each entry is a pair of shorts of which only the second is kept; the first must still
          // be read to reach it.
          get2();
          p.tag3A[i] = get2();
        }
      break;
    case panasonic_raw_tag::kC8Tag3B:
      if ((read = short1)) p.tag3B = get2();
      break;
    case panasonic_raw_tag::kC8Initial0:
    case panasonic_raw_tag::kC8Initial1:
    case panasonic_raw_tag::kC8Initial2:
    case panasonic_raw_tag::kC8Initial3:
      if ((read = short1)) p.initial[e.tag - panasonic_raw_tag::kC8Initial0] = get2();
      break;
    case panasonic_raw_tag::kC8Tag40:
      // 70 bytes are the count and 17 pairs of shorts. The pairs are interleaved, so both arrays
      // have to be filled in one loop.
      if ((read = t == 7 && n == 70))
        for (unsigned i = 0, c = count_of(17); i < c; i++) {
          p.tag40a[i] = capped(16);
          p.tag40b[i] = capped(4095);
        }
      break;
    case panasonic_raw_tag::kC8Tag41:
      if ((read = t == 7 && n == 36))
        for (unsigned i = 0, c = count_of(17); i < c; i++) p.tag41[i] = capped(64);
      break;
    case panasonic_raw_tag::kC8StripeCount:
      if ((read = short1)) p.stripe_count = capped(5);
      break;
    case panasonic_raw_tag::kC8Tag43:
      if ((read = short1)) p.tag43 = capped(5);
      break;
    case panasonic_raw_tag::kC8StripeOffsets:
      // The value has room for twelve 32-bit entries after its count, but at most five stripes are
      // taken, the limit also put on stripe_count.
      if ((read = t == 7 && n == 50))
        for (unsigned i = 0, c = count_of(5); i < c; i++) p.stripe_offsets[i] = get4();
      break;
    case panasonic_raw_tag::kC8StripeLeft:
      if ((read = t == 7 && n == 50))
        for (unsigned i = 0, c = count_of(5); i < c; i++)
          p.stripe_left[i] = (unsigned short)(get4() & 0xFFFF);
      break;
    case panasonic_raw_tag::kC8StripeCompressedSize:
      if ((read = t == 7 && n == 50))
        for (unsigned i = 0, c = count_of(5); i < c; i++) p.stripe_compressed_size[i] = get4();
      break;
    case panasonic_raw_tag::kC8StripeWidth:
    case panasonic_raw_tag::kC8StripeHeight:
      // Width and height share one layout, a count and then shorts, and differ only in the array
      // they fill.
      if ((read = t == 7 && n == 26)) {
        unsigned short* dest = e.tag == panasonic_raw_tag::kC8StripeWidth ? p.stripe_width : p.stripe_height;
        for (unsigned i = 0, c = count_of(5); i < c; i++) dest[i] = get2();
      }
      break;
    default: return false;
  }
  // One bit per tag, counted from the first of the range, so tag 0x0039 sets bit 0 and 0x003B bit
  // 2. The bits show which parameters were really read, as a value of 0 cannot.
  if (read) unpacker_data.pana8_tags_read |= 1 << (e.tag - panasonic_raw_tag::kC8First);
  return true;
}

// Returns true for each tag it knows, even when a condition kept it from storing anything, and
// false for the others. Several cases depend on tags read earlier, such as the make, the
// compression and the bits of the directory. The offset, length and key of the private block are
// only gathered in w here.
bool Corvid::tiff_maker_private_tag(const tiff_entry_t& e, tiff_ifd_work_t& w) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_colordata_t& color = imgdata.color;
  corvid_identity_t& id = imgdata.identity;
  corvid_raw_inset_crop_t& crop = imgdata.sizes.raw_inset_crops[0];
  const int type = (int)e.type;
  const bool sony = !strncasecmp(id.make, "SONY", 4);
  switch (e.tag) {
    case tiff_private_tag::kSonyRawFileType: imgdata.makernotes.sony.raw_file_type = get2(); return true;
    case tiff_private_tag::kSonyToneCurve: {
      // The ends of the curve are fixed at 0 and 4095. The four knots between them come from the
      // file, divided by 4 and cut to 12 bits, so 8000 becomes 2000 and no index passes 4095.
      int knot[6] = {0, 0, 0, 0, 0, 4095};
      for (int i = 1; i < 5; i++) knot[i] = (get2() >> 2) & 0xFFF;
      // Each segment climbs twice as steeply as the one before: steps of 1, 2, 4, 8 and 16. With
      // knots at 1000 and 2000 the curve has risen by 1000 at the first and by 3000 at the second.
      // Two equal knots make an empty segment.
      for (int s = 0; s < 5; s++)
        for (int j = knot[s] + 1; j <= knot[s + 1]; j++)
          color.curve[j] = (unsigned short)(color.curve[j - 1] + (1 << s));
      return true;
    }
    case tiff_private_tag::kSonyPrivateOffset: w.sony_offset = get4(); return true;
    case tiff_private_tag::kSonyPrivateLength: w.sony_length = get4(); return true;
    case tiff_private_tag::kSonyPrivateKey: w.sony_key = get4(); return true;
    case tiff_private_tag::kSonyWbRggbLevelsAuto:
    case tiff_private_tag::kSonyWbRggbLevels: {
      // Destination slots of the four values in file order. The automatic levels are stored green,
      // red, blue, green; the others red, green, green, blue, whose last two change places because
      // slot 3 is the second green.
      static const int order7303[4] = {1, 0, 2, 3}, order7313[4] = {0, 1, 3, 2};
      const int* order = e.tag == tiff_private_tag::kSonyWbRggbLevelsAuto ? order7303 : order7313;
      for (int i = 0; i < 4; i++) color.camera_multipliers[order[i]] = get2();
      return true;
    }
    case tiff_private_tag::kSonyBlackLevel: {
      static const int order[4] = {0, 1, 3, 2};
      for (int i = 0; i < 4; i++) color.black_table[order[i]] = get2();
      // The smallest level becomes the common black and the table keeps what is above it, so each
      // sum is unchanged. Slots of 512, 512, 513 and 514 give a black of 512 and a table of 0, 0,
      // 1, 2.
      unsigned m = color.black_table[0];
      for (int i = 1; i < 4; i++) m = color.black_table[i] < m ? color.black_table[i] : m;
      for (int i = 0; i < 4; i++) color.black_table[i] -= m;
      color.black = m;
      return true;
    }
    case tiff_private_tag::kSonyCropTopLeft:
      // Accepted only when the make already read starts with the expected name; otherwise the tag
      // counts as handled and the crop stays.
      if (e.count == 2 && sony) {
        crop.left = (unsigned short)get4();
        crop.top = (unsigned short)get4();
      }
      return true;
    case tiff_private_tag::kSonyCropSize:
      if (e.count == 2 && sony) {
        crop.width = (unsigned short)get4();
        crop.height = (unsigned short)get4();
      }
      return true;
    case tiff_private_tag::kSarnoffMark:
      strcpy(id.make, "Sarnoff");
      color.maximum = 4095;
      return true;
    case tiff_private_tag::kLeafMark: strcpy(id.make, "Leaf"); return true;
    case tiff_private_tag::kLeafWhiteBalance:
      for (int c = 0; c < 4; c++) {
        const unsigned v = get2();
        // The file holds the inverse of a multiplier: 2048 gives 2.0. A zero is skipped, as it
        // would divide by zero. c ^ 1 swaps neighbours, so the values land in slots 1, 0, 3, 2.
        if (v) color.camera_multipliers[c ^ 1] = 4096.0f / v;
      }
      return true;
    case tiff_private_tag::kLeafSoftware: {
      memset(id.software, 0, sizeof id.software);
      in->read(id.software, 1, 7);
      // Any other software name is kept and ends the tag here; the matrix text follows only this
      // one.
      if (strncmp(id.software, "MATRIX", 6)) return true;
      id.colors = 4;
      internal_output_params.raw_color = 0;
      static const int cols[4] = {1, 0, 3, 2};
      for (int i = 0; i < 3; i++) {
        float sum = 0;
        for (int c : cols) {
          // Set to zero first, so a number that cannot be parsed counts as 0 in the matrix and in
          // the sum.
          float v = 0;
          in->scanf_one("%f", &v);
          color.rgb_from_camera[i][c] = v;
          sum += v;
        }
        if (imgdata.output.use_camera_wb) {
          // Scales a row whose sum is above 1 back to a sum of 1; a sum of 2 halves each entry.
          // The floor of 1 leaves smaller rows alone and keeps a zero sum from dividing.
          const float div = sum > 1 ? sum : 1;
          for (int c = 0; c < 4; c++) color.rgb_from_camera[i][c] /= div;
        }
      }
      return true;
    }
    case tiff_tag::kTiffEpColorMatrix:
      internal_output_params.raw_color = 0;
      for (int i = 0; i < 3; i++) {
        // Each row has four values; the first is read only to step over it, and the next three are
        // the matrix row.
        getreal(type);
        for (int c = 0; c < 3; c++) color.rgb_from_camera[i][c] = (float)getreal(type);
      }
      return true;
    case tiff_private_tag::kSamsungStripTable: {
      unpacker_data.strip_table_offset = get4();
      // The compression must have been read before this tag. A value other than these three leaves
      // the loader as it is.
      const int comp = ifds[e.ifd].compression;
      if (comp == 32770) load_raw = &Corvid::samsung_load_raw;
      if (comp == 32772) load_raw = &Corvid::samsung2_load_raw;
      if (comp == 32773) load_raw = &Corvid::samsung3_load_raw;
      return true;
    }
    case tiff_private_tag::kImaconData:
      imgdata.makernotes.hasselblad.format = 3;
      strcpy(id.make, "Imacon");
      // The image data is the value of this tag itself. Its length is kept because
      // tiff_imacon_geometry tells the layouts apart by it.
      unpacker_data.data_offset = e.value_pos;
      unpacker_data.imacon_length = e.count;
      return true;
    case tiff_private_tag::kImaconBlock:
      // Without the data tag there is no length to judge the geometry by, so the block is ignored.
      if (!unpacker_data.imacon_length) return true;
      in->seek(38, SEEK_CUR);
      tiff_imacon_geometry();
      return true;
    case tiff_private_tag::kImaconGeometry: tiff_imacon_geometry(); return true;
    case tiff_private_tag::kSinarText1:
    case tiff_private_tag::kSinarText2: tiff_sinar_text(e.count); return true;
    case tiff_private_tag::kHasselbladMark:
      if (!id.make[0]) strcpy(id.make, "Hasselblad");
      return true;
    case tiff_private_tag::kFujiRawPacked:
      imgdata.sizes.raw_height = 0;
      if (ifds[e.ifd].bits <= 12) {
        load_raw = &Corvid::packed_load_raw;
        unpacker_data.load_flags = get4() ? 24 : 80;
      }
      return true;
    case tiff_private_tag::kFujiRawBlack: {
      // The levels form a square, so its side is the root of their count: 36 values give 6 x 6.
      // The side is held to 64, and both dimensions are set before tiff_black_level is called.
      unsigned n = (unsigned)sqrtf((float)e.count);
      if (n > 64) n = 64;
      color.black_table[4] = color.black_table[5] = n;
      ifds[e.ifd].dng_levels.black_pattern[4] = ifds[e.ifd].dng_levels.black_pattern[5] = (int)n;
      tiff_black_level(e, false);
      return true;
    }
    case tiff_private_tag::kFujiRawWhiteBalance:
      if (imgdata.makernotes.fuji.raf_data_generation != 4096) tiff_fuji_white_balance();
      return true;
    case tiff_private_tag::kFujiRawWbGrbLevels:
      if (imgdata.makernotes.fuji.raf_data_generation != 4096) {
        // Stored green, red, blue, and read in that order by the successive declarators;
        // set_preset gets them as red, green, blue, green.
        const int g = (int)getint(type), r = (int)getint(type), b = (int)getint(type);
        set_preset(color.wb_presets[82], r, g, b, g);
      }
      return true;
    case tiff_private_tag::kFujiRawFocusAndCrop:
      color.camera_multipliers[1] = (float)getint(type);
      color.camera_multipliers[0] = (float)getint(type);
      color.camera_multipliers[2] = (float)getint(type);
      return true;
    case tiff_private_tag::kPentaxProcessingSoftware:
      if (e.count > 12) {
        in->seek(16, SEEK_CUR);
        // The data offset is the sum of two 32-bit values, found 16 and 48 bytes into the tag's
        // value.
        unpacker_data.data_offset = get4();
        in->seek(28, SEEK_CUR);
        unpacker_data.data_offset += get4();
        load_raw = &Corvid::packed_load_raw;
      }
      return true;
    default: return false;
  }
}

// Imacon geometry (0xB4C2, and 0xB4C7 after its 38 bytes).
void Corvid::tiff_imacon_geometry() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_image_sizes_t& sz = imgdata.sizes;
  corvid_identity_t& id = imgdata.identity;
  const unsigned length = unpacker_data.imacon_length;
  in->seek(40, SEEK_CUR);
  sz.raw_width = (unsigned short)get4();
  sz.raw_height = (unsigned short)get4();
  // Only the low three bits count, so a margin is at most 7. The opposite margin is read inside
  // the next expression, which makes the file order left, right, top, bottom. A raw width of 4100
  // with margins 4 and 2 leaves 4094.
  sz.left_margin = (unsigned short)(get4() & 7);
  sz.width = (unsigned short)(sz.raw_width - sz.left_margin - (get4() & 7));
  sz.top_margin = (unsigned short)(get4() & 7);
  sz.height = (unsigned short)(sz.raw_height - sz.top_margin - (get4() & 7));
  // This length is exactly 7216 x 5412 x 6 bytes, so these sizes also pass the full-colour test
  // further down, which then clears the margin again.
  if (sz.raw_width == 7262 && length == 234317952) {
    sz.height = 5412;
    sz.width = 7216;
    sz.left_margin = 7;
    id.filters = 0;
  } else if (sz.raw_width == 7262) {
    sz.height = 5444;
    sz.width = 7244;
    sz.left_margin = 7;
  }
  in->seek(52, SEEK_CUR);
  for (int c = 0; c < 3; c++) imgdata.color.camera_multipliers[c] = (float)getreal(11);
  in->seek(114, SEEK_CUR);
  // Quarter turns from bit 7 upwards: 128 gives 90 degrees, 256 gives 180 and 384 gives 270.
  sz.flip = (get2() >> 7) * 90;
  // Six bytes per pixel mean three 16-bit samples at each place, so there is no colour filter
  // pattern. The product is made in 64 bits so that it cannot overflow.
  if ((unsigned long long)sz.width * sz.height * 6 == length) {
    // For a quarter turn the data is taken as already lying turned: the sides are swapped, and the
    // flip is cleared below so that it is not applied again.
    if (sz.flip % 180 == 90) {
      const unsigned short t = sz.width;
      sz.width = sz.height;
      sz.height = t;
    }
    sz.raw_width = sz.width;
    sz.raw_height = sz.height;
    sz.top_margin = sz.left_margin = 0;
    id.filters = 0;
    sz.flip = 0;
  }
  // The megapixels in the model name are rounded down, so 7216 x 5412 gives 39; the range from
  // 32000000 to 32999999 is named 31.
  const unsigned long long pixels = (unsigned long long)sz.width * sz.height;
  const unsigned mp =
      pixels >= 32000000 && pixels <= 32999999 ? 31 : (unsigned)(pixels / 1000000);
  snprintf(id.model, sizeof id.model, "Ixpress %u-Mp", mp);
  load_raw = &Corvid::imacon_full_load_raw;
  // A remaining filter pattern means one sample per pixel and the plain unpacked loader. An odd
  // left margin moves the pattern by one column, so it is replaced.
  if (id.filters) {
    if (sz.left_margin & 1) id.filters = 0x61616161;
    load_raw = &Corvid::unpacked_load_raw;
  }
  imgdata.color.maximum = 0xFFFF;
}

// Fujifilm white balance (0xF00C): presets, and from the RAF data the
// preset triples and the colour-temperature table.
void Corvid::tiff_fuji_white_balance() {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_colordata_t& color = imgdata.color;
  corvid_fuji_makernotes_t& fuji = imgdata.makernotes.fuji;
  {
    const int g = (int)get4(), r = (int)get4(), b = (int)get4();
    const unsigned i = get4();
    // The four values are consumed either way, so an index past 255 loses this preset without
    // shifting the second group.
    if (i <= 255) set_preset(color.wb_presets[i], r, g, b, g);
    const unsigned len = fuji.raf_length;
    if (i == 17 && len >= 4 && len <= kMaxRafWords) {
      // The lookup leaves the tag for another part of the file. The position is restored after it
      // because the second group of values is still to be read from here.
      const long long pos = in->tell();
      // A short read leaves zeros, never stale bytes.
      corvid_block<unsigned char> block(*this, (size_t)len * 2);
      unsigned char* raw = block.get();
      in->seek(fuji.raf_offset, SEEK_SET);
      in->read(raw, 2, len);
      in->seek(pos, SEEK_SET);
      if (memmem(reinterpret_cast<char*>(raw), (size_t)len * 2, const_cast<char*>("TSNERDTS"), 8))
        fuji.is_tsnerdts = 1;
      // Index k counts 16-bit words, so word 10 lies at byte 20.
      auto word = [&](unsigned k) { return (int)sget2(raw + 2 * (size_t)k); };
      const unsigned v = fuji.raf_data_version;
      bool newer = (v >= 608 && v <= 615) || (v >= 872 && v <= 874);
      for (const char* m : kFujiNewLayoutModels) newer = newer || !strcmp(imgdata.identity.model, m);
      const unsigned S = newer ? 1 : 0;
      unsigned a = 0;
      // Finds the triple just read from the tag, with the same green also 15 words before it.
      // Starting at 15 keeps that look back inside the block, and leaves 0 free to mean not found.
      for (unsigned k = 15; k + 4 <= len && !a; k++)
        if (word(k) == g && word(k + 1) == r && word(k + 2) == b && word(k - 15) == g) a = k;
      if (a) {
        for (unsigned k = 0; k < 6; k++) {
          // Six triples in a row, the first 15 words before the match. At k = 5 the offset is a
          // itself, so the last preset filled is the matched triple.
          const unsigned t = a - 15 + 3 * k;
          set_preset(color.wb_presets[kFujiWbList1[k]], word(t + 1), word(t), word(t + 2),
                     word(t));
        }
        const unsigned bpos = a + 24 * S;
        // The furthest word looked at below is bpos + 108, so a block too short for it gives no
        // temperature table.
        if (bpos + 108 < len) {
          const int ref = word(bpos + 96);
          for (unsigned p = bpos + 99; p < bpos + 111; p += 3) {
            // Tries four places, three words apart, for the first that differs from the reference
            // word; that place fixes where the table ends.
            if (word(p) == ref) continue;
            // The table is 31 triples, or 93 words, long. In the older layout it ends right before
            // p, in the newer one nine words earlier.
            const unsigned t = p - 9 * S - 93;
            for (int k = 0; k < 31; k++) {
              float* cct = color.wb_cct_presets[k];
              cct[0] = (float)kFujiCctK[k];
              // A triple is stored green, red, blue; the row becomes Kelvin, red, green, blue,
              // green.
              cct[1] = (float)word(t + 3 * k + 1);
              cct[2] = (float)word(t + 3 * k);
              cct[3] = (float)word(t + 3 * k + 2);
              cct[4] = cct[2];
            }
            break;
          }
        }
      }
    }
  }
  // A second group of the same form follows in the tag.
  const int g = (int)get4(), r = (int)get4(), b = (int)get4();
  const unsigned i = get4();
  if (i <= 255) set_preset(color.wb_presets[i], r, g, b, g);
}

// Sinar text (0xC516, 0xC517): "Neutral" lines give the camera multipliers.
void Corvid::tiff_sinar_text(unsigned count) {
  if (count < 1 || count > kMaxSinarText) return;
  // One byte more than the text, and at least two since the count is at least 1.
  corvid_block<char> block(*this, count + 1);
  char* text = block.get();
  if ((unsigned)internal_data.input->read(text, 1, count) < count) {
    corvid_fail(CORVID_EXC_CORRUPT_DATA, internal_data.input->tell(), "Sinar text of %u bytes cut short",
                count);
  }
  // The terminator replaces the last byte read, which keeps the string searches below inside the
  // block.
  text[count - 1] = 0;
  // Goes line by line until no newline is left. A later matching line overwrites the multipliers
  // of an earlier one, and numbers sscanf cannot parse leave theirs unchanged.
  for (char* line = text; line;) {
    if (!strncmp(line, "Neutral ", 8))
      sscanf(line + 8, "%f %f %f", &imgdata.color.camera_multipliers[0],
             &imgdata.color.camera_multipliers[1], &imgdata.color.camera_multipliers[2]);
    line = strchr(line, '\n');
    if (line) line++;
  }
}
