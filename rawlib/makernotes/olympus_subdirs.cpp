// Olympus maker-note sub-directories: equipment (lens and body
// identification), camera settings, image processing (white balance,
// colour, black levels, crop, the 14-bit decoder's parameters) and raw
// information. Values are read in the note's byte order.
#include <climits>
#include <cmath>
#include <cstring>

#include "rawlib/makernotes/real_to_int.h"
#include "rawlib/core/camera_code.h"
#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/olympus_tags.h"

namespace {

// Preset codes of raw-information tags 0x0120..0x0124 and 0x0130..0x0133.
constexpr int Oly_wb_list1[9] = {11, 10, 9, 3, 64, 12, 13, 14, 15};
// Pairs of preset code (256: none) and colour temperature (0: none) of
// image-processing tags 0x0102 + k and 0x0112 + k.
constexpr int Oly_wb_list2[34] = {82,  0,    3,   3000, 256, 3300, 256, 3600, 256, 3900, 14, 4000,
                                  256, 4300, 12,  4500, 256, 4800, 9,   5300, 10,  6000, 13, 6600,
                                  11,  7500, 90,  0,    91,  0,    92,  0,    93,  0};

// f-number from a value in 1/256 EV steps: sqrt(2)^v, 0 beyond 64 EV.
float aperture_of(unsigned short raw) {
  // The division gives EV: 1024 is 4 EV, and sqrt(2)^4 is f/4. The limit on v matters because a
  // 16-bit input reaches almost 256 EV.
  const double v = raw / 256.0;
  return v > 64 ? 0.f : (float)std::pow(std::sqrt(2.0), v);
}

bool is_type(unsigned long long id, const char* code) { return id == camera_code_value(code); }

// Tags 0x0612 to 0x0615: left, top, width and height of the inset crop.
unsigned short* inset_crop_field(corvid_raw_inset_crop_t& crop, unsigned tag) {
  // The pointers follow the order of the tag numbers, so 0x0614 minus 0x0612 picks entry 2, the
  // width. The tag must be one of the four. The raw-information directory uses the same numbers
  // and shares this helper.
  unsigned short* field[4] = {&crop.left, &crop.top, &crop.width, &crop.height};
  return field[tag - olympus_processing_tag::kCropLeft];
}

}  // namespace

void Corvid::parseOlympus_Equipment(unsigned tag, unsigned, unsigned len,
                                    unsigned makernote_source) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  // The length comes from the file, so each copy is limited to the smaller of it and cap; the cap
  // passed must match the size of dest.
  auto text = [&](char* dest, unsigned cap) { stread(dest, len < cap ? len : cap, in); };
  switch (tag) {
    case olympus_equipment_tag::kCameraType: getOlympus_CameraType2(); break;
    case olympus_equipment_tag::kSerialNumber:
      if (makernote_source == 0 && !imgdata.shooting.body_serial[0])
        text(imgdata.shooting.body_serial, 64);
      break;
    case olympus_equipment_tag::kInternalSerialNumber: text(imgdata.shooting.internal_body_serial, 64); break;
    case olympus_equipment_tag::kLensType: {
      unsigned char b[4] = {};
      in->read(b, 1, 4);
      // Byte 1 is left out of the id: the hex bytes 00, 7F, 05, 10 give 0x0510.
      L.lens_id = (unsigned long long)b[0] * 65536 + b[2] * 256 + b[3];
      L.lens_format = 8;
      L.lens_mount = 9;
      // Bit 0x10 of the last byte selects mount 10 unless the id lies in 0x20000..0x4FFFF, that
      // is, unless the first byte is 2, 3 or 4. So id 0x0510 gets 10 and 0x20110 stays at 9.
      if ((b[3] & 0x10) && (L.lens_id < 0x20000 || L.lens_id > 0x4FFFF)) L.lens_mount = 10;
      break;
    }
    case olympus_equipment_tag::kLensSerialNumber:
      if (!imgdata.lens.lens_serial[0]) text(imgdata.lens.lens_serial, 128);
      break;
    case olympus_equipment_tag::kLensModel: text(L.lens, 128); break;
    case olympus_equipment_tag::kMaxApertureAtMinFocal: L.max_ap_min_focal = aperture_of(get2()); break;
    case olympus_equipment_tag::kMaxApertureAtMaxFocal: L.max_ap_max_focal = aperture_of(get2()); break;
    case olympus_equipment_tag::kMinFocalLength: L.min_focal = get2(); break;
    case olympus_equipment_tag::kMaxFocalLength: {
      const unsigned short v = get2();
      // From 1001 up the value isn't taken as a focal length and the minimum stands in, so the
      // minimum has to be read first; ascending tag order gives that.
      L.max_focal = v >= 1001 ? L.min_focal : v;
      break;
    }
    case olympus_equipment_tag::kMaxAperture: L.max_ap_cur_focal = aperture_of(get2()); break;
    case olympus_equipment_tag::kExtender: {
      unsigned char c[3] = {};
      in->read(c, 1, 3);
      L.teleconverter_id = (unsigned long long)c[0] * 256 + c[2];
      break;
    }
    case olympus_equipment_tag::kExtenderModel:
      text(L.teleconverter, 128);
      // When the converter's own entry is empty, its name may still stand in the lens text along
      // with a plus sign. The first of the listed names found there is copied, so the lens model,
      // a lower tag, must already be in place.
      if (!L.teleconverter[0] && strchr(L.lens, '+'))
        for (const char* tc : {"MC-20", "MC-14", "EC-20", "EC-14"})
          if (strstr(L.lens, tc)) {
            strcpy(L.teleconverter, tc);
            break;
          }
      break;
    case olympus_equipment_tag::kFlashModel: text(L.attachment, 128); break;
    default: break;
  }
}

void Corvid::parseOlympus_CameraSettings(long long base, unsigned tag, unsigned type,
                                         unsigned len, unsigned makernote_source) {
  corvid_olympus_makernotes_t& O = imgdata.makernotes.olympus;
  corvid_shooting_info_t& shot = imgdata.shooting;
  const bool camera = makernote_source == 0;
  switch (tag) {
    case olympus_settings_tag::kPreviewImageStart:
      if (camera) unpacker_data.thumb_offset = base + get4();
      break;
    case olympus_settings_tag::kPreviewImageLength:
      if (camera) unpacker_data.thumb_length = get4();
      break;
    case olympus_settings_tag::kExposureMode: shot.exposure_mode = (short)get2(); break;
    case olympus_settings_tag::kMeteringMode: shot.metering_mode = (short)get2(); break;
    case olympus_settings_tag::kFocusMode: {
      const unsigned short v = get2();
      // Written without the 0xFFFF test used by the main directory, so this value replaces one
      // found there. The second mode is read only when the count is 2.
      O.focus_mode[0] = v;
      shot.focus_mode = (short)v;
      if (len == 2) O.focus_mode[1] = get2();
      break;
    }
    case olympus_settings_tag::kAfAreas:
      for (int& a : O.af_areas) a = (int)get4();
      break;
    case olympus_settings_tag::kAfPointSelected:
      for (double& p : O.af_point_selected) p = getreal((int)type);
      break;
    case olympus_settings_tag::kAfFineTune: O.af_fine_tune = (unsigned char)internal_data.input->get_char(); break;
    case olympus_settings_tag::kAfFineTuneAdjust:
      for (short& a : O.af_fine_tune_adj) a = (short)get2();
      break;
    case olympus_settings_tag::kFlashExposureComp: imgdata.makernotes.common.flash_ec = (float)getreal((int)type); break;
    case olympus_settings_tag::kColorSpace: olympus_set_color_space(get2()); break;
    case olympus_settings_tag::kDriveMode: {
      const unsigned short v = get2();
      O.drive_mode[0] = v;
      shot.drive_mode = (short)v;
      // The count bounds the reads as well as the five slots: a count of 3 fills entries 0 to 2
      // and leaves 3 and 4 as they were.
      for (unsigned i = 1; i < len && i < 5; i++) O.drive_mode[i] = get2();
      break;
    }
    case olympus_settings_tag::kPanoramaMode:
      O.panorama_mode = get2();
      O.panorama_frame_num = get2();
      break;
    case olympus_settings_tag::kImageStabilization: shot.image_stabilization = (short)(get4() & 0xFFFF); break;
    case olympus_settings_tag::kStackedImage:
      O.stacked_image[0] = get4();
      O.stacked_image[1] = get4();
      // Only a first word of 3 makes the second word a stack count; otherwise stacked_count keeps
      // its value.
      O.stacked_flag = O.stacked_image[0] == 3;
      if (O.stacked_flag) O.stacked_count = O.stacked_image[1];
      break;
    default: break;
  }
}

// Red and blue (and with count 4 both greens) of image-processing tag
// 0x0102 + index: into the preset and the colour-temperature row the
// list names.
void Corvid::olympus_wb_pair(unsigned index, unsigned len) {
  // The two targets are laid out differently: a preset row is R, G, B, G2, while a temperature row
  // starts with the kelvin value and so holds each level one place higher.
  int(&wb)[256][4] = imgdata.color.wb_presets;
  float(&ct)[64][5] = imgdata.makernotes.olympus.wb_ct;
  // Index 1 gives preset 3 and 3000 K, so both tables are written; index 2 has code 256 and fills
  // just the 3300 K row; index 0 has no temperature and fills just preset 82.
  const int code = Oly_wb_list2[2 * index], temp = Oly_wb_list2[2 * index + 1];
  const unsigned short r = get2(), b = get2();
  if (code != 256) {
    wb[code][0] = r;
    wb[code][2] = b;
  }
  if (temp) {
    ct[index][0] = (float)temp;
    ct[index][1] = r;
    ct[index][3] = b;
  }
  // With a count other than 4 the greens stay as they are; the green tags from 0x0112 on fill them
  // separately.
  if (len != 4) return;
  const unsigned short g = get2(), g2 = get2();
  if (code != 256) {
    wb[code][1] = g;
    wb[code][3] = g2;
  }
  if (temp) {
    ct[index][2] = g;
    ct[index][4] = g2;
  }
}

void Corvid::parseOlympus_ImageProcessing(unsigned tag, unsigned type, unsigned len,
                                          unsigned makernote_source) {
  corvid_olympus_makernotes_t& O = imgdata.makernotes.olympus;
  corvid_colordata_t& color = imgdata.color;
  int(&wb)[256][4] = color.wb_presets;
  const bool camera = makernote_source == 0;
  const unsigned long long id = unpacker_data.olympus_type_id;
  if (tag >= olympus_processing_tag::kWbPairFirst && tag <= olympus_processing_tag::kWbPairLast) return olympus_wb_pair(tag - olympus_processing_tag::kWbPairFirst, len);
  if (tag >= olympus_processing_tag::kWbPresetFirst && tag <= olympus_processing_tag::kWbPresetLast) {
    const unsigned k = tag - olympus_processing_tag::kWbPresetFirst;
    const int code = Oly_wb_list2[2 * k];
    const unsigned short g = get2();
    // Entry 0 has no temperature, so row 0 is left out. For tag 0x0113 k is 1, and one value goes
    // to both greens of preset 3 and of the 3000 K row.
    if (k) O.wb_ct[k][2] = O.wb_ct[k][4] = g;
    if (code != 256) wb[code][1] = wb[code][3] = g;
    return;
  }
  if (camera && ((tag >= olympus_processing_tag::kCodecFirst && tag <= olympus_processing_tag::kCodecLast) || (tag >= olympus_processing_tag::kCodec2First && tag <= olympus_processing_tag::kCodec2Last))) {
    // The pointers stand in tag order: ten for 0x0640 to 0x0649, then four for 0x0650 to 0x0653.
    // Tag 0x0652 gives 2 + 10 = 12, unary_max. Reordering this list would put parameters into the
    // wrong fields without an error.
    int* const params[14] = {&O.tail_bits,   &O.flat_shift,  &O.pred_init,       &O.diff_mode,
                             &O.diff_shift,  &O.run_reset_shift, &O.run_limit,   &O.k_base_long,
                             &O.k_sub_long,  &O.k_base_short, &O.k_sub_short,    &O.k_max,
                             &O.unary_max,   &O.header_bytes};
    *params[tag < olympus_processing_tag::kCodec2First ? tag - olympus_processing_tag::kCodecFirst : tag - olympus_processing_tag::kCodec2First + 10] = get2();
    return;
  }
  switch (tag) {
    case olympus_processing_tag::kWbRbLevels:
      if (!camera) break;
      color.camera_multipliers[0] = get2() / 256.0f;
      color.camera_multipliers[2] = get2() / 256.0f;
      break;
    case olympus_processing_tag::kWbRbLevelsUsed:
      // On these two bodies a count of 2 leaves no room for greens, so every green is set to 256,
      // the 1.0 of this scale. Greens parsed later still replace it.
      if (len == 2 && (is_type(id, "S0010") || is_type(id, "S0013"))) {
        for (int(&row)[4] : wb) row[1] = row[3] = 256;
        for (float(&row)[5] : O.wb_ct) row[2] = row[4] = 256.0f;
      }
      break;
    case olympus_processing_tag::kWbGreenLevel: {
      const unsigned short g = get2();
      // A non-zero red is the sign that a preset is filled; presets without it stay as they are,
      // so this works only on levels parsed before this tag.
      for (int p : {4, 90, 91, 92, 93})
        if (wb[p][0]) wb[p][1] = wb[p][3] = g;
      break;
    }
    case olympus_processing_tag::kWbFlashLevels:
      wb[4][0] = get2();
      wb[4][2] = get2();
      if (len == 4) {
        wb[4][1] = get2();
        wb[4][3] = get2();
      }
      break;
    case olympus_processing_tag::kColorMatrix:
      if (camera && strcmp(imgdata.identity.software, "v757-71")) olympus_color_matrix();
      break;
    case olympus_processing_tag::kBlackLevel:
      if (camera) olympus_black_levels();
      break;
    case olympus_processing_tag::kValidBits:
      if (camera) O.valid_bits = get2();
      break;
    case olympus_processing_tag::kCropLeft:
    case olympus_processing_tag::kCropTop:
    case olympus_processing_tag::kCropWidth:
    case olympus_processing_tag::kCropHeight:
      if (camera) *inset_crop_field(imgdata.sizes.raw_inset_crops[0], tag) = get2();
      break;
    case olympus_processing_tag::kSensorCalibration:
      // The entry is used only as a pair. Its first value becomes the linear maximum of every
      // channel, except on body D4401 or when the note is from another source.
      if (len != 2) break;
      for (int i = 0; i < 2; i++)
        O.sensor_calibration[i] = O.image_processing_0805[i] = corvid_mn::saturate_int(getreal((int)type));
      if (camera && !is_type(id, "D4401"))
        for (unsigned& w : color.linear_maximum) w = (unsigned)O.sensor_calibration[0];
      break;
    case olympus_processing_tag::kAspectRatio: {
      unsigned char b[2] = {};
      internal_data.input->read(b, 1, 2);
      // Aspect codes (two bytes) and the aspect they stand for, x 1000.
      static const unsigned short kAspects[][2] = {
          {0x0201, 1500}, {0x0202, 1500}, {0x0101, 1333}, {0x0901, 1333}, {0x0909, 1333},
          {0x0104, 1000}, {0x0401, 1000}, {0x0404, 1000}, {0x0301, 1777}, {0x0303, 1777},
          {0x0505, 1250}, {0x0606, 1166}, {0x0707, 1200}, {0x0808, 1400}};
      // Built from the bytes in file order, so it does not depend on the note's byte order: 04, 04
      // is 0x0404 and gives 1000. A code missing from the table leaves the aspect at 1.
      const unsigned code = (unsigned)(b[0] << 8 | b[1]);
      imgdata.sizes.raw_aspect = 1;
      for (const auto& a : kAspects)
        if (a[0] == code) imgdata.sizes.raw_aspect = a[1];
      break;
    }
    case olympus_processing_tag::kAspectFrame:
      for (unsigned short& f : O.aspect_frame) f = get2();
      break;
    case olympus_processing_tag::kCameraTemperature: {
      const unsigned short v = get2();
      if (v == 0 || v == 100) break;
      // Values up to 60 are taken as Celsius; larger ones are converted from Fahrenheit, so 104
      // gives 40.
      const float t = v <= 60 ? (float)v : (float)((v - 32) / 1.8);
      corvid_metadata_common_t& common = imgdata.makernotes.common;
      common.camera_temperature = t;
      // On these bodies the value is an offset to the ambient temperature, which has to be known
      // by now. An ambient value at or below -273.15 counts as not given, and the plain value
      // stays.
      if ((is_type(id, "D4593") || is_type(id, "D4603") || is_type(id, "D4605")) &&
          common.exif_ambient_temperature > -273.15f)
        common.camera_temperature = common.exif_ambient_temperature + t;
      break;
    }
    default: break;
  }
}

void Corvid::parseOlympus_RawInfo(unsigned tag, unsigned, unsigned len,
                                  unsigned makernote_source) {
  int(&wb)[256][4] = imgdata.color.wb_presets;
  // False for the software string v757-71; the white-balance entries of this directory are then
  // skipped, while matrix, black level and crop are still read.
  const bool original = strcmp(imgdata.identity.software, "v757-71") != 0;
  const bool camera = makernote_source == 0;
  using namespace olympus_raw_info_tag;
  if (original && ((tag >= kWbFirst && tag <= kWbLast) || (tag >= kWb2First && tag <= kWb2Last))) {
    // The second range continues the first in the list.
    const unsigned k = tag <= kWbLast ? tag - kWbFirst : tag - kWb2First + (kWbLast - kWbFirst + 1);
    // Tag 0x0131 gives 1 + 5 = 6 and so preset 13. Only red and blue are read here; the greens
    // keep their values.
    const int code = Oly_wb_list1[k];
    wb[code][0] = get2();
    wb[code][2] = get2();
    return;
  }
  switch (tag) {
    case olympus_raw_info_tag::kWbRbLevelsUsed:
      if (!original) break;
      wb[82][0] = get2();
      wb[82][2] = get2();
      // A count of 2 carries no greens, so all 256 preset rows get 256 for both, replacing greens
      // read earlier.
      if (len == 2)
        for (int(&row)[4] : wb) row[1] = row[3] = 256;
      break;
    case olympus_raw_info_tag::kColorMatrix:
      if (camera) olympus_color_matrix();
      break;
    case olympus_raw_info_tag::kBlackLevel:
      if (camera) olympus_black_levels();
      break;
    case olympus_raw_info_tag::kCropLeft:
    case olympus_raw_info_tag::kCropTop:
    case olympus_raw_info_tag::kCropWidth:
    case olympus_raw_info_tag::kCropHeight:
      if (camera) *inset_crop_field(imgdata.sizes.raw_inset_crops[0], tag) = get2();
      break;
    default: break;
  }
}
