// The colour-bar DNGs must hold their bars where the checks built on them
// look: read back with the library's own reader, in both layouts.
#include <gtest/gtest.h>

#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/colour_bar_dng.h"

namespace {

using kmo::test::ColourBarLayout;

// The sample of channel c at (x, y) of an unpacked file.
int sampleAt(Corvid& c, const ColourBarLayout& layout, uint32_t x, uint32_t y, int channel) {
  const auto& raw = c.imgdata.raw;
  if (layout.mosaic) return raw.raw_image[size_t(y) * (c.imgdata.sizes.raw_pitch / 2) + x];
  if (raw.color3_image) return raw.color3_image[size_t(y) * layout.width + x][channel];
  return raw.color4_image[size_t(y) * layout.width + x][channel];
}

TEST(ColourBarDng, ReadsBackItsBarsInOrderAtTheChosenExposureWithoutAPreview) {
  struct Case {
    bool mosaic;
    std::vector<std::string> bars;
    double ev;
  };
  const Case cases[] = {
      {false, {"red", "green", "blue"}, -1.0},
      {false, {"blue", "white", "black", "yellow"}, 0.0},
      {true, {"green", "red", "blue"}, -2.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mosaic " << k.mosaic << " ev " << k.ev);
    ColourBarLayout layout;
    layout.mosaic = k.mosaic;
    layout.bars = k.bars;
    layout.exposureEv = k.ev;
    const std::vector<uint8_t> file = kmo::test::colourBarDng(layout);
    ASSERT_FALSE(file.empty());
    Corvid c;
    ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
    EXPECT_NE(c.imgdata.identity.dng_version, 0u);
    EXPECT_EQ(c.imgdata.sizes.raw_width, layout.width);
    EXPECT_EQ(c.imgdata.sizes.raw_height, layout.height);
    EXPECT_NE(c.unpack_thumb(), 0);  // nothing but the raw data to show
    ASSERT_EQ(c.unpack(), 0);
    const uint32_t barWidth = layout.width / uint32_t(layout.bars.size());
    for (size_t b = 0; b < layout.bars.size(); b++) {
      const double* rgb = kmo::test::barColour(layout.bars[b])->rgb;
      const uint32_t x = (uint32_t(b) * barWidth + barWidth / 2) & ~1u;  // an R site of the mosaic
      EXPECT_EQ(kmo::test::colourBarAt(layout, x), b);
      if (layout.mosaic) {
        EXPECT_EQ(sampleAt(c, layout, x, 10, 0), kmo::test::colourBarLevel(layout, rgb[0])) << layout.bars[b];
        EXPECT_EQ(sampleAt(c, layout, x + 1, 10, 0), kmo::test::colourBarLevel(layout, rgb[1])) << layout.bars[b];
        EXPECT_EQ(sampleAt(c, layout, x + 1, 11, 0), kmo::test::colourBarLevel(layout, rgb[2])) << layout.bars[b];
      } else {
        for (int ch = 0; ch < 3; ch++)
          EXPECT_EQ(sampleAt(c, layout, x, 10, ch), kmo::test::colourBarLevel(layout, rgb[ch])) << layout.bars[b] << ch;
      }
    }
  }
}

TEST(ColourBarDng, LevelsFollowTheExposureAndUnknownBarsMakeNoFile) {
  ColourBarLayout layout;
  layout.exposureEv = 0;
  EXPECT_EQ(kmo::test::colourBarLevel(layout, 1.0), 16383);
  layout.exposureEv = -1;
  EXPECT_EQ(kmo::test::colourBarLevel(layout, 1.0), 8192);
  layout.exposureEv = 1;
  EXPECT_EQ(kmo::test::colourBarLevel(layout, 1.0), 16383);  // clamped to white
  layout.bars = {"red", "mauve"};
  EXPECT_TRUE(kmo::test::colourBarDng(layout).empty());
  layout.bars = {"red"};
  layout.width = 16;
  EXPECT_TRUE(kmo::test::colourBarDng(layout).empty());
}

}  // namespace
