// The Epson maker note: the camera's crop, the embedded preview, the
// as-shot red and blue multipliers and the per-channel black levels.
#include <cstdio>

#include "rawlib/core/corvid_class.h"
#include "rawlib/makernotes/epson_tags.h"
#include "rawlib/makernotes/byte_order_guard.h"

namespace {


// The origin that centres an inset of `inset` in a crop from `from` to
// `to`; a crop smaller than the inset leaves the origin as it is.
void centre(unsigned short& origin, int from, int to, int inset) {
  const int v = (to - from - inset) / 2;
  if (v >= 0 && v <= 0xFFFF) origin = (unsigned short)v;
}

}  // namespace

void Corvid::parseEpsonMakernote(long long base, int uptag, unsigned makernote_source) {
  Corvid_abstract_datastream* in = internal_data.input;
  corvid_byte_order_guard keep(unpacker_data.byte_order);
  in->seek(-2, SEEK_CUR);
  corvid_ifd_rules_t rules = makernote_rules();
  rules.min_entries = 1;
  corvid_ifd_walk_t dir;
  if (!ifd_begin(dir, base, rules)) return;
  corvid_raw_inset_crop_t& crop = imgdata.sizes.raw_inset_crops[0];

  for (corvid_ifd_entry_t e; ifd_next(dir, e);) {
    const unsigned type = e.type, len = e.count;
    const long long pos = e.value_pos;
    const unsigned tag = e.tag | (unsigned)uptag << 16;
    ifd_report(true, tag, e, base);
    switch (tag) {
      case epson_tag::kSensorArea: {
        const int a = get2(), b = get2(), c = get2(), d = get2();
        centre(crop.left, a, c, crop.width);
        centre(crop.top, b, d, crop.height);
        break;
      }
      case epson_tag::kSensorWidth:
        if (type == 3) crop.width = get2();
        else if (type == 4) crop.width = (unsigned short)get4();
        break;
      case epson_tag::kSensorHeight:
        if (type == 3) crop.height = get2();
        else if (type == 4) crop.height = (unsigned short)get4();
        break;
      default:
        break;
    }
    if (makernote_source == 0) {
      switch (tag) {
        case epson_tag::kPreviewImage:
          unpacker_data.thumb_offset = pos;
          unpacker_data.thumb_length = len;
          break;
        case epson_tag::kWhiteBalance:
          in->seek(48, SEEK_CUR);
          imgdata.color.camera_multipliers[0] = (float)get2() * 567.0f / 65536.0f;
          imgdata.color.camera_multipliers[2] = (float)get2() * 431.0f / 65536.0f;
          break;
        case epson_tag::kBlackLevels: {
          unsigned* black = imgdata.color.black_table;
          black[0] = get4();
          black[1] = get4();
          black[3] = get4();
          black[2] = get4();
          break;
        }
        default:
          break;
      }
    }
  }
}
