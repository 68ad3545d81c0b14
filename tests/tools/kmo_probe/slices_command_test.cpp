/*
 * Renders test patterns in tiles through renderSlices and checks that the stitched image shows no
 * step at the tile borders. The second test damages one border pixel to prove that
 * borderStepExcess, the measure behind such a check, does react.
 */
#include "tools/kmo_probe/slices_command.h"

#include <gtest/gtest.h>

#include "processing/sliced_descr.h"

namespace {

using kmo_probe::SlicePattern;
using kmo_probe::SlicesArgs;

TEST(SlicesCommand, StitchedRenderingsShowNoTileBorder) {
  for (SlicePattern pattern : {SlicePattern::Ramp, SlicePattern::Checker, SlicePattern::Random}) {
    SCOPED_TRACE(static_cast<int>(pattern));
    SlicesArgs args;
    args.pattern = pattern;
    args.size = QSize(2100, 1100);
    args.wb = {2.0f, 1.0f, 1.5f, 1.0f};
    args.matrix[0][1] = -0.25f;
    const kmo_probe::SlicesRun run = kmo_probe::renderSlices(args);
    ASSERT_TRUE(run.rendered);
    // Three by two tiles give both vertical and horizontal borders to examine.
    EXPECT_EQ(run.tiles, QSize(3, 2));
    ASSERT_EQ(run.image.size(), args.size);
    EXPECT_EQ(run.borderExcess, 0);
  }
}

TEST(SlicesCommand, AMisplacedPixelAtABorderIsSeen) {
  SlicesArgs args;
  args.size = QSize(1500, 300);
  kmo_probe::SlicesRun run = kmo_probe::renderSlices(args);
  ASSERT_TRUE(run.rendered);
  // The ramp's top-left pixel is black, its bottom-right one nearly white.
  EXPECT_EQ(run.image.pixel(0, 0), qRgba(0, 0, 0, 255));
  EXPECT_EQ(qRed(run.image.pixel(1499, 299)), 255);
  const sliced_descr_t layout(1024, 1500, 300, 1.0f);
  const int border = layout.innerImageRects[1].left();
  // The ramp brightens from left to right, so a pixel taken from 200 columns back is too dark for
  // the second tile's first column and makes a step there.
  run.image.setPixel(border, 100, run.image.pixel(border - 200, 100));
  EXPECT_GT(kmo_probe::borderStepExcess(args, layout, run.image), 0);
}

}  // namespace
