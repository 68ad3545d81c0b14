// The frame a DNG of several raw frames opens with: its sizes, margins,
// pattern, white level and shutter are the chosen frame's own, whichever
// frame the parser met last.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/tiff_parse.h"

namespace rawlib_tiff_choose_frames_test {
namespace {

using kmo::test::ParsedTiff;
using kmo::test::TiffBuilder;
using Ifd = TiffBuilder::Ifd;

struct Frame {
  uint32_t width, height;
  int bits, photometric, sample_format;
  std::vector<int64_t> active;  // top, left, bottom, right; empty: none
  bool pattern;                 // a 2x2 pattern of its own
  int64_t white;                // 0: none
  int64_t shutter_denominator;
};

const Frame kFrames[] = {
    {64, 48, 16, 32803, 1, {2, 4, 46, 60}, true, 4000, 100},
    {32, 24, 12, 32803, 1, {1, 2, 23, 30}, false, 0, 50},
    {40, 20, 32, 34892, 3, {3, 5, 19, 37}, false, 0, 25},
    {48, 36, 14, 32803, 1, {0, 8, 36, 40}, false, 9000, 10},
};

std::vector<uint8_t> dngOf(const std::vector<Frame>& frames) {
  TiffBuilder tb;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    Ifd& d = tb.addIfd();
    if (i == 0) {
      d.addText(271, "Kelmora");
      d.addBytes(0xC612, TiffBuilder::BYTE, {1, 4, 0, 0});
    }
    d.add(254, TiffBuilder::LONG, {0});
    d.add(256, TiffBuilder::LONG, {f.width});
    d.add(257, TiffBuilder::LONG, {f.height});
    d.add(258, TiffBuilder::SHORT, {f.bits});
    d.add(259, TiffBuilder::SHORT, {1});
    d.add(262, TiffBuilder::SHORT, {f.photometric});
    d.add(273, TiffBuilder::LONG, {8});
    d.add(277, TiffBuilder::SHORT, {1});
    d.add(279, TiffBuilder::LONG, {(int64_t)f.width * f.height * f.bits / 8});
    d.add(339, TiffBuilder::SHORT, {f.sample_format});
    if (f.pattern) {
      d.add(0x828D, TiffBuilder::SHORT, {2, 2});
      d.addBytes(0x828E, TiffBuilder::BYTE, {1, 0, 2, 1});
    }
    if (!f.active.empty()) d.add(0xC68D, TiffBuilder::LONG, f.active);
    if (f.white) d.add(0xC61D, TiffBuilder::LONG, {f.white});
    d.add(0x829A, TiffBuilder::RATIONAL, {1, f.shutter_denominator});
  }
  return tb.build();
}

TEST(TiffChooseFrames, TheChosenFrameGivesItsOwnSizesLevelsPatternAndShutter) {
  const std::vector<Frame> frames(std::begin(kFrames), std::end(kFrames));
  const std::vector<uint8_t> file = dngOf(frames);
  ParsedTiff first(file, [](Corvid& c) { c.imgdata.options.shot_select = 0; }, true);
  const unsigned pattern = first->imgdata.identity.filters;
  ASSERT_NE(pattern, 0u);
  struct Want {
    unsigned shot;
    unsigned short raw_width, width, height, top, left;
    unsigned maximum;
    bool filters;  // the first frame's pattern (none for a linear frame)
  } const wants[] = {
      {0, 64, 56, 44, 2, 4, 4000, true},
      {1, 32, 28, 22, 1, 2, 4095, true},  // no pattern of its own: the first frame's
      {2, 40, 32, 16, 3, 5, 1, false},    // linear floats: no pattern, white 1
      {3, 48, 32, 36, 0, 8, 9000, true},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.shot);
    ParsedTiff p(file, [&](Corvid& c) { c.imgdata.options.shot_select = w.shot; }, true);
    ASSERT_EQ(p.error, 0);
    const corvid_data_t& D = p->imgdata;
    EXPECT_EQ(D.identity.raw_count, 4u);
    EXPECT_EQ(D.sizes.raw_width, w.raw_width);
    EXPECT_EQ(D.sizes.width, w.width);
    EXPECT_EQ(D.sizes.height, w.height);
    EXPECT_EQ(D.sizes.top_margin, w.top);
    EXPECT_EQ(D.sizes.left_margin, w.left);
    EXPECT_EQ(D.color.maximum, w.maximum);
    EXPECT_EQ(D.identity.filters, w.filters ? pattern : 0u);
    EXPECT_NEAR(D.exposure.shutter, 1.0 / (double)kFrames[w.shot].shutter_denominator, 1e-6);
  }
}

}  // namespace
}  // namespace rawlib_tiff_choose_frames_test
