/*
 * Copies and resets the colour description field by field, so a field added to the struct must be
 * added here too.
 */
#include "decode/rgb_color_info.h"

rgb_color_info_t::rgb_color_info_t(const rgb_color_info_t& other) { *this = other; }

rgb_color_info_t& rgb_color_info_t::operator=(const rgb_color_info_t& other) {
  // Without this, assigning a record to itself would clear its EXIF record below.
  if (this == &other) return *this;
  flags = other.flags;
  gamma = other.gamma;
  whiteX = other.whiteX;
  whiteY = other.whiteY;
  redX = other.redX;
  redY = other.redY;
  greenX = other.greenX;
  greenY = other.greenY;
  blueX = other.blueX;
  blueY = other.blueY;
  iccProfile = other.iccProfile;
  exifBlock = other.exifBlock;
  exif.clear();
  imageSize = other.imageSize;
  orientation = other.orientation;
  return *this;
}

// Leaves exif as it is, unlike a copy, which empties it.
void rgb_color_info_t::clearColor() {
  flags = 0;
  gamma = whiteX = whiteY = redX = redY = greenX = greenY = blueX = blueY = 0;
  iccProfile.clear();
  exifBlock.clear();
  imageSize = QSize();
  orientation = 0;
}
