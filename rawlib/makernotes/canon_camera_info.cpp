// Canon body features by model ID, the camera-information record (tag
// 0x000D, laid out per model and sometimes per firmware) and the
// camera-settings record (tag 0x0001).
#include <cctype>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/canon_tables.h"

namespace {

void set_pair(unsigned short& format, unsigned short& mount, unsigned short f, unsigned short m) {
  format = f;
  mount = m;
}

// A version text "d.d.d" at p, ended by a zero byte or white space.
bool firmware_at(const unsigned char* b, unsigned bytes, int p) {
  // The test reads six bytes, p to p + 5, so a text at 424 needs a record of at least 430 bytes. A
  // shorter record counts as having no version text there.
  if (p < 0 || (unsigned)p + 5 >= bytes) return false;
  auto digit = [&](int i) { return isdigit(b[p + i]) != 0; };
  return digit(0) && b[p + 1] == '.' && digit(2) && b[p + 3] == '.' && digit(4) &&
         (b[p + 5] == 0 || isspace(b[p + 5]));
}

// The row of a model: the first row whose version text is found, else the
// row kept for a missing text; null for models without offsets.
const canon_info_row_t* info_row(unsigned long long id, const unsigned char* b, unsigned bytes) {
  const canon_info_row_t* fallback = nullptr;
  for (size_t i = 0; i < canon_info_row_count; i++) {
    const canon_info_row_t& r = canon_info_rows[i];
    if (r.id != id) continue;
    // A kCanonFwAny row is taken without looking at the record at all, so further rows for the
    // same model would never be reached.
    if (r.firmware == kCanonFwAny) return &r;
    if (r.firmware == kCanonFwNone)
      fallback = &r;
    else if (firmware_at(b, bytes, r.firmware))
      return &r;
  }
  // Still null when a model has only version rows and none matched, as can happen with 0x80000285.
  // The caller then works without any offsets.
  return fallback;
}

// An offset of a value of `size` bytes inside the record.
bool fits(int offset, int size, unsigned bytes) {
  // Table cells of -1 fail here, so callers can pass an absent offset directly. The sum is made in
  // 64 bits and cannot wrap.
  return offset >= 0 && (unsigned long long)offset + (unsigned)size <= bytes;
}

// Maps stored 0, 1, 2 to flips 0, 6, 5. Callers check for values above 2 first, because they would
// also come out as 5.
short flip_from(unsigned char v) {
  return v == 0 ? 0 : v == 1 ? 6 : 5;
}

}  // namespace

// Looks the ID up in the body classes and stops at the first hit. An ID that is in no class and
// fails the test after the loop keeps whatever camera format and mount were set before.
void Corvid::setCanonBodyFeatures(unsigned long long id) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  L.cam_id = id;
  for (size_t i = 0; i < canon_body_class_count; i++) {
    const canon_body_class_t& c = canon_body_classes[i];
    for (size_t k = 0; k < c.count; k++) {
      if (c.ids[k] != id) continue;
      set_pair(L.camera_format, L.camera_mount, c.body_format, c.body_mount);
      // A class with lens format 0 says nothing about the lens, so a pair already found from a
      // lens name survives.
      if (c.lens_format) set_pair(L.lens_format, L.lens_mount, c.lens_format, c.lens_mount);
      return;
    }
  }
  if (id > 0x80000000ULL || id == 0x1668000 || id == 0x1140000)
    set_pair(L.camera_format, L.camera_mount, 1, 5);
}

// Reads at most 48 values from the current stream position; `len` counts 16-bit values, not bytes.
// A short record leaves the fields it does not reach unchanged.
void Corvid::Canon_CameraSettings(unsigned len) {
  unsigned short v[48] = {};
  const unsigned n = len < 48 ? len : 48;
  for (unsigned i = 0; i < n; i++) v[i] = get2();
  // Only the values the record holds are taken.
  auto has = [&](unsigned i) { return i < n; };
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_shooting_info_t& s = imgdata.shooting;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  if (has(3)) canon.quality = (short)v[3];
  if (has(5)) s.drive_mode = (short)v[5];
  if (has(7)) s.focus_mode = (short)v[7];
  if (has(9)) canon.record_mode = (short)v[9];
  if (has(17)) s.metering_mode = (short)v[17];
  if (has(19)) s.af_point = (short)v[19];
  if (has(20)) s.exposure_mode = (short)v[20];
  if (has(22)) L.lens_id = v[22];
  // Index 25 is the highest of the three, so one test covers 23 to 25. With units of 10, a stored
  // 1700 becomes 170; units of 0 or 1 leave the values alone, which also avoids dividing by zero.
  if (has(25)) {
    L.max_focal = v[23];
    L.min_focal = v[24];
    L.focal_units = v[25];
    if (L.focal_units >= 2) {
      L.max_focal /= L.focal_units;
      L.min_focal /= L.focal_units;
    }
  }
  if (has(27)) {
    L.max_ap = canonConvertAperture(v[26]);
    L.min_ap = canonConvertAperture(v[27]);
  }
  if (len >= 36) s.image_stabilization = (short)v[34];
  if (len >= 48) canon.sraw_type = (short)v[46];
}

// Lens names begin with their mount's letters; a blank goes after them.
void Corvid::canon_lens_name(const unsigned char* name, bool rf_mounts) {
  struct Prefix {
    const char* text;
    unsigned short format, mount;
    bool rf;
  };
  // The first match wins, so "EF-S" and "EF-M" must stand before "EF", and "RF-S" before "RF".
  // Otherwise the shorter text would match and give the wrong format and mount.
  static const Prefix prefixes[] = {
      {"EF-S", 1, 4, false}, {"EF-M", 1, 3, false}, {"EF", 2, 5, false},  {"CN-E", 2, 5, false},
      {"TS-E", 2, 5, false}, {"MP-E", 2, 5, false}, {"RF-S", 1, 6, true}, {"RF", 2, 6, true},
  };
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  memset(L.lens, 0, sizeof L.lens);
  // `name` must have 64 readable bytes, whatever the length of its text. A name that matches no
  // prefix stays as copied, and the lens format and mount are not touched.
  memcpy(L.lens, name, 64);
  for (const Prefix& p : prefixes) {
    const size_t k = strlen(p.text);
    if (p.rf && !rf_mounts) continue;
    if (memcmp(name, p.text, k)) continue;
    // The ranges overlap, hence memmove. "EF50mm" becomes "EF 50mm": the tail moves up one byte,
    // and the blank fills the gap. The shift writes up to L.lens[64], one byte beyond the copied
    // name.
    memmove(L.lens + k + 1, L.lens + k, 64 - k);
    L.lens[k] = ' ';
    memset(L.lens_features_pre, 0, sizeof L.lens_features_pre);
    memcpy(L.lens_features_pre, p.text, k);
    set_pair(L.lens_format, L.lens_mount, p.format, p.mount);
    return;
  }
}

// Bodies without a fixed place for it keep the orientation after a 0xBBBB
// marker, in a group 0x101 whose byte 8 holds it.
void Corvid::canon_info_orientation(const unsigned char* info, unsigned bytes) {
  // The search starts after the record's leading 16-bit value and moves one byte at a time, since
  // the marker may lie at an odd position.
  unsigned i = 2;
  while (i + 2 <= bytes && sget2(info + i) != 0xBBBB) i++;
  if (i + 2 > bytes) return;
  // Groups are tried every 4 bytes after the marker, and each test needs 9 bytes. With the marker
  // at 100, the first test is at 102 and needs 111 bytes. A group whose byte 8 is above 2 is
  // passed over and the search goes on.
  for (unsigned j = i + 2; j + 9 <= bytes; j += 4) {
    if (sget4(info + j) == 0x101 && info[j + 8] <= 2) {
      imgdata.makernotes.canon.orientation = flip_from(info[j + 8]);
      return;
    }
  }
}

void Corvid::processCanonCameraInfo(unsigned long long id, unsigned char* info, unsigned maxlen,
                                    unsigned type, unsigned makernote_source) {
  // Sixteen bytes cover the fixed reads up to offset 15 below; anything further is checked
  // separately.
  if (maxlen < 16) return;
  // Every offset is checked against the bytes the record holds.
  const unsigned bytes = type == 4 ? maxlen * 4 : maxlen;
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  const unsigned short m0 = sget2(info);

  if (type == 4) {
    long long at = -1;
    // The temperature's place follows from the record's length, not its model: 138 values give 4 *
    // 138 - 12 = 540. Lengths not listed and not above 400 leave `at` at -1, and no temperature is
    // read.
    switch (maxlen) {
      case 94:
      case 138:
      case 148:
      case 156:
      case 162:
      case 167:
      case 171:
      case 264:
        at = 4LL * maxlen - 12;
        break;
      case 72:
        at = 284;
        break;
      case 96:
      case 104:
        at = 4LL * maxlen - 16;
        break;
      case 85:
      case 93:
        at = 4LL * maxlen - 8;
        break;
      default:
        if (maxlen > 400) at = 4LL * maxlen - 12;
    }
    if (at >= 0 && at + 4 <= bytes) common.camera_temperature = (float)sget4(info + at);
  }

  // These two models store the values in the order sget2 reads, unlike the sget2Rev reads further
  // down. The one check at 16 also covers offsets 10 and 14. Any temperature taken above is reset
  // to 0.
  if ((id == 0x80000001ULL || id == 0x80000167ULL) && fits(16, 2, bytes)) {
    if (L.cur_focal == 0) L.cur_focal = sget2(info + 10);
    if (L.min_focal == 0) L.min_focal = sget2(info + 14);
    if (L.max_focal == 0) L.max_focal = sget2(info + 16);
    common.camera_temperature = 0;
  }
  const canon_info_row_t* row = info_row(id, info, bytes);
  // The row is copied because one model adjusts it below. Without a row every offset is -1, so
  // each table-driven step is skipped.
  canon_info_row_t r = row ? *row : canon_info_row_t{0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  if (id == 0x80000213ULL && fits(12, 2, bytes)) r.lens_id = sget2Rev(info + 12) ? 12 : 151;

  if (fits(r.orientation, 1, bytes) && info[r.orientation] <= 2)
    canon.orientation = flip_from(info[r.orientation]);
  else if (type == 7 && makernote_source == 0 && m0 == 0xAAAA)
    canon_info_orientation(info, bytes);

  if (fits(r.htp, 1, bytes)) {
    const unsigned char h = info[r.htp];
    canon.highlight_tone_priority = h <= 5 ? h : 0;
    if (canon.highlight_tone_priority)
      common.exposure_calibration_shift -= (float)canon.highlight_tone_priority;
  }
  // Values of 3 and above are stored as 3, the same cap canon_lighting_optimizer applies.
  if (fits(r.alo, 1, bytes)) canon.auto_lighting_optimizer = info[r.alo] < 3 ? info[r.alo] : 3;

  // From here an offset outside the record ends the routine.
  if (r.focal_type >= 0) {
    // Leaving here also gives up the focal lengths, lens ID and lens name that follow, while the
    // orientation and tone settings above are kept.
    if (!fits(r.focal_type, 1, bytes)) return;
    L.focal_type = info[r.focal_type] ? info[r.focal_type] : 1;
  }
  // From here on only fields that are still 0 are filled, so values from other maker-note entries
  // take precedence if they were read earlier.
  if (r.cur_focal >= 0 && L.cur_focal == 0) {
    if (!fits(r.cur_focal, 2, bytes)) return;
    L.cur_focal = sget2Rev(info + r.cur_focal);
  }
  if (r.lens_id >= 0 && L.lens_id == 0) {
    if (!fits(r.lens_id, 2, bytes)) return;
    L.lens_id = sget2Rev(info + r.lens_id);
  }
  if (r.min_focal >= 0 && L.min_focal == 0) {
    if (!fits(r.min_focal, 2, bytes)) return;
    L.min_focal = sget2Rev(info + r.min_focal);
  }
  if (r.max_focal >= 0 && L.max_focal == 0) {
    if (!fits(r.max_focal, 2, bytes)) return;
    L.max_focal = sget2Rev(info + r.max_focal);
  }
  if (r.lens_name >= 0 && !L.lens[0] && (unsigned)r.lens_name + 64 < maxlen && fits(r.lens_name, 64, bytes))
    canon_lens_name(info + r.lens_name, false);
}
