#pragma once
// The colour description of a decoded image as found in its file.
#include <QByteArray>
#include <QSize>
#include <QtGlobal>

#include "exif/exif_info.h"

// Bits of rgb_color_info_t::flags.
enum : quint32 {
  RGBCI_SRGB = 0x0001,            // the file declares sRGB
  RGBCI_GAMMA = 0x0002,           // gamma is valid
  RGBCI_CHROMATICITIES = 0x0004,  // white point and primaries are valid
  RGBCI_ICC = 0x0008,             // iccProfile holds the file's profile
  RGBCI_EXIF = 0x0010,            // exifBlock is filled
  RGBCI_GRAY = 0x0020,            // grey source
  RGBCI_LAB = 0x0040,             // CIE L*a*b* source
  RGBCI_FLOAT = 0x0080,           // floating-point samples
  RGBCI_EXIF_PARSED = 0x0200,     // a JPEG's EXIF segment was parsed into the metadata
  RGBCI_JPEG = 0x0400,            // filled by the JPEG decoder
  RGBCI_CMYK = 0x0800,            // CMYK source
  RGBCI_SIZE = 0x1000,            // imageSize is valid
  RGBCI_XMP = 0x2000,             // an XMP packet was found
  RGBCI_BT2020_PQ = 0x4000,       // BT.2020 primaries with the PQ transfer
};

struct rgb_color_info_t {
  quint32 flags = 0;
  float gamma = 0;  // file gamma as stored (PNG gAMA: 0.45455)
  float whiteX = 0, whiteY = 0;
  float redX = 0, redY = 0, greenX = 0, greenY = 0, blueX = 0, blueY = 0;
  QByteArray iccProfile;  // embedded profile; empty when none
  QByteArray exifBlock;   // raw EXIF block beginning "Exif\0\0"; empty when none
  EXIFInfo exif;          // filled by the TIFF reader from the file's own directories
  QSize imageSize;        // invalid (-1, -1) unless RGBCI_SIZE
  quint8 orientation = 0; // EXIF orientation 1..8 derived by the HEIF reader; 0 when none

  rgb_color_info_t() = default;
  // A copy takes every field except the EXIF record, which starts empty.
  rgb_color_info_t(const rgb_color_info_t& other);
  rgb_color_info_t& operator=(const rgb_color_info_t& other);
  rgb_color_info_t(rgb_color_info_t&&) = default;
  rgb_color_info_t& operator=(rgb_color_info_t&&) = default;

  // Flags, gamma and chromaticities 0, byte blocks emptied, size invalid,
  // orientation 0. The EXIF record is left alone.
  void clearColor();
};
