#pragma once
// The option word every image reader takes.
#include <QtGlobal>

enum : quint32 {
  DECODE_COLORINFO = 0x01,      // fill the colour description
  DECODE_EXIF = 0x02,           // fill the EXIF data
  DECODE_XMP = 0x04,            // return the XMP packet
  DECODE_BGR = 0x08,            // PNG: blue, green, red, alpha byte order
  DECODE_METADATA_ONLY = 0x10,  // metadata and size only, no pixels
  DECODE_CMYK = 0x20,           // TIFF: accept CMYK images
};
