#pragma once
// A decoded CR3 preview: 8-bit RGB (format 67) or RGBA (68), rows back to
// back; the height may be less than the rows the pixels hold.
#include <QByteArray>

struct heif_decoder_rgbimage {
  int format = 0;  // bits per channel x 8 + channels
  int width = 0;
  int height = 0;
  QByteArray pixels;
};
