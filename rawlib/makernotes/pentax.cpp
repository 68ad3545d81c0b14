// The Pentax maker note (also written by Ricoh-branded Pentax bodies and,
// in the Pentax layout, by Samsung DNGs): body class, ISO, white balance,
// colour-temperature table, levels, colour matrix, crop, AF data, serials.
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/pentax_tags.h"
#include "rawlib/makernotes/pentax_tables.h"

namespace {

// Rows of the 0x0221 table: at most this many.
constexpr unsigned kMaxTemperatureRows = 64;
// The kelvin value of a 0x0221 row is this minus the stored value.
constexpr unsigned kKelvinBase = 53190;

// End of data reads as 0xFF, so callers get a value in 0..255 and need no separate test.
int next_byte(Corvid& c) {
  const int b = c.internal_data.input->get_char();
  return b < 0 ? 0xFF : b;
}

void skip(Corvid& c, long long bytes) { c.internal_data.input->seek(bytes, SEEK_CUR); }

// Four 16-bit values in the stored order R, G, B, G2 into R, G, G2, B slots.
void read_quad_0132(Corvid& c, int* row) {
  // The third value read goes to slot 3 and the fourth to slot 2: 10, 20, 30, 40 becomes 10, 20,
  // 40, 30. Black levels, multipliers and presets all come through here.
  static const int kSlot[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; i++) row[kSlot[i]] = c.get2();
}

bool is_af_exempt_model(unsigned long long id) {
  return id == 77760 || id == 77970 || id == 77980 || id == 78400;
}

}  // namespace

void Corvid::setPentaxBodyFeatures(unsigned long long id) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  L.cam_id = id;
  // The first table entry that lists the id ends the search. Body format and mount are copied as
  // they are; a 0 in a lens column or the focal type means no statement, and that field keeps its
  // value.
  for (size_t i = 0; i < pentax_body_class_count; i++) {
    const pentax_body_class_t& k = pentax_body_classes[i];
    for (size_t j = 0; j < k.count; j++) {
      if (k.ids[j] != id) continue;
      L.camera_format = k.body_format;
      L.camera_mount = k.body_mount;
      if (k.lens_format) L.lens_format = k.lens_format;
      if (k.lens_mount) L.lens_mount = k.lens_mount;
      if (k.focal_type) L.focal_type = k.focal_type;
      return;
    }
  }
  // An id found in no table entry gets mount 43 on both sides, with the formats left alone.
  L.camera_mount = 43;
  L.lens_mount = 43;
}

void Corvid::PentaxISO(unsigned short code) {
  for (size_t i = 0; i < pentax_iso_code_count; i++)
    if (pentax_iso_codes[i].code == code) {
      imgdata.exposure.iso_speed = (float)pentax_iso_codes[i].iso;
      return;
    }
  imgdata.exposure.iso_speed = 65535.0f;
}

// The kind records which encoding the value came in: 1 for the 11-bit mask, 2 for a 16-bit value,
// 3 for a 32-bit one, 4 for the AF-info byte. Callers with no point in focus store -1 themselves
// and leave the kind as it was.
void Corvid::pentax_af_points(int value, int kind) {
  corvid_pentax_makernotes_t& P = imgdata.makernotes.pentax;
  P.af_points_in_focus = value;
  P.af_points_in_focus_version = kind;
}

// A copy of the block kept as one of the four AF data entries.
void Corvid::pentax_keep_block(unsigned tag, unsigned len) {
  corvid_metadata_common_t& C = imgdata.makernotes.common;
  // Once four blocks are kept, the camera settings are not decoded either.
  if (C.afcount >= 4) return;
  const unsigned char* block = read_af_block(tag, len).af_info_data;
  // Byte 10 is the last one used below, so 11 bytes are the minimum. Blocks of other lengths are
  // read but not decoded.
  if (tag != pentax_tag::kCameraSettings || len < 11 || len > 24) return;
  corvid_pentax_makernotes_t& P = imgdata.makernotes.pentax;
  // One byte holds two fields: 0x35 gives point mode 3 and focus mode 5.
  P.af_point_mode = block[3] >> 4;
  P.focus_mode[1] = block[3] & 0x0F;
  P.af_point_selected_area = sget2(block + 4);
  P.cs_byte10 = block[10] & 0x0F;
}

// Tag 0x0221: kelvin and R, G, B, G2 rows. A stored value above the base
// would give a kelvin value that wraps to about 4.29e9: such rows are
// dropped, the later rows still fill the table from the top.
void Corvid::pentax_temperature_table() {
  const unsigned n = get2();
  if (n < 1 || n > kMaxTemperatureRows) return;
  unsigned stored = 0;
  for (unsigned i = 0; i < n; i++) {
    const unsigned k = get2();
    // A row is 8 bytes: kelvin, two unused bytes, red, blue. All of them are consumed before the
    // test on k, so a dropped row does not shift the next one.
    skip(*this, 2);
    const float r = get2();
    const float b = get2();
    if (k > kKelvinBase) continue;
    float* row = imgdata.color.wb_cct_presets[stored++];
    // A stored 48190 gives 5000 K. The rows carry no greens, which get a fixed 8192.
    row[0] = (float)(kKelvinBase - k);
    row[1] = r;
    row[2] = 8192.0f;
    row[3] = b;
    row[4] = 8192.0f;
  }
}

// Each case reads from the current stream position. The model id should come early: the body
// class, the lens parser and the AF-info exemption all use what kModelId stored.
void Corvid::parsePentaxMakernotes(long long, unsigned tag, unsigned type, unsigned len,
                                   unsigned makernote_source) {
  corvid_pentax_makernotes_t& P = imgdata.makernotes.pentax;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_shooting_info_t& S = imgdata.shooting;
  corvid_colordata_t& C = imgdata.color;
  Corvid_abstract_datastream* in = internal_data.input;
  const bool camera = makernote_source == 0;

  switch (tag) {
    case pentax_tag::kModelId:
      unpacker_data.camera_model_id = get4();
      imgdata.makernotes.unique_camera_id = unpacker_data.camera_model_id;
      setPentaxBodyFeatures(unpacker_data.camera_model_id);
      break;
    case pentax_tag::kQuality: P.quality = get2(); break;
    case pentax_tag::kFocusMode: S.focus_mode = (short)(P.focus_mode[0] = get2()); break;
    case pentax_tag::kAfPointSelected:
      S.af_point = (short)(P.af_point_selected[0] = get2());
      if (len == 2) P.af_point_selected[1] = get2();
      break;
    case pentax_tag::kAfPointsInFocus:
      // Each width has its own mark for no point in focus: 0xFFFF in a 16-bit value, 0 in a 32-bit
      // one. Both store -1.
      if (type == 3) {
        const unsigned short v = get2();
        if (v == 0xFFFF)
          P.af_points_in_focus = -1;
        else
          pentax_af_points(v, 2);
      } else if (type == 4) {
        const unsigned v = get4();
        if (!v)
          P.af_points_in_focus = -1;
        else
          pentax_af_points((int)v, 3);
      }
      break;
    case pentax_tag::kFocusPosition: P.focus_position = get2(); break;
    case pentax_tag::kFNumber: L.cur_ap = get2() / 10.0f; break;
    case pentax_tag::kIso: PentaxISO(get2()); break;
    case pentax_tag::kMeteringMode: S.metering_mode = (short)get2(); break;
    case pentax_tag::kBlueBalance: C.camera_multipliers[2] = get2() / 256.0f; break;
    case pentax_tag::kRedBalance: C.camera_multipliers[0] = get2() / 256.0f; break;
    case pentax_tag::kFocalLength: L.cur_focal = get4() / 100.0f; break;
    case pentax_tag::kDriveMode:
      for (unsigned char& b : P.drive_mode) b = (unsigned char)next_byte(*this);
      S.drive_mode = P.drive_mode[0];
      break;
    case pentax_tag::kColorSpace: {
      const unsigned short v = get2();
      imgdata.makernotes.common.color_space = v == 0 ? 1 : v == 1 ? 2 : 255;
      break;
    }
    case pentax_tag::kImageAreaOffset:
      imgdata.sizes.raw_inset_crops[0].left = get2();
      imgdata.sizes.raw_inset_crops[0].top = get2();
      break;
    case pentax_tag::kRawImageSize:
      imgdata.sizes.raw_inset_crops[0].width = get2();
      imgdata.sizes.raw_inset_crops[0].height = get2();
      break;
    case pentax_tag::kAfPointsInFocus2:
      if (type == 7 && len == 4) {
        // Only the low 11 bits count, so a value with just higher bits set means no point in
        // focus.
        const unsigned v = get4() & 0x7FF;
        if (!v)
          P.af_points_in_focus = -1;
        else
          pentax_af_points((int)v, 1);
      }
      break;
    case pentax_tag::kLensRecord: {
      // The high byte is read in a statement of its own, because C++ does not fix the order of two
      // calls within one sum. Bytes 4 and 18 give 1042.
      const int hi = next_byte(*this);
      L.lens_id = (unsigned long long)(hi * 256 + next_byte(*this));
      break;
    }
    case pentax_tag::kCameraTemperature: imgdata.makernotes.common.camera_temperature = (float)next_byte(*this); break;
    // Type 9 is a signed 32-bit value in 1/256 EV, -128 giving -0.5; other types are read as one
    // signed byte in sixths.
    case pentax_tag::kFlashExposureComp:
      // Flash compensation is signed: a byte of 0xFA is -1 EV.
      imgdata.makernotes.common.flash_ec =
          type == 9 ? (float)(getreal(9) / 256.0) : (float)(signed char)next_byte(*this) / 6.0f;
      break;
    case pentax_tag::kShakeReduction:
      skip(*this, 1);
      S.image_stabilization = (short)next_byte(*this);
      break;
    case pentax_tag::kDynamicRangeExpansion:
      for (unsigned char& b : P.dynamic_range_expansion) b = (unsigned char)next_byte(*this);
      break;
    case pentax_tag::kAfAdjustment: P.af_adjustment = (short)get2(); break;
    case pentax_tag::kLinearityLimit:
      if (camera) {
        const unsigned v = get4();
        for (unsigned& w : C.linear_maximum) w = v;
      }
      break;
    case pentax_tag::kAspectRatio: {
      static const unsigned short kAspect[4] = {1333, 1500, 1777, 1000};
      const int v = next_byte(*this);
      // Codes from 4 up, and so also end of data, leave the aspect unchanged.
      if (v < 4) imgdata.sizes.raw_aspect = kAspect[v];
      break;
    }
    case pentax_tag::kBlackPoint:
      if (camera) {
        int black[4];
        read_quad_0132(*this, black);
        for (int c = 0; c < 4; c++) C.black_table[c] = (unsigned)black[c];
      }
      break;
    case pentax_tag::kWhitePoint:
      if (camera) {
        int mul[4];
        read_quad_0132(*this, mul);
        for (int c = 0; c < 4; c++) C.camera_multipliers[c] = (float)mul[c];
      }
      break;
    case pentax_tag::kColorMatrixA:
    case pentax_tag::kColorMatrixB:
      // The second matrix tag is accepted only as 18 raw bytes, nine 16-bit values. 8192 is 1.0,
      // and the cast keeps negative entries negative.
      if (camera && (tag == pentax_tag::kColorMatrixA || (type == 7 && len == 18)))
        for (int i = 0; i < 3; i++)
          for (int j = 0; j < 3; j++) C.camera_matrix[i][j] = (short)get2() / 8192.0f;
      break;
    case pentax_tag::kCameraSettings:
    case pentax_tag::kAfPointInfo: pentax_keep_block(tag, len); break;
    case pentax_tag::kLensInfo:
      if (len <= 65534) PentaxLensInfo(L.cam_id, len);
      break;
    case pentax_tag::kWbLevelsDaylight: case pentax_tag::kWbLevelsShade: case pentax_tag::kWbLevelsCloudy: case pentax_tag::kWbLevelsTungsten:
    case pentax_tag::kWbLevelsFluorescentD: case pentax_tag::kWbLevelsFluorescentN: case pentax_tag::kWbLevelsFluorescentW: case pentax_tag::kWbLevelsFlash:
      // The distance from the daylight tag indexes the preset list, so the eight tag numbers and
      // the list must keep the same order.
      read_quad_0132(*this, C.wb_presets[Pentax_wb_list1[tag - pentax_tag::kWbLevelsDaylight]]);
      break;
    case pentax_tag::kAfInfo:
      if (!is_af_exempt_model(unpacker_data.camera_model_id)) {
        // The byte after the first 11 holds the points; 0 means none.
        skip(*this, 11);
        const int v = next_byte(*this);
        if (!v)
          P.af_points_in_focus = -1;
        else
          pentax_af_points(v, 4);
      }
      break;
    case pentax_tag::kHuffmanTable:
      // Only the stream position is kept here; the table itself is not read.
      if (camera) unpacker_data.meta_offset = in->tell();
      break;
    case pentax_tag::kCameraInfo:
      skip(*this, 16);
      snprintf(S.internal_body_serial, sizeof S.internal_body_serial, "%d", (int)get4());
      break;
    case pentax_tag::kKelvinWb: pentax_temperature_table(); break;
    case pentax_tag::kSerialNumber: stread(S.body_serial, len < 64 ? len : 64, in); break;
    case pentax_tag::kWbLevels:
      skip(*this, 1);
      for (size_t i = 0; i < sizeof Pentax_wb_list2 / sizeof Pentax_wb_list2[0]; i++) {
        // Each entry names its own preset by a leading index byte. An index above 8, such as the
        // 0xFF at end of data, stores nothing.
        const int k = next_byte(*this);
        if (k <= 8) read_quad_0132(*this, C.wb_presets[Pentax_wb_list2[k]]);
      }
      break;
    case pentax_tag::kLensInfoQ: {
      char second[20];
      skip(*this, 12);
      stread(L.lens, 30, in);
      stread(second, sizeof second, in);
      // The name comes in two fields, 30 and 20 bytes long, joined with a space; the second is cut
      // to what is left of L.lens.
      const size_t at = strlen(L.lens);
      snprintf(L.lens + at, sizeof L.lens - at, " %s", second);
      break;
    }
    default: break;
  }
}
