// The Kodak private directory (tags 0x8290 and 0xFE00 of the TIFF
// directories): crop, black and white levels, white-balance presets and the
// shot's balance, illuminant matrices, ISO, temperatures, sizes, serial
// numbers and the camera's text block.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/kodak_tags.h"
#include "rawlib/makernotes/real_to_int.h"

namespace {

using corvid_mn::saturate_int;

// Walks one Kodak tag directory in a single pass and stores each known entry in the image data.
// The helpers read from the stream position at the entry's data, so they must be called before
// anything else moves it. The entries share one piece of state, the selected white-balance preset:
// a mode entry sets it, and a balance record read afterwards is also copied to the camera
// multipliers when its preset matches. The order of entries in the directory therefore affects the
// result.
constexpr unsigned kMaxEntries = 1024;
constexpr unsigned kTextMax = 1023;

// Maps a selector code 0..n-1 through a table; other codes stay as they are.
template <int N>
int map_code(int v, const int (&table)[N]) {
  // With the table for tag 1020, code 5 becomes 82, while code 6 lies past the end and stays 6.
  return v >= 0 && v < N ? table[v] : v;
}

// The aperture after its prefix: "f" and blanks are skipped.
float aperture_value(const char* p) {
  while (*p == 'f' || *p == ' ') p++;
  // atof gives 0 when no number follows, so an unreadable setting is stored as 0.
  return (float)atof(p);
}

}  // namespace

// Reads three 32-bit values as ready multipliers and repeats the second as the fourth. The mask
// keeps the preset index within 0 to 255.
void Corvid::Kodak_KDC_WBtags(int preset, int selected) {
  int* p = imgdata.color.wb_presets[preset & 0xFF];
  p[0] = (int)get4();
  p[1] = (int)get4();
  p[2] = (int)get4();
  p[3] = p[1];
  if (preset == selected)
    for (int c = 0; c < 4; c++) imgdata.color.camera_multipliers[c] = (float)p[c];
}

// The record holds levels, not multipliers, so each is inverted around the middle one. Levels 512,
// 1024, 2048 give 1024 * 1024 / 512 = 2048, then 1024, then 512.
void Corvid::Kodak_DCR_WBtags(int preset, unsigned type, int selected) {
  double v[3];
  for (double& x : v) {
    x = getreal((int)type);
    // Written as a negated test so that NaN is caught as well as zero and negative values; 1.0
    // keeps the divisions below defined.
    if (!(x > 0.001)) x = 1.0;
  }
  const double g = v[1];
  int* p = imgdata.color.wb_presets[preset & 0xFF];
  // The quotient can exceed an int when the divisor is small, and a plain cast would then be
  // undefined.
  p[0] = saturate_int(g * g / v[0]);
  p[1] = saturate_int(g);
  p[2] = saturate_int(g * g / v[2]);
  p[3] = p[1];
  if (preset == selected)
    for (int c = 0; c < 4; c++) imgdata.color.camera_multipliers[c] = (float)p[c];
}

// Returns 1 when out has been filled and 0 when it is untouched. Type 10, the TIFF signed
// rational, is copied as it stands; type 9, the signed 32-bit integer, is scaled by row.
int Corvid::KodakIllumMatrix(unsigned type, float* out) {
  if (type == 10) {
    for (int i = 0; i < 9; i++) out[i] = (float)getreal(10);
    return 1;
  }
  if (type != 9) return 0;
  int m[9];
  for (int& v : m) v = (int)get4();
  // Three 32-bit values can overflow an int when added, hence the wider sum.
  long long sum[3];
  for (int r = 0; r < 3; r++) {
    sum[r] = (long long)m[3 * r] + m[3 * r + 1] + m[3 * r + 2];
    // One row below 8192 rejects the whole matrix before out is written. This also rules out zero
    // and negative divisors.
    if (sum[r] < 8192) return 0;
  }
  // Each row ends up summing to 1: 8192, 4096, -2048 add up to 10240 and give 0.8, 0.4, -0.2.
  for (int i = 0; i < 9; i++) out[i] = (float)m[i] / (float)sum[i / 3];
  return 1;
}

// The camera's text block: one setting a line, "Name: value".
void Corvid::kodak_text_block(unsigned count) {
  char text[kTextMax + 1] = {};
  // At most 1023 bytes are read, which leaves room for the terminator.
  const unsigned n = count < kTextMax ? count : kTextMax;
  const int got = internal_data.input->read(text, 1, n);
  // A failed or empty read leaves an empty string, and the loop below does not start.
  text[got > 0 ? got : 0] = 0;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  auto is = [](const char* line, const char* prefix) {
    const size_t n = strlen(prefix);
    // The line must be longer than the prefix, so a name without a value is ignored. Case does not
    // matter.
    return strlen(line) > n && !strncasecmp(line, prefix, n);
  };
  // A blank line still begins with its newline at this point, so it does not stop the loop; the
  // terminator does.
  for (char* line = text; line && *line;) {
    char* end = strchr(line, '\n');
    if (end) *end = 0;
    if (is(line, "Camera body:")) {
      const char* p = line + 12;
      while (*p == ' ') p++;
      // strncpy writes no terminator when the name fills the buffer, so the last byte is set by
      // hand.
      strncpy(L.body, p, sizeof L.body - 1);
      L.body[sizeof L.body - 1] = 0;
    } else if (is(line, "Lens:")) {
      // atoi stops at the first non-digit, so "24-70 mm" gives 24. "Focal Length:" writes the same
      // field, and the later line wins.
      L.cur_focal = (float)atoi(line + 5);
    } else if (is(line, "Aperture:")) {
      L.cur_ap = aperture_value(line + 9);
    } else if (is(line, "ISO Speed:")) {
      imgdata.exposure.iso_speed = (float)atoi(line + 10);
    } else if (is(line, "Focal Length:")) {
      L.cur_focal = (float)atoi(line + 13);
    } else if (is(line, "Max Aperture:")) {
      L.max_ap_cur_focal = aperture_value(line + 13);
    } else if (is(line, "Min Aperture:")) {
      L.min_ap_cur_focal = aperture_value(line + 13);
    }
    line = end ? end + 1 : nullptr;
  }
}

int Corvid::parse_kodak_ifd(long long base) {
  // Both tables turn the camera's mode code into a preset index used by the balance records below.
  // In the second, codes 4 and 5 map to -1, the value for no choice.
  static const int k1020[] = {1, 3, 2, 4, 83, 82};
  static const int k64013[] = {82, 2, 3, 1, -1, -1, 11};
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_ifd_rules_t rules;
  rules.min_entries = 1;
  rules.max_entries = kMaxEntries;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return 1;
  corvid_colordata_t& C = imgdata.color;
  corvid_kodak_makernotes_t& K = imgdata.makernotes.kodak;
  corvid_raw_inset_crop_t& crop = imgdata.sizes.raw_inset_crops[0];
  // The order must follow the consecutive tag numbers, because the index is the tag minus the
  // daylight tag: 2023 - 2020 = 3 is flash.
  float(*matrices[6])[3] = {K.romm_cam_daylight, K.romm_cam_tungsten, K.romm_cam_fluorescent,
                            K.romm_cam_flash,    K.romm_cam_custom,   K.romm_cam_auto};
  const bool d2000c = !strcmp(imgdata.identity.model, "EOS D2000C");
  // -1 means no mode is known yet and -2 that multipliers were read directly. Neither equals a
  // preset number, so no record is copied while they stand.
  int selected = -1;

  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned tag = e.tag, type = e.type, len = e.count;
    ifd_report(false, tag | 0x20000, e, base);
    switch (tag) {
      case kodak_tag::kCropLeft: case kodak_tag::kKdcCropLeft: crop.left = get2(); break;
      case kodak_tag::kCropTop: case kodak_tag::kKdcCropTop: crop.top = get2(); break;
      case kodak_tag::kCropWidth: case kodak_tag::kKdcCropWidth: crop.width = get2(); break;
      case kodak_tag::kCropHeight: case kodak_tag::kKdcCropHeight: crop.height = get2(); break;
      case kodak_tag::kBlackLevelTop:
        if (d2000c)
          C.black = get2();
        else
          K.black_level_top = get2();
        break;
      case kodak_tag::kBlackLevelBottom:
        if (d2000c) {
          const unsigned v = get2();
          // The two levels are averaged, 100 and 104 giving 102. If black is still 0, the bottom
          // level is taken alone.
          C.black = C.black ? (C.black + v) / 2 : v;
        } else {
          K.black_level_bottom = get2();
        }
        break;
      case kodak_tag::kTextInfo:
        if (len) kodak_text_block(len);
        break;
      case kodak_tag::kFlashCompensation: imgdata.makernotes.common.flash_ec = (float)getreal((int)type); break;
      case kodak_tag::kWbMode: selected = map_code((int)getint((int)type), k1020); break;
      case kodak_tag::kWbMultipliers:
        if (len == 72) {
          in->seek(40, SEEK_CUR);
          for (int c = 0; c < 3; c++) {
            const unsigned v = get2();
            // The stored values are inverse gains: 1024 gives 2.0. A zero is read as 1 to avoid
            // dividing by it.
            C.camera_multipliers[c] = 2048.0f / (float)(v ? v : 1);
          }
          // Keeps later balance records from replacing these multipliers, unless another mode
          // entry follows.
          selected = -2;
        }
        break;
      case kodak_tag::kCameraTemperature:
        if (len == 1) imgdata.makernotes.common.camera_temperature = (float)getreal((int)type);
        break;
      case kodak_tag::kSensorTemperature:
        if (len == 1) imgdata.makernotes.common.sensor_temperature = (float)getreal((int)type);
        break;
      case kodak_tag::kRommDaylight: case kodak_tag::kKdcRommDaylight:
        // Daylight is the one illuminant whose matrix also goes to romm_coeff; the others are just
        // stored.
        if (len == 9 && KodakIllumMatrix(type, &matrices[0][0][0])) romm_coeff(matrices[0]);
        break;
      case kodak_tag::kRommTungsten: case kodak_tag::kRommFluorescent: case kodak_tag::kRommFlash:
      case kodak_tag::kRommCustom: case kodak_tag::kRommAuto:
        if (len == 9) KodakIllumMatrix(type, &matrices[tag - kodak_tag::kRommDaylight][0][0]);
        break;
      case kodak_tag::kKdcRommTungsten: case kodak_tag::kKdcRommFluorescent: case kodak_tag::kKdcRommFlash:
      case kodak_tag::kKdcRommCustom: case kodak_tag::kKdcRommAuto:
        if (len == 9) KodakIllumMatrix(type, &matrices[tag - kodak_tag::kKdcRommDaylight][0][0]);
        break;
      case kodak_tag::kWbDaylight: Kodak_DCR_WBtags(1, type, selected); break;
      case kodak_tag::kWbTungsten: Kodak_DCR_WBtags(3, type, selected); break;
      case kodak_tag::kWbFluorescent: Kodak_DCR_WBtags(2, type, selected); break;
      case kodak_tag::kWbFlash: Kodak_DCR_WBtags(4, type, selected); break;
      case kodak_tag::kWbCustom: Kodak_DCR_WBtags(83, type, selected); break;
      case kodak_tag::kWbAuto:
        // Without a known mode, the automatic record becomes the camera's balance. The KDC
        // automatic record has no such fallback.
        if (selected == -1) selected = 82;
        Kodak_DCR_WBtags(82, type, selected);
        break;
      case kodak_tag::kIsoCalibrationGain: K.iso_calibration_gain = (float)getreal((int)type); break;
      case kodak_tag::kAnalogIso: imgdata.exposure.iso_speed = K.analog_iso = (float)getreal((int)type); break;
      case kodak_tag::kLinearTable: linear_table(len); break;
      case kodak_tag::kInternalBodySerial:
        stread(imgdata.shooting.internal_body_serial, len < 64 ? len : 64, in);
        break;
      case kodak_tag::kLevel18Percent: {
        const unsigned v = get2();
        K.val018percent = (unsigned short)v;
        // Scales the 18 % level up to 170 %: 180 gives 1700. The 100 % entry writes the same
        // fields, so the later of the two wins.
        for (unsigned& w : C.linear_maximum) w = (unsigned)(v / 18.0 * 170.0);
        break;
      }
      case kodak_tag::kLevel100Percent: {
        const unsigned short v = get2();
        K.val100percent = v;
        for (unsigned& w : C.linear_maximum) w = v;
        break;
      }
      case kodak_tag::kLevel170Percent: K.val170percent = get2(); break;
      case kodak_tag::kKdcBodySerial: stread(imgdata.shooting.body_serial, len < 64 ? len : 64, in); break;
      case kodak_tag::kKdcWbMode: selected = map_code(in->get_char(), k64013); break;
      case kodak_tag::kKdcWidth: imgdata.sizes.width = (unsigned short)getint((int)type); break;
      // Rounds an odd height up to the next even one: 3001 becomes 3002 and 3000 stays.
      case kodak_tag::kKdcHeight: imgdata.sizes.height = (unsigned short)((getint((int)type) + 1) & ~1u); break;
      // Type 8 is the TIFF signed short and is taken as stored; with another type the offset is
      // one higher, so 20 becomes 21.
      case kodak_tag::kKdcOffsetLeft: K.offset_left = (short)((short)get2() + (type != 8)); break;
      case kodak_tag::kKdcOffsetTop: K.offset_top = (short)((short)get2() + (type != 8)); break;
      case kodak_tag::kKdcWbAuto: Kodak_KDC_WBtags(82, selected); break;
      case kodak_tag::kKdcWbTungsten: Kodak_KDC_WBtags(3, selected); break;
      case kodak_tag::kKdcWbFluorescent: Kodak_KDC_WBtags(2, selected); break;
      case kodak_tag::kKdcWbDaylight: Kodak_KDC_WBtags(1, selected); break;
      case kodak_tag::kKdcWbShade: Kodak_KDC_WBtags(11, selected); break;
      default: break;
    }
  }
  return 0;
}
