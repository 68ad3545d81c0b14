// The Sigma maker note: lens ID, focal and aperture ranges and up to ten
// white-balance presets.
#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/real_to_int.h"

namespace {

constexpr unsigned kMaxEntries = 1000;
// Rows of the standard white-balance index that the triples of tag 0x0120
// fill, in order: camera auto, daylight, shade, cloudy, tungsten,
// fluorescent, flash, camera custom, custom 1 and custom 2.
constexpr int kPresetRows[] = {82, 1, 11, 10, 3, 2, 4, 83, 90, 91};

}  // namespace

void Corvid::parseSigmaMakernote(long long base, int uptag, unsigned) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_makernotes_lens_t& L = imgdata.lens.makernotes;
  const unsigned entries = get2();
  if (entries == 0 || entries > kMaxEntries) return;
  for (unsigned i = 0; i < entries; i++) {
    unsigned tag, type, len;
    long long next;
    tiff_get(base, &tag, &type, &len, &next);
    if (callbacks.makernotes_cb) {
      const long long value_pos = in->tell();
      callbacks.makernotes_cb(callbacks.makernotesparser_data, (int)(tag | (unsigned)uptag << 16), (int)type,
                              (int)len, (unsigned)unpacker_data.byte_order, in, base);
      in->seek(value_pos, SEEK_SET);
    }
    switch (tag) {
      case 0x0027:
        L.lens_id = get2();
        break;
      case 0x002A:
        L.min_focal = (float)getreal((int)type);
        L.max_focal = (float)getreal((int)type);
        break;
      case 0x002B:
        L.max_ap_min_focal = (float)getreal((int)type);
        L.max_ap_max_focal = (float)getreal((int)type);
        break;
      case 0x0120:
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
    in->seek(next, SEEK_SET);
  }
}
