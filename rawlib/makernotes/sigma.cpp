// The Sigma maker note: lens ID, focal and aperture ranges and up to ten
// white-balance presets.
#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/sigma_tags.h"
#include "rawlib/makernotes/real_to_int.h"

namespace {

// Rows of the standard white-balance index that the triples of tag 0x0120
// fill, in order: camera auto, daylight, shade, cloudy, tungsten,
// fluorescent, flash, camera custom, custom 1 and custom 2.
constexpr int kPresetRows[] = {82, 1, 11, 10, 3, 2, 4, 83, 90, 91};

}  // namespace

void Corvid::parseSigmaMakernote(long long base, int uptag, unsigned) {
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  // The maker-note guards apply: entries whose value count is too large, or
  // whose value cannot lie in the file, are neither reported nor read.
  corvid_ifd_rules_t rules = makernote_rules();
  rules.min_entries = 1;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return;
  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned tag = e.tag, type = e.type, len = e.count;
    ifd_report(true, tag | (unsigned)uptag << 16, e, base);
    switch (tag) {
      case sigma_tag::kLensType:
        L.lens_id = get2();
        break;
      case sigma_tag::kLensFocalRange:
        L.min_focal = (float)getreal((int)type);
        L.max_focal = (float)getreal((int)type);
        break;
      case sigma_tag::kLensMaxApertureRange:
        L.max_ap_min_focal = (float)getreal((int)type);
        L.max_ap_max_focal = (float)getreal((int)type);
        break;
      case sigma_tag::kWbPresets:
        if (len >= 10 && len <= 32 && len % 3 == 0) {
          for (unsigned k = 0; k < len / 3; k++) {
            int* p = imgdata.color.wb_presets[kPresetRows[k]];
            for (int c = 0; c < 3; c++) p[c] = corvid_mn::saturate_int(getreal((int)type) * 10000.0);
            p[3] = p[1];
          }
        }
        break;
      default:
        break;
    }
  }
}
