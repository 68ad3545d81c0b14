// Canon maker-note entries: shot data, lens name and mount, crop and sensor
// geometry, AF records, lighting options and the colour-data record with the
// as-shot white balance, presets, temperature table, small-raw multipliers
// and black and white levels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/canon_tags.h"
#include "rawlib/makernotes/canon_wb_tables.h"
#include "rawlib/makernotes/real_to_int.h"

namespace {

constexpr int kAutoRow = 82;  // "Camera Auto"

// Canon exposure value: 1/32 steps, with 12 and 20 standing for thirds.
float canon_ev(short v) {
  const int a = v < 0 ? -v : v;
  const int f = a & 0x1F;
  const float frac = f == 12 ? 32.f / 3 : f == 20 ? 64.f / 3 : (float)f;
  const float ev = ((a & 0xFFE0) + frac) / 32.f;
  return v < 0 ? -ev : ev;
}

// 2^x, or 0 outside -64..64.
float pow2_or_zero(double x) {
  return x < -64 || x > 64 ? 0.f : (float)std::pow(2.0, x);
}

// Layouts of the colour-data record by class; byte positions from its start.
struct ColorLayout {
  int cls;
  const short* counts;
  int as_shot, auto_, slot110;  // -1: not in this layout
  int custom[4];                // Custom1, Custom2, Custom3, Camera Custom
  int sraw;
  int presets, skip_b;  // Canon_WBpresets(2, skip_b) at `presets`
  int ct;
  bool ct_layout_b;
  int second_black;
};

constexpr short kCounts1[] = {582, 0};
constexpr short kCounts2[] = {653, 0};
constexpr short kCounts3[] = {796, 0};
constexpr short kCounts4[] = {674, 692, 702, 1227, 1250, 1251, 1337, 1338, 1346, 0};
constexpr short kCounts6[] = {1273, 1275, 0};
constexpr short kCounts7[] = {1312, 1313, 1316, 1506, 0};
constexpr short kCounts8[] = {1353, 1560, 1592, 1602, 0};
constexpr short kCounts9[] = {1816, 1820, 1824, 0};
constexpr short kCounts10[] = {1770, 2024, 3656, 0};
constexpr short kCounts11[] = {3778, 3973, 0};

constexpr ColorLayout kLayouts[] = {
    {1, kCounts1, 50, 60, -1, {130, 140, -1, -1}, -1, 70, 2, 150, false, -1},
    {2, kCounts2, 68, 48, -1, {288, 298, 308, -1}, -1, 78, 12, 328, false, -1},
    {3, kCounts3, 126, 136, 146, {226, 236, 246, 256}, -1, 156, 12, 266, true, -1},
    {4, kCounts4, 126, 136, 146, {-1, -1, -1, -1}, 156, 166, 12, 336, true, -1},
    {6, kCounts6, 126, 136, 146, {-1, -1, -1, -1}, 196, 206, 12, 376, true, -1},
    {7, kCounts7, 126, 136, 146, {-1, -1, -1, -1}, 246, 256, 12, 426, true, -1},
    {8, kCounts8, 126, 136, 146, {-1, -1, -1, -1}, 256, 266, 12, 526, true, -1},
    {9, kCounts9, 142, 152, 162, {-1, -1, -1, -1}, -1, 272, 12, 532, true, 658},
    {10, kCounts10, 170, 180, 190, {-1, -1, -1, -1}, -1, 300, 12, 560, true, 686},
    {11, kCounts11, 210, 220, 230, {-1, -1, -1, -1}, -1, 410, 12, 600, true, 726},
};
constexpr int kCustomRows[4] = {90, 91, 92, 83};

const ColorLayout* layout_for(unsigned count) {
  for (const ColorLayout& l : kLayouts)
    for (const short* c = l.counts; *c; c++)
      if ((unsigned)*c == count) return &l;
  return nullptr;
}

// Black and white positions of a layout for a record's sub-version
// (-1: not read).
void levels_at(int cls, int subver, int& black, int& white) {
  black = white = -1;
  switch (cls) {
    case 1:
      black = 332;
      break;
    case 2:
      black = 572;
      break;
    case 3:
      black = 392;
      break;
    case 4:
      if (subver == 4 || subver == 5)
        black = 1384, white = 1392;
      else if (subver == 6 || subver == 7)
        black = 1430, white = 1438;
      else if (subver == 9)
        black = 1438, white = 1446;
      else
        black = 462;
      break;
    case 6:
      black = 958, white = 966;
      break;
    case 7:
      if (subver == 10)
        black = 1008, white = 1016;
      else if (subver == 11)
        black = 1456, white = 1464;
      break;
    case 8:
      if (subver == 14)
        black = 1112, white = 1120;
      else
        black = 1556, white = 1564;
      break;
    case 9:
      black = 1584, white = 1592;
      break;
    case 10:
      black = 1612, white = 1620;
      break;
    case 11:
      black = 1272, white = 1280;
      break;
    default:
      break;
  }
}

// Aspect (ratio x 1000) of the aspect codes of tag 0x009A; other codes
// give aspect 1.
struct canon_aspect_t {
  unsigned code;
  unsigned short aspect;
};
constexpr canon_aspect_t kAspects[] = {{0, 1500}, {12, 1500}, {13, 1500}, {1, 1000},
                                       {2, 1333}, {258, 1333}, {7, 1777},  {8, 1250}};

}  // namespace

// Four levels in the file order R, G, G2, B.
static void read_rggb(Corvid& c, int* out) {
  out[0] = c.get2();
  out[1] = c.get2();
  out[3] = c.get2();
  out[2] = c.get2();
}

static void read_rggb(Corvid& c, float* out) {
  int v[4];
  read_rggb(c, v);
  for (int i = 0; i < 4; i++) out[i] = (float)v[i];
}

void Corvid::parseCanonMakernotes(unsigned tag, unsigned type, unsigned len, unsigned makernote_source) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_colordata_t& color = imgdata.color;
  const bool raw = makernote_source == 0;
  // Bytes of the entry's value.
  const unsigned long long bytes =
      (unsigned long long)len * (unsigned)tagtype_dataunit_bytes[type < 20 ? type : 0];

  switch (tag) {
    case canon_tag::kCameraSettings:
      Canon_CameraSettings(len);
      break;
    case canon_tag::kFocalLength:
      L.focal_type = (short)get2();
      L.cur_focal = get2();
      if (L.focal_units >= 2) L.cur_focal /= L.focal_units;
      break;
    case canon_tag::kShotInfo:
      canon_shot_info(len, makernote_source);
      break;
    case canon_tag::kFirmwareVersion:
      if (raw) {
        char line[64] = {};
        if (!in->gets(line, 64)) line[0] = 0;
        line[63] = 0;
        memcpy(color.model_extra, line, sizeof line);
      }
      break;
    case canon_tag::kFileNumber:
      if (raw) imgdata.exposure.shot_order = get4();
      break;
    case canon_tag::kOwnerName:
      // The owner name stays terminated whatever the file holds.
      if (raw) stread(imgdata.exposure.artist, sizeof imgdata.exposure.artist, in);
      break;
    case canon_tag::kSerialNumber:
      snprintf(imgdata.shooting.body_serial, sizeof imgdata.shooting.body_serial, "%u", get4());
      break;
    case canon_tag::kAfInfo:
    case canon_tag::kAfInfo2:
    case canon_tag::kAfInfo3:
      if (!common.afcount) read_af_block(tag, len);
      break;
    case canon_tag::kPowerShotWhiteBalance:
      if (raw) canon_powershot_wb((unsigned)std::min(bytes, 0xFFFFFFFFULL));
      break;
    case canon_tag::kRawArea:
      if (raw) canon_raw_area();
      break;
    case canon_tag::kFileInfo:
      if (!canon.rf_lens_id && bytes >= 124) {
        in->seek(122, SEEK_CUR);
        canon.rf_lens_id = get2();
      }
      break;
    case canon_tag::kLensModel:
      if (!L.lens[0]) {
        unsigned char name[64] = {};
        in->read(name, 1, 64);
        canon_lens_name(name, true);
      }
      break;
    case canon_tag::kAspectInfo: canon_aspect_crop(); break;
    case canon_tag::kWhiteBalanceTable:
      // The white-balance number picks a 48-byte row inside the table.
      if (raw && canon.wb_index >= 0 && 48ULL * (unsigned)canon.wb_index + 6 <= bytes) {
        in->seek(48LL * canon.wb_index, SEEK_CUR);
        for (int c = 0; c < 3; c++) color.camera_multipliers[c] = get2();
      }
      break;
    case canon_tag::kColorBalance: {
      const long long save = in->tell();
      in->seek(2, SEEK_CUR);
      read_rggb(*this, color.wb_presets[kAutoRow]);
      Canon_WBpresets(0, 0);
      in->seek(save, SEEK_SET);
      break;
    }
    case canon_tag::kColorSpace: {
      const unsigned short cs = get2();
      common.color_space = cs == 1 || cs == 2 ? cs : 255;
      break;
    }
    case canon_tag::kSensorInfo:
      canon_sensor_info();
      break;
    case canon_tag::kColorData:
      if (len >= 501) canon_color_data(len);
      break;
    case canon_tag::kAfMicroAdjust: {
      get4();
      canon.af_micro_adj_mode = (int)get4();
      const unsigned n = get4(), d = get4();
      if (d) canon.af_micro_adj_value = (float)n / (float)d;
      break;
    }
    case canon_tag::kLightingOptimizer: canon_lighting_optimizer(); break;
    case canon_tag::kMultiExposure:
      if (raw) canon_multishot(len);
      break;
    case canon_tag::kTag4026:
      in->seek(44, SEEK_CUR);
      canon.tag_4026 = get4();
      break;
    default:
      break;
  }
}

// Tag 0x0081 of the first raw format: where the data starts, and its size
// read from the data's own header.
void Corvid::canon_raw_area() {
  unpacker_data.data_offset = get4();
  internal_data.input->seek(unpacker_data.data_offset + 41, SEEK_SET);
  imgdata.sizes.raw_height = (unsigned short)(get2() * 2);
  imgdata.sizes.raw_width = get2();
  imgdata.identity.filters = 0x61616161;
}

// Tag 0x009A: the aspect code and the crop of that aspect.
void Corvid::canon_aspect_crop() {
  const unsigned code = get4();
  imgdata.sizes.raw_aspect = 1;
  for (const canon_aspect_t& a : kAspects)
    if (a.code == code) {
      imgdata.sizes.raw_aspect = a.aspect;
      break;
    }
  corvid_raw_inset_crop_t& crop = imgdata.sizes.raw_inset_crops[0];
  crop.width = (unsigned short)get4();
  crop.height = (unsigned short)get4();
  crop.left = (unsigned short)get4();
  crop.top = (unsigned short)get4();
}

// Tag 0x4018: auto lighting optimizer and highlight tone priority; the
// priority lowers the exposure calibration by its steps.
void Corvid::canon_lighting_optimizer() {
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  internal_data.input->seek(8, SEEK_CUR);
  const unsigned alo = get4();
  canon.auto_lighting_optimizer = (short)std::min(alo, 3u);
  const unsigned t = get4();
  canon.highlight_tone_priority = t <= 5 ? (int)t : 0;
  if (canon.highlight_tone_priority)
    imgdata.makernotes.common.exposure_calibration_shift -= (float)canon.highlight_tone_priority;
}

// Tag 0x4021: the multi-shot mode; a multi-shot file is white-balanced
// already, so the multipliers become equal. Read from a CR3's timed
// metadata, its first two words are kept apart too: the CR3 track choice
// evens the multipliers again once the whole track is read.
void Corvid::canon_multishot(unsigned len) {
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  unsigned* ms = canon.multishot;
  if (!(ms[0] = get4()) || !(ms[1] = get4())) return;
  if (unpacker_data.ctmd_record_flag) {
    canon.ctmd_value1 = ms[0];
    canon.ctmd_value2 = ms[1];
  }
  if (len >= 4) {
    ms[2] = get4();
    ms[3] = get4();
  }
  for (float& m : imgdata.color.camera_multipliers) m = 1024.f;
}

// Shot information (tag 0x0004), positions in 16-bit values. DNG-kept notes
// give only the flash, temperature and aperture values.
void Corvid::canon_shot_info(unsigned len, unsigned makernote_source) {
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  corvid_exposure_info_t& ex = imgdata.exposure;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  unsigned short v[22] = {};
  const unsigned n = len < 22 ? len : 22;
  for (unsigned i = 0; i < n; i++) v[i] = get2();
  auto has = [&](unsigned i) { return i < n; };

  if (makernote_source == 0 && has(11)) {
    canon.auto_iso = (short)v[1];
    canon.base_iso = (short)v[2];
    if (canon.base_iso != 0x7FFF) {
      const double x = (canon.auto_iso + canon.base_iso) / 32.0 - 5;
      common.real_iso = x < -64 || x > 64 ? 0.f : (float)std::floor(std::pow(2.0, x) * 100);
      if (ex.iso_speed == 0 || ex.iso_speed == 65535) ex.iso_speed = common.real_iso;
    }
    const short t = (short)v[5];
    if (t != -1 && ex.shutter == 0) ex.shutter = pow2_or_zero(-t / 32.0);
    canon.wb_index = v[7];
    ex.shot_order = v[9];
  }
  if (has(12) && v[12]) common.camera_temperature = (float)((short)v[12] - 128);
  if (has(13) && (short)v[13] != -1) common.flash_gn = (short)v[13] / 32.f;
  if (has(15)) common.flash_ec = canon_ev((short)v[15]);
  if (has(4)) {
    if (v[4] == 0xFFE0)
      L.cur_ap = 0;
    else if (v[4] != 0x7FFF)
      L.cur_ap = canonConvertAperture(v[4]);
    if (L.cur_ap < 0.7f && has(21)) L.cur_ap = canonConvertAperture(v[21]);
  }
  if (ex.aperture == 0) ex.aperture = L.cur_ap;
}

// PowerShot white-balance lines (tag 0x0029): ten 32-byte lines of levels
// G, R, B, G2; `bytes` is the size of the entry's value.
void Corvid::canon_powershot_wb(unsigned bytes) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_colordata_t& color = imgdata.color;
  if (bytes < 8 + 10 * 32) return;  // a table too short for its lines
  in->seek(8, SEEK_CUR);
  const int as_shot = Canon_wbi2std[imgdata.makernotes.canon.wb_index];
  bool matched = false;
  for (unsigned i = 0; i < Canon_G9_linenums_2_StdWBi.count; i++) {
    const int s = Canon_G9_linenums_2_StdWBi[i];
    int* p = color.wb_presets[s];
    p[1] = (int)get4();
    p[0] = (int)get4();
    p[2] = (int)get4();
    p[3] = (int)get4();
    in->seek(16, SEEK_CUR);
    if (s == as_shot) {
      for (int c = 0; c < 4; c++) color.camera_multipliers[c] = (float)p[c];
      matched = true;
    }
  }
  if (!matched)
    for (int c = 0; c < 4; c++) color.camera_multipliers[c] = (float)color.wb_presets[kAutoRow][c];
}

// Sensor information (tag 0x00E0): sizes, the default crop and the left
// masked strip, each stored top, left, bottom, right.
void Corvid::canon_sensor_info() {
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  get2();
  canon.sensor_width = (short)get2();
  canon.sensor_height = (short)get2();
  internal_data.input->seek(4, SEEK_CUR);
  for (int area : {0, 2}) {
    corvid_sensor_area_t& a = canon.sensor_areas[area];
    a.l = (short)get2();
    a.t = (short)get2();
    a.r = (short)get2();
    a.b = (short)get2();
  }
}

// The colour-data record (tag 0x4001); `len` counts its 16-bit values.
void Corvid::canon_color_data(unsigned len) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_canon_makernotes_t& canon = imgdata.makernotes.canon;
  corvid_colordata_t& color = imgdata.color;
  const long long S = in->tell();
  const unsigned long long bytes = 2ULL * len;
  // Positions outside the record are not read.
  auto at = [&](int pos, int size) {
    if (pos < 0 || (unsigned long long)pos + (unsigned)size > bytes) return false;
    in->seek(S + pos, SEEK_SET);
    return true;
  };
  const int subver = get2();
  const ColorLayout* l = layout_for(len);
  const int cls = l ? l->cls : len == 5120 ? 5 : 0;
  if (cls != 1 && cls != 2) canon.color_data_sub_ver = subver;
  if (cls) canon.color_data_ver = cls;
  int black = -1, white = -1, second_black = -1;

  if (cls == 5) {
    if (at(142, 8)) read_rggb(*this, color.camera_multipliers);
    if (subver == 0xFFFD) {
      const int rows[3] = {kAutoRow, 110, 255};
      for (int i = 0; i < 3; i++)
        if (at(152 + 10 * i, 8)) read_rggb(*this, color.wb_presets[rows[i]]);
      if (at(182, 68)) Canon_WBpresets(2, 12);
      if (at(372, 150)) Canon_WBCTpresets(2);
      black = 528;
    } else if (subver == 0xFFFC) {
      const int rows[3] = {kAutoRow, 110, 255};
      for (int i = 0; i < 3; i++)
        if (at(158 + 16 * i, 8)) read_rggb(*this, color.wb_presets[rows[i]]);
      if (at(206, 104)) Canon_WBpresets(8, 24);
      if (at(478, 8)) read_rggb(*this, color.wb_presets[15]);
      if (at(510, 150)) Canon_WBCTpresets(2);
      black = 666;
      white = 2770;
    }
  } else if (l) {
    if (at(l->as_shot, 8)) read_rggb(*this, color.camera_multipliers);
    if (at(l->auto_, 8)) read_rggb(*this, color.wb_presets[kAutoRow]);
    if (l->slot110 >= 0 && at(l->slot110, 8)) read_rggb(*this, color.wb_presets[110]);
    for (int i = 0; i < 4; i++)
      if (l->custom[i] >= 0 && at(l->custom[i], 8)) read_rggb(*this, color.wb_presets[kCustomRows[i]]);
    if (l->sraw >= 0 && at(l->sraw, 8)) {
      int v[4];
      read_rggb(*this, v);
      const float m = std::max({v[0], v[1], v[2], v[3], 0}) / 1024.f;
      for (int c = 0; c < 4; c++) unpacker_data.sraw_multipliers[c] = corvid_mn::saturate_ushort(v[c] * m);
    }
    if (at(l->presets, 8 * 6 + 4 * 2 + l->skip_b)) Canon_WBpresets(2, l->skip_b);
    if (at(l->ct, 15 * 8)) {
      for (int i = 0; i < 15; i++) {
        unsigned short r, b;
        if (l->ct_layout_b) {
          get2();
          r = get2();
          b = get2();
        } else {
          r = get2();
          b = get2();
          get2();
        }
        float* row = color.wb_cct_presets[i];
        row[0] = get2();
        row[1] = 1024.f / std::max<unsigned short>(r, 1);
        row[2] = 1.f;
        row[3] = 1024.f / std::max<unsigned short>(b, 1);
        row[4] = 1.f;
      }
    }
    levels_at(cls, subver, black, white);
    second_black = l->second_black;
  }

  if (black >= 0 && at(black, 8)) {
    int v[4];
    read_rggb(*this, v);
    for (int c = 0; c < 4; c++) canon.channel_black_level[c] = v[c];
    canon.average_black_level = (v[0] + v[1] + v[2] + v[3]) >> 2;
  }
  if (white >= 0 && at(white, 4)) {
    canon.normal_white_level = get2();
    canon.specular_white_level = get2();
    for (unsigned& w : color.linear_maximum) w = (unsigned)canon.specular_white_level;
  }
  if (second_black >= 0 && canon.average_black_level == 0 && at(second_black, 8)) {
    int v[4];
    read_rggb(*this, v);
    int sum = 0;
    for (int c = 0; c < 4; c++) sum += canon.channel_black_level[c] + v[c];
    for (int c = 0; c < 4; c++) canon.channel_black_level[c] = v[c];
    canon.average_black_level = sum >> 2;
  }
  in->seek(S, SEEK_SET);
}
