// Olympus and OM Digital maker notes: the main directory and the small
// sub-directories 0x2030, 0x2031 and 0x2050; the entries of the equipment,
// camera-settings, image-processing and raw-information directories go to
// olympus_subdirs.cpp. The camera type identifies the body.
#include <cctype>
#include <cmath>
#include <cstring>

#include "rawlib/core/camera_code.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/makernote_tags.h"
#include "rawlib/makernotes/olympus_tags.h"

namespace {

unsigned long long body_code(const char* code) { return camera_code_value(code); }

bool is_one_of(unsigned long long id, std::initializer_list<const char*> codes) {
  for (const char* c : codes)
    if (id == body_code(c)) return true;
  return false;
}

}  // namespace

// A tag carries its parent directory in the upper 16 bits and the entry number in the lower 16:
// 0x20500300 splits into 0x2050 and 0x0300. Four parents are handed on with the short number;
// other tags are matched below on the full 32-bit value.
void Corvid::parseOlympusMakernotes(long long base, unsigned tag, unsigned type, unsigned len,
                                    unsigned makernote_source) {
  const unsigned sub = tag >> 16, t = tag & 0xFFFF;
  switch (sub) {
    case olympus_dir_tag::kEquipment: return parseOlympus_Equipment(t, type, len, makernote_source);
    case olympus_dir_tag::kCameraSettings: return parseOlympus_CameraSettings(base, t, type, len, makernote_source);
    case olympus_dir_tag::kImageProcessing: return parseOlympus_ImageProcessing(t, type, len, makernote_source);
    case olympus_dir_tag::kRawInfo: return parseOlympus_RawInfo(t, type, len, makernote_source);
    default: break;
  }
  corvid_olympus_makernotes_t& O = imgdata.makernotes.olympus;
  corvid_metadata_common_t& common = imgdata.makernotes.common;
  corvid_colordata_t& color = imgdata.color;
  // Serial, balance, matrix, black level and valid bits are taken from source 0 alone, so a note
  // from another source can't replace them.
  const bool camera = makernote_source == 0;
  switch (tag) {
    case olympus_tag::kSpecialMode:
      for (int& v : O.special_mode) {
        const unsigned m = get4();
        v = m > 254 ? -1 : (int)m;
      }
      break;
    case olympus_tag::kCameraType: getOlympus_CameraType2(); break;
    case olympus_tag::kSerialNumber:
    case olympus_tag::kSerialNumber2:
      if (camera && !imgdata.shooting.body_serial[0])
        stread(imgdata.shooting.body_serial, len < 64 ? len : 64, internal_data.input);
      break;
    case olympus_tag::kApertureValue: {
      // The exponent is half the stored value: 8 gives 2^4, or f/16. An exponent outside -64..64,
      // or a NaN, fails the test and stores 0.
      const double e = getreal((int)type) * 0.5;
      imgdata.lens.makernotes.cur_ap = e >= -64 && e <= 64 ? (float)std::pow(2.0, e) : 0.f;
      break;
    }
    case olympus_tag::kSensorTemperature: common.sensor_temperature = get2(); break;
    case olympus_tag::kLensTemperature: common.lens_temperature = get2(); break;
    case olympus_tag::kFocusMode:
      // 0xFFFF marks a field not filled yet. The main directory only fills such gaps, while the
      // settings and focus-info directories write their values regardless, so theirs win in either
      // order.
      if (O.focus_mode[0] == 0xFFFF) olympus_set_focus_mode(get2());
      break;
    case olympus_tag::kZoomStepCount:
      if (O.zoom_step_count == 0xFFFF) O.zoom_step_count = get2();
      break;
    case olympus_tag::kFocusStepCount:
      if (O.focus_step_count == 0xFFFF) O.focus_step_count = get2();
      break;
    case olympus_tag::kColorMatrix:
      if (camera && strcmp(imgdata.identity.software, "v757-71")) olympus_color_matrix();
      break;
    case olympus_tag::kBlackLevel:
      if (camera) olympus_black_levels();
      break;
    case olympus_tag::kRedBalance:
      if (camera) color.camera_multipliers[0] = get2() / 256.0f;
      break;
    case olympus_tag::kBlueBalance:
      if (camera) color.camera_multipliers[2] = get2() / 256.0f;
      break;
    case olympus_tag::kValidBits:
      if (camera) O.valid_bits = get2();
      break;
    case olympus_tag::kAfResult: O.af_result = get2(); break;
    case olympus_tag::kFocusStepInfinity:
      if (O.focus_step_infinity == 0xFFFF) O.focus_step_infinity = get2();
      break;
    case olympus_tag::kFocusStepNear:
      if (O.focus_step_near == 0xFFFF) O.focus_step_near = get2();
      break;
    case olympus_tag::kRawDevelopmentColorSpace:
    case olympus_tag::kRawDevelopment2ColorSpace:
      if (camera) olympus_set_color_space(get2());
      break;
    case olympus_tag::kFocusInfoAutoFocus: O.auto_focus = get2(); break;
    case olympus_tag::kFocusInfoZoomStepCount: O.zoom_step_count = get2(); break;
    case olympus_tag::kFocusInfoFocusStepCount: O.focus_step_count = get2(); break;
    case olympus_tag::kFocusInfoFocusStepInfinity: O.focus_step_infinity = get2(); break;
    case olympus_tag::kFocusInfoFocusStepNear: O.focus_step_near = get2(); break;
    case olympus_tag::kFocusInfoFocusDistance: {
      // The first word is the distance in thousandths, 2500 giving 2.5; the second is read and
      // dropped. From 0x7F000000 up the distance is stored as -1.
      const unsigned n = get4();
      get4();
      O.focus_distance = n < 0x7F000000u ? n / 1000.0 : -1.0;
      break;
    }
    case olympus_tag::kFocusInfoAfPoint: O.af_point = get2(); break;
    case olympus_tag::kFocusInfoSensorTemperature: getOlympus_SensorTemperature(len); break;
    default: break;
  }
}

void Corvid::olympus_set_focus_mode(unsigned short v) {
  // A 1 becomes 10 in both copies here, whereas the settings directory stores its mode unmapped.
  const unsigned short stored = v == 1 ? 10 : v;
  imgdata.makernotes.olympus.focus_mode[0] = stored;
  imgdata.shooting.focus_mode = (short)stored;
}

void Corvid::olympus_set_color_space(unsigned short v) {
  // The raw code is kept because olympus_color_matrix tests it for 0; the common block gets a
  // translated code, 255 for an unknown one.
  imgdata.makernotes.olympus.color_space = v;
  imgdata.makernotes.common.color_space = v == 0 ? 1 : v == 1 ? 2 : v == 2 ? 4 : 255;
}

// Nine signed 16-bit values / 256: the colour matrix when the colour space
// is sRGB (0), the correction matrix otherwise.
void Corvid::olympus_color_matrix() {
  // The target is chosen at the moment of the call, so a colour space read after the matrix does
  // not move it. The fourth column of the target is left as it was.
  float(&m)[3][4] = imgdata.makernotes.olympus.color_space == 0
                        ? imgdata.color.camera_matrix
                        : imgdata.color.color_correction_matrix;
  // The cast makes the value signed: 0xFF80 is -128 and gives -0.5, where the unsigned value would
  // give 255.5.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 3; c++) m[r][c] = (short)get2() / 256.0f;
}

// Four 16-bit values into black entries 0, 1, 3, 2.
void Corvid::olympus_black_levels() {
  static const int kOrder[4] = {0, 1, 3, 2};
  for (int i : kOrder) imgdata.color.black_table[i] = get2();
}

void Corvid::getOlympus_SensorTemperature(unsigned len) {
  const unsigned long long id = unpacker_data.olympus_type_id;
  // The scale depends on the body, so without an id nothing is read or stored; the camera type has
  // to be parsed first.
  if (!id) return;
  const short t = (short)get2();
  float& out = imgdata.makernotes.common.sensor_temperature;
  if (id == body_code("D4040") || len != 1 || id == body_code("S0036")) {
    out = t;
  } else if (t != 0 && t != -32768) {
    // 0 and -32768 leave the temperature alone. Below 200 the value is used as it stands; from 200
    // up it goes through a falling line, 500 giving about 26.4.
    out = t < 200 ? (float)t : (float)(t * -0.120228 + 86.47496);
  }
}

void Corvid::getOlympus_CameraType2() {
  unsigned long long& id = unpacker_data.olympus_type_id;
  // Two directories call this; the first non-zero id stays and later calls read nothing.
  if (id) return;
  char* text = imgdata.makernotes.olympus.camera_type2;
  internal_data.input->read(text, 1, 6);
  text[5] = 0;
  unsigned long long v = 0;
  if (text[0]) {
    v = (unsigned char)text[0];
    for (int i = 1; i < 5; i++) {
      const unsigned char c = (unsigned char)text[i];
      if (!c) break;
      // Padding ends the code and is cut from the text too. The text S0003 packs to 0x5330303033,
      // first character in the highest byte.
      if (isspace(c)) {
        text[i] = 0;
        break;
      }
      v = v << 8 | c;
    }
  }
  // For NORMA the model name decides, so it must be set by now: SP510UZ gives 0, which leaves the
  // id open for a later call, and other models give D4322.
  if (v == body_code("NORMA"))
    v = strcmp(imgdata.identity.model, "SP510UZ") ? body_code("D4322") : 0;
  id = v;
  unpacker_data.camera_model_id = v;
  imgdata.makernotes.unique_camera_id = v;
  setOlympusBodyFeatures(v);
}

void Corvid::setOlympusBodyFeatures(unsigned long long id) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  L.cam_id = id;
  unsigned long long lead = id;  // the first two characters
  while (lead > 0xFFFF) lead >>= 8;
  const bool s0 = lead == ((unsigned long long)'S' << 8 | '0');
  // Codes of equal length compare as numbers in the same order as their text, which is what makes
  // this range test work.
  if (s0 && ((id >= body_code("S0003") && id <= body_code("S0018")) ||
             is_one_of(id, {"S0023", "S0029", "S0030", "S0033"}))) {
    L.camera_format = 8;
    L.camera_mount = 9;
  } else if (s0 || is_one_of(id, {"D4540", "D4541", "K0055"})) {
    L.camera_format = 8;
    L.camera_mount = 10;
  } else {
    // Bodies outside these two lists keep the format they had. The whole branch sets both mounts,
    // whereas the branches above leave lens_mount alone.
    if (is_one_of(id, {"D4546", "D4585", "D4586", "D4593", "D4603", "D4605"}))
      L.camera_format = 6;
    else if (is_one_of(id, {"D4531", "D4572"}))
      L.camera_format = 7;
    L.camera_mount = 43;
    L.lens_mount = 43;
  }
}
