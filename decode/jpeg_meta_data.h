#pragma once
// The metadata of a decoded image.
#include <QByteArray>
#include <QString>

#include "exif/exif_info.h"

struct JPEG_Meta_data {
  EXIFInfo exif;     // the image's EXIF record
  QByteArray block;  // filled elsewhere; the image readers only empty it
  QString text;      // filled elsewhere; the image readers only empty it
  QByteArray xmp;    // the file's XMP packet; empty when none

  // EXIF cleared, block, text and xmp emptied.
  void clear();
};

// Drops the colour-description tags (ICC profile, white point, primaries,
// gamma, interoperability index, colour space) from the record's EXIF and
// empties block and text: for an image whose colour data was replaced.
void exif_remove_color_tags(JPEG_Meta_data& meta);
