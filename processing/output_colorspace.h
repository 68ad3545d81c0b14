#pragma once
// The output colour spaces of the raw processor: sRGB, Adobe RGB, ProPhoto
// RGB with a D65 white and Display P3, with their ICC resources, display
// names and the matrix from linear sRGB into each space's linear RGB.
#include <QString>

struct output_colorspace_t {
  QString key;        // "srgb", "adobergb", "prophotorgb65", "displayp3"
  QString icc;        // resource path of the space's ICC profile
  QString name;       // display name
  float matrix[3][3]; // out[r] = sum over c of matrix[r][c] x in[c], linear sRGB in
};

// Indexed 0..3 (sRGB, Adobe RGB, ProPhoto RGB, Display P3); built before
// main and kept until the program ends.
extern const output_colorspace_t outputColorSpaces[4];

// Registers the compiled-in ICC profiles (":/icc/...") of the output and
// HDR spaces; safe to call more than once and from any thread.
void kmo_initIccResources();
