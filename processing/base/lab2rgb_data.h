#pragma once
// Conversion data from CIE L*a*b* or floating-point samples to one of the
// output colour spaces: the reference white, the matrix from XYZ to the
// space's linear RGB and the space's transfer exponent.
#include <QtGlobal>

struct LAB2RGB_data_t {
  float white[4] = {0, 0, 0, 0};  // reference white X, Y, Z and a 0
  float matrix[3][4] = {};        // XYZ to linear RGB: three rows of three values and a 0
  float gamma = 0;                // transfer exponent
  // Set when the readers apply the 1/2.2 encoding curve to floating-point
  // samples: colour management is off, or the data serves thumbnails.
  bool useGammaTable = false;

  // The record of output space `index` (clamped to 0..3) from
  // xyz2rgb_data_table: that space when colour managed, else sRGB for
  // thumbnails and the space itself otherwise. useGammaTable =
  // !colorManaged || forThumbnails.
  static LAB2RGB_data_t getLabAndFloatConversionData(int index, bool colorManaged, bool forThumbnails);
};

// One record per output space, indexed like the output colour spaces: sRGB,
// Adobe RGB, ProPhoto RGB (D65), Display P3. useGammaTable is clear in all.
extern const LAB2RGB_data_t xyz2rgb_data_table[4];
