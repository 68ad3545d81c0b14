/*
 * Paints vertical bars as 16-bit samples and wraps them in a DNG. Bar names are resolved to linear
 * colours first, then each pixel's column picks the bar and colourBarLevel scales its channels.
 * The samples go into the file either as they are or through the JPEG XL encoder, followed by the
 * tags that tell a raw reader how to interpret them. An empty byte vector means failure
 * throughout, and the file writers turn it into false.
 */
#include "tests/support/rawlib/colour_bar_dng.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tests/support/rawlib/jxl_encoder.h"
#include "tests/support/rawlib/tiff_builder.h"

namespace kmo::test {
namespace {

const BarColour kBarColours[] = {
    {"red", {1, 0, 0}},     {"green", {0, 1, 0}},   {"blue", {0, 0, 1}},
    {"cyan", {0, 1, 1}},    {"magenta", {1, 0, 1}}, {"yellow", {1, 1, 0}},
    {"white", {1, 1, 1}},   {"grey", {0.18, 0.18, 0.18}}, {"black", {0, 0, 0}},
};

// XYZ (D65) to linear sRGB, so that the camera's channels are sRGB's own
// and the bars come out in their named colours.
const double kXyzToSrgb[9] = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};

// Gives numerator and denominator pairs with four decimals kept: -1.5372 becomes -15372 and 10000.
// Rounding matters because the product can land just beside the whole number.
std::vector<int64_t> srationals(const double* values, int count) {
  std::vector<int64_t> out;
  for (int i = 0; i < count; i++) {
    out.push_back(int64_t(std::lround(values[i] * 10000)));
    out.push_back(10000);
  }
  return out;
}

// Low byte first; the JPEG XL branch below reassembles samples in the same order.
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// RGGB: the channel a mosaic site at (x, y) records.
int mosaicChannel(uint32_t x, uint32_t y) {
  if ((y & 1) == 0) return (x & 1) == 0 ? 0 : 1;
  return (x & 1) == 0 ? 1 : 2;
}

}  // namespace

const BarColour* barColour(const std::string& name) {
  for (const BarColour& c : kBarColours)
    if (name == c.name) return &c;
  return nullptr;
}

// At the default white level 16383 and exposure -1, a channel of 1 gives 8191.5, stored as 8192,
// and grey's 0.18 gives 1474. The white level has to fit 16 bits, as the clamped result is
// narrowed to that.
uint16_t colourBarLevel(const ColourBarLayout& layout, double channel) {
  const double v = channel * layout.whiteLevel * std::pow(2.0, layout.exposureEv);
  return uint16_t(std::clamp(std::lround(v), 0L, long(layout.whiteLevel)));
}

size_t colourBarAt(const ColourBarLayout& layout, uint32_t x) {
  const size_t n = layout.bars.size();
  // The division rounds down, so the last bar absorbs the leftover columns: width 100 with three
  // bars gives 33 each, and column 99 works out as bar 3, which is held to 2. There must be at
  // least one bar.
  const uint32_t barWidth = std::max<uint32_t>(1, layout.width / uint32_t(n));
  return std::min<size_t>(x / barWidth, n - 1);
}

std::vector<uint8_t> colourBarDng(const ColourBarLayout& layout) {
  // The check for no bars has to precede any call to colourBarAt, which divides by their number.
  if (layout.bars.empty() || layout.width < 22 || layout.height < 22) return {};
  std::vector<const BarColour*> colours;
  for (const std::string& name : layout.bars) {
    // The pointers refer to the static colour table, so they stay valid while the pixels are
    // painted.
    const BarColour* c = barColour(name);
    if (!c) return {};
    colours.push_back(c);
  }
  const int samples = layout.mosaic ? 1 : 3;
  std::vector<uint8_t> pixels;
  pixels.reserve(size_t(layout.width) * layout.height * samples * 2);
  for (uint32_t y = 0; y < layout.height; y++)
    for (uint32_t x = 0; x < layout.width; x++) {
      // Only x chooses the bar, so every row shows the same order. A mosaic keeps one channel per
      // site, so a red bar has signal only where both x and y are even.
      const double* rgb = colours[colourBarAt(layout, x)]->rgb;
      if (layout.mosaic)
        put16(pixels, colourBarLevel(layout, rgb[mosaicChannel(x, y)]));
      else
        for (int c = 0; c < 3; c++) put16(pixels, colourBarLevel(layout, rgb[c]));
    }

  TiffBuilder tb(true);
  auto& ifd = tb.addIfd();
  ifd.add(254, TiffBuilder::LONG, {0});  // the main image, no preview beside it
  const uint16_t photometric = layout.mosaic ? 32803 : 34892;
  if (layout.jpegXl) {
    // The whole image is one tile, and TIFF requires tile sides to be multiples of 16.
    if (layout.width % 16 || layout.height % 16) return {};
    std::vector<uint16_t> values(pixels.size() / 2);
    // The encoder takes 16-bit samples, so each pair of bytes is joined again, low byte first.
    for (size_t i = 0; i < values.size(); i++) values[i] = uint16_t(pixels[2 * i] | pixels[2 * i + 1] << 8);
    std::vector<uint8_t> tile = encodeJxl(values, layout.width, layout.height, uint32_t(samples));
    if (tile.empty()) return {};
    ifd.setTiledImage(layout.width, layout.height, 16, uint16_t(samples), photometric, layout.width, layout.height,
                      {std::move(tile)}, 52546);  // JPEG XL
  } else {
    ifd.setImage(layout.width, layout.height, 16, uint16_t(samples), photometric, std::move(pixels));
  }
  ifd.addText(271, "Kelmora");
  ifd.addText(272, layout.model);
  ifd.add(274, TiffBuilder::SHORT, {1});
  ifd.add(284, TiffBuilder::SHORT, {1});
  if (layout.mosaic) {
    // The 2 x 2 pattern has to agree with mosaicChannel: red, green on even rows and green, blue
    // on odd ones. If they differed, the bars would come out in other colours.
    ifd.add(33421, TiffBuilder::SHORT, {2, 2});
    ifd.addBytes(33422, TiffBuilder::BYTE, {0, 1, 1, 2});
  }
  ifd.addBytes(50706, TiffBuilder::BYTE, {1, 4, 0, 0});
  ifd.addText(50708, layout.uniqueModel.empty() ? "Kelmora " + layout.model : layout.uniqueModel);
  ifd.add(50714, TiffBuilder::LONG, {0});
  // This is the same level the samples were scaled by, so exposure -1 reads back as half of full
  // scale.
  ifd.add(50717, TiffBuilder::LONG, {layout.whiteLevel});
  ifd.add(50721, TiffBuilder::SRATIONAL, srationals(kXyzToSrgb, 9));  // ColorMatrix1
  // Equal neutral values mean the three channels need no white balance gains against each other,
  // which keeps the white and grey bars neutral.
  ifd.add(50728, TiffBuilder::RATIONAL, {1, 1, 1, 1, 1, 1});          // AsShotNeutral
  ifd.add(50778, TiffBuilder::SHORT, {21});                           // D65
  if (layout.baselineExposureEv != 0)
    ifd.add(50730, TiffBuilder::SRATIONAL, srationals(&layout.baselineExposureEv, 1));  // BaselineExposure
  if (layout.previewColorSpace >= 0)
    ifd.add(50970, TiffBuilder::LONG, {uint32_t(layout.previewColorSpace)});  // PreviewColorSpace
  return tb.build();
}

bool writeColourBarDng(const std::string& path, const ColourBarLayout& layout) {
  const std::vector<uint8_t> bytes = colourBarDng(layout);
  // Returning before the stream is opened leaves an existing file at the path untouched.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

bool writeColourBarPair(const std::string& folder, const std::vector<std::string>& firstBars,
                        const std::vector<std::string>& secondBars, uint32_t width, uint32_t height) {
  // Both files share one layout, so they differ only in their bars. The folder must already exist,
  // and 01.dng stays behind if the second write fails.
  ColourBarLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bars = firstBars;
  if (!writeColourBarDng(folder + "/01.dng", layout)) return false;
  layout.bars = secondBars;
  return writeColourBarDng(folder + "/02.dng", layout);
}

}  // namespace kmo::test
