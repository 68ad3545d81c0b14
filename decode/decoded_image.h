#pragma once
// One decoded image with everything read from its file.
#include <QtGlobal>

#include "decode/jpeg_meta_data.h"
#include "decode/rgb_color_info.h"
#include "decode/unaligned_data.h"

struct decoded_image_t {
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  JPEG_Meta_data meta;
  qint32 tiffOrientation = 0;  // TIFF Orientation tag found by the TIFF reader; 0 when none
  qint32 decodeResult = 0;     // result of the PNG, TIFF or HEIF reader; 0 success

  decoded_image_t();
  // Holds pixel memory: never copied, moved only while its owner is built.
  decoded_image_t(const decoded_image_t&) = delete;
  decoded_image_t& operator=(const decoded_image_t&) = delete;
  decoded_image_t(decoded_image_t&&) = default;
  decoded_image_t& operator=(decoded_image_t&&) = default;

  // The reset every reader performs before decoding: geometry, results,
  // colour description and metadata go; the pixel block stays for reuse and
  // the colour record's EXIF is left alone.
  void clear();
};
