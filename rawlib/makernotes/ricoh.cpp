// The Ricoh maker note of GR and GXR bodies: serials, the fixed-lens setup
// of the GR, exposure, drive and focus settings, AF and flash data, sensor
// and crop sizes, the wide-angle adapter and the GXR lens unit.
#include <cstdio>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/ricoh_tags.h"
#include "rawlib/makernotes/makernote_text.h"

using corvid_mn::starts_with;

namespace {

// Directory entries walked at most in the GXR lens-unit records.
constexpr unsigned kMaxLensUnitEntries = 1000;

// White space, "-", letters and digits of the C locale, whatever locale
// the application has set.
bool serial_is_text(const unsigned char* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    const int c = b[i];
    const bool space = c == ' ' || (c >= '\t' && c <= '\r');
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!(space || alnum || c == '-')) return false;
  }
  return true;
}

void hex4(char* out, size_t size, const unsigned char* b) {
  snprintf(out, size, "%02x%02x%02x%02x", b[0], b[1], b[2], b[3]);
}

}  // namespace

void Corvid::ricoh_serials() {
  unsigned char b[16] = {};
  internal_data.input->read(b, 1, sizeof b);
  corvid_shooting_info_t& S = imgdata.shooting;
  if (serial_is_text(b, sizeof b)) {
    char first[9] = {}, second[9] = {};
    memcpy(first, b, 8);
    memcpy(second, b + 8, 8);
    if (!starts_with(imgdata.identity.model, "GXR"))
      snprintf(S.body_serial, sizeof S.body_serial, "%8s", second);
    snprintf(S.internal_body_serial, sizeof S.internal_body_serial, "%8s", first);
  } else {
    hex4(S.body_serial, sizeof S.body_serial, b + 4);
    hex4(S.internal_body_serial, sizeof S.internal_body_serial, b + 8);
  }
}

// The lens unit of a GXR: a directory whose entry 44 points at four
// 16-byte records. The walk stops at the directory's entry count and at the
// end of the stream, so a directory without entry 44 ends.
void Corvid::ricoh_gxr_lens_unit() {
  Corvid_abstract_datastream* in = internal_data.input;
  in->seek(20, SEEK_CUR);
  corvid_ifd_rules_t rules;
  rules.max_entries = kMaxLensUnitEntries;
  rules.clamp_entries = true;
  rules.skip_far_values = false;
  rules.quiet_end = true;
  corvid_ifd_walk_t dir;
  ifd_begin(dir, 0, rules);
  long long records = -1;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    if (e.tag == ricoh_tag::kLensUnitRecords) {
      records = e.field_pos;
      break;
    }
  }
  if (records < 0) return;
  in->seek(records, SEEK_SET);
  in->seek(get4(), SEEK_SET);
  for (int r = 0; r < 4; r++) {
    unsigned char rec[16] = {};
    if (in->read(rec, 1, sizeof rec) < (int)sizeof rec) return;
    rec[15] = 0;
    const char* text = reinterpret_cast<const char*>(rec);
    if (!strncmp(text, "LID", 3)) {
      snprintf(imgdata.lens.lens_serial, sizeof imgdata.lens.lens_serial, "%s", text + 4);
    } else if (!strncmp(text, "SID", 3)) {
      snprintf(imgdata.shooting.body_serial, sizeof imgdata.shooting.body_serial, "%s", text + 4);
    } else if (!strncmp(text, "RL", 2)) {
      imgdata.lens.makernotes.lens_id = (unsigned long long)(long long)(rec[2] - '0');
    }
  }
}

void Corvid::parseRicohMakernotes(long long, unsigned tag, unsigned type, unsigned, unsigned) {
  corvid_ricoh_makernotes_t& R = imgdata.makernotes.ricoh;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_shooting_info_t& S = imgdata.shooting;
  switch (tag) {
    case ricoh_tag::kSerials: ricoh_serials(); break;
    case ricoh_tag::kLensMount:
      if (type == 3) {
        L.lens_mount = 43;
        L.camera_format = 1;
        L.camera_mount = 43;
        L.lens_id = ~0ULL;
        L.focal_type = 1;
        S.exposure_program = (short)get2();
      }
      break;
    case ricoh_tag::kDriveMode:
      if (type == 3) S.drive_mode = (short)get2();
      break;
    case ricoh_tag::kFocusMode: S.focus_mode = (short)get2(); break;
    case ricoh_tag::kAutoBracketing: R.auto_bracketing = get2(); break;
    case ricoh_tag::kMacroMode: R.macro_mode = get2(); break;
    case ricoh_tag::kFlashMode: R.flash_mode = get2(); break;
    case ricoh_tag::kFlashExposureComp: R.flash_exposure_comp = getreal((int)type); break;
    case ricoh_tag::kManualFlashOutput: R.manual_flash_output = getreal((int)type); break;
    case ricoh_tag::kWideAdapter:
      R.wide_adapter = get2();
      if (R.wide_adapter == 2)
        snprintf(L.attachment, sizeof L.attachment, "%s", "Wide-Angle Adapter");
      break;
    case ricoh_tag::kCropMode: R.crop_mode = get2(); break;
    case ricoh_tag::kNdFilter: R.nd_filter = get2(); break;
    case ricoh_tag::kAfStatus: R.af_status = get2(); break;
    case ricoh_tag::kAfAreaXPosition1: R.af_area_x_position[1] = get4(); break;
    case ricoh_tag::kAfAreaYPosition1: R.af_area_y_position[1] = get4(); break;
    case ricoh_tag::kAfAreaXPosition: R.af_area_x_position[0] = get4(); break;
    case ricoh_tag::kAfAreaYPosition: R.af_area_y_position[0] = get4(); break;
    case ricoh_tag::kAfAreaMode: R.af_area_mode = get2(); break;
    case ricoh_tag::kFocalLength: L.cur_focal = (float)getreal((int)type); break;
    case ricoh_tag::kSensorWidth: R.sensor_width = get4(); break;
    case ricoh_tag::kSensorHeight: R.sensor_height = get4(); break;
    case ricoh_tag::kCroppedImageWidth: R.cropped_image_width = get4(); break;
    case ricoh_tag::kCroppedImageHeight: R.cropped_image_height = get4(); break;
    case ricoh_tag::kGxrLensUnit:
      if (starts_with(imgdata.identity.model, "GXR")) ricoh_gxr_lens_unit();
      break;
    default: break;
  }
}
