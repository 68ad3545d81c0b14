#pragma once
// Small DNGs of vertical colour bars, for checks that look at a shown image:
// the bars in a chosen order from left to right, at a chosen exposure, with
// no embedded preview, so a viewer can only show the raw data. Linear RGB
// (three samples a pixel) or an RGGB mosaic; 16-bit samples, uncompressed
// or in a JPEG XL tile.
#include <cstdint>
#include <string>
#include <vector>

namespace kmo::test {

// The named bar colours: "red", "green", "blue", "cyan", "magenta",
// "yellow", "white", "grey", "black". Linear channel values 0..1.
struct BarColour {
  const char* name;
  double rgb[3];
};
// The colour of a name, or null for a name not in the table.
const BarColour* barColour(const std::string& name);

struct ColourBarLayout {
  std::vector<std::string> bars = {"red", "green", "blue"};  // left to right
  // A channel of value 1 lands at the white level times 2^exposureEv
  // (clamped to the white level): 0 full scale, -1 half of it.
  double exposureEv = -1.0;
  uint32_t width = 96;   // each bar width / bars pixels wide, the last takes the rest
  uint32_t height = 64;  // at least 22 for the raw library to take it
  bool mosaic = false;   // an RGGB colour-filter mosaic instead of linear RGB
  // The samples as one lossless JPEG XL tile instead of an uncompressed
  // strip (width and height then multiples of 16).
  bool jpegXl = false;
  uint32_t whiteLevel = 16383;
  std::string model = "Colour Bars";
  std::string uniqueModel;  // UniqueCameraModel; empty: "Kelmora " + model
  // BaselineExposure in EV (written when not 0), and PreviewColorSpace (2
  // sRGB, 3 Adobe RGB, 4 ProPhoto RGB; written when 0 or more).
  double baselineExposureEv = 0;
  int previewColorSpace = -1;
};

// The DNG's bytes; empty when a bar name is unknown, the size is below
// 22 x 22 or a JPEG XL tile cannot be made.
std::vector<uint8_t> colourBarDng(const ColourBarLayout& layout);
// Writes it to `path`; false when it cannot be made or written.
bool writeColourBarDng(const std::string& path, const ColourBarLayout& layout);
// Writes 01.dng and 02.dng into `folder`, width x height, with the bars of
// each; false when either cannot be written.
bool writeColourBarPair(const std::string& folder, const std::vector<std::string>& firstBars,
                        const std::vector<std::string>& secondBars, uint32_t width, uint32_t height);
// The stored sample of one channel of a bar under the layout.
uint16_t colourBarLevel(const ColourBarLayout& layout, double channel);
// The bar under column x.
size_t colourBarAt(const ColourBarLayout& layout, uint32_t x);

}  // namespace kmo::test
