#include "decode/jpeg_meta_data.h"

namespace {

// ICC profile, white point, primary chromaticities, gamma, the
// interoperability index and the colour space.
constexpr qint32 kColorTags[] = {34675, 318, 319, 42240, EXIF_INTEROP_KEY_OFFSET + 1, 40961};

}  // namespace

void JPEG_Meta_data::clear() {
  exif.clear();
  block.clear();
  text.clear();
  xmp.clear();
}

void exif_remove_color_tags(JPEG_Meta_data& meta) {
  for (qint32 key : kColorTags) meta.exif.tags.remove(key);
  meta.block.clear();
  meta.text.clear();
}
