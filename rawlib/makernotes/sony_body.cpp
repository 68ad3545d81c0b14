// Sony bodies: the model ID of the maker note gives the body's format,
// mount and class and where its values sit inside the enciphered blocks;
// the firmware version moves the shutter count of a few bodies.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/makernote_text.h"
#include "rawlib/makernotes/sony_tables.h"

using corvid_mn::starts_with;

namespace {

// Fills the per-body settings that the block parsers depend on. A table row supplies format,
// mounts, camera type and 0x2010 offsets, ID lists then choose the 0x9050 group, and the firmware
// text finally corrects the shutter-count offset. The group fallback reads the camera type, so the
// table step has to come first.
constexpr unsigned short kNone = 0xFFFF;

bool in_list(unsigned long long id, std::initializer_list<unsigned> ids) {
  for (unsigned v : ids)
    if (v == id) return true;
  return false;
}

// Model texts that name no real body.
bool placeholder_model(const char* model) {
  return starts_with(model, "MODEL-NAME") || starts_with(model, "DSLR-A000") ||
         starts_with(model, "SLT-A00") || starts_with(model, "NEX-00");
}

}  // namespace

void Corvid::setSonyBodyFeatures(unsigned long long id) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  corvid_sony_makernotes_t& S = imgdata.makernotes.sony;
  L.cam_id = id;
  const bool placeholder = placeholder_model(imgdata.identity.model);
  // This ID is not in the body table; it gets its settings here and no block groups.
  if (id == 2) {
    L.camera_format = 1;
    L.camera_mount = L.lens_mount = 43;
    S.camera_type = 1;
    S.group2010 = S.group9050 = 0;
    return;
  }
  if (const sony_body_row_t* row = sony_find_body(id)) {
    L.camera_format = row->body_format;
    L.camera_mount = row->body_mount;
    S.camera_type = row->camera_type;
    // Zero in the row means an interchangeable lens, whose mount is left for the lens parsers.
    if (row->lens_mount) L.lens_mount = row->lens_mount;
    S.group2010 = row->group2010;
    S.real_iso_offset = row->iso_offset;
    S.metering_mode_offset = row->metering_offset;
    S.exposure_program_offset = row->program_offset;
    S.release_mode2_offset = row->drive_offset;
    S.imageCount3_offset = row->shutter_count_offset;
  }

  const bool group2 = in_list(id, {347, 350, 354, 357, 358, 360, 362, 363, 371, 375, 376, 378,
                                   379, 381, 382, 386, 387});
  const bool group3 = in_list(id, {383, 384, 385, 388, 390, 398});
  if (group2 || group3) {
    // A placeholder text gives no reliable layout, so the group falls back to 1 and the shutter
    // count is disabled.
    if (placeholder) {
      S.group9050 = 1;
      S.imageCount3_offset = kNone;
      return;
    }
    S.group9050 = group2 ? 2 : 3;
  } else if (in_list(id, {392, 393, 394, 396, 397})) {
    S.group9050 = 4;
  } else {
    S.group9050 = (S.camera_type == 1 || S.camera_type == 2) ? 0 : 1;
  }
  if (placeholder) return;

  // One byte longer than the source and zeroed, so strstr finds an end even if the field is full.
  char software[sizeof imgdata.identity.software + 1] = {};
  std::memcpy(software, imgdata.identity.software, sizeof imgdata.identity.software);
  const char* v = std::strstr(software, " v");
  if (!v) return;
  char* firmware = imgdata.makernotes.common.firmware;
  std::snprintf(firmware, sizeof imgdata.makernotes.common.firmware, "%s", v + 2);
  S.firmware = (float)std::atof(firmware);
  // The table holds 0xFFFF for these bodies, so without a version text no count is read. " v1.10"
  // parses as 1.1 and selects 426; " v1.20" selects 448.
  if (id == 306 || id == 311) S.imageCount3_offset = S.firmware < 1.2f ? 426 : 448;
  else if (id == 312) S.imageCount3_offset = S.firmware < 2.0f ? 426 : 448;
  else if (id == 318 || id == 340) S.imageCount3_offset = S.firmware < 1.2f ? 416 : 438;
}
