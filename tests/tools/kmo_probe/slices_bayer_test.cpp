#include "tools/kmo_probe/slices_bayer.h"

#include <gtest/gtest.h>

namespace {

TEST(SlicesBayer, TheChartsGreysAreNeutralAfterAutomaticWhiteBalance) {
  kmo_probe::BayerChartArgs args;
  args.size = QSize(1500, 1000);
  args.curve = 2;
  const kmo_probe::BayerChartRun run = kmo_probe::renderBayerChart(args);
  ASSERT_TRUE(run.rendered);
  EXPECT_EQ(run.image.size(), QSize(750, 500));
  // The cast of the chart's camera is undone.
  ASSERT_EQ(run.autoWb.size(), 4);
  EXPECT_NEAR(run.autoWb[0], 1 / 0.55f, 0.01f);
  EXPECT_NEAR(run.autoWb[1], 1.0f, 0.01f);
  EXPECT_NEAR(run.autoWb[2], 1 / 0.75f, 0.01f);
  ASSERT_EQ(run.greys.size(), 12u);
  EXPECT_LE(run.largestSpread, 0.02);
  // Brighter steps render brighter.
  for (size_t i = 1; i < run.greys.size(); ++i) EXPECT_GT(run.greys[i].mean[1], run.greys[i - 1].mean[1]);
}

TEST(SlicesBayer, TheMosaicCarriesTheCastAndTheBlackLevel) {
  const QSize size(600, 400);
  // The neutral frame at the top-left corner: red, green, green, blue sites.
  const int frame = static_cast<int>(512 + 0.375f * 15871);
  EXPECT_NEAR(kmo_probe::bayerChartSample(size, 0, 0), 512 + 0.375f * 0.55f * 15871, 1);
  EXPECT_NEAR(kmo_probe::bayerChartSample(size, 1, 0), frame, 1);
  EXPECT_NEAR(kmo_probe::bayerChartSample(size, 0, 1), frame, 1);
  EXPECT_NEAR(kmo_probe::bayerChartSample(size, 1, 1), 512 + 0.375f * 0.75f * 15871, 1);
}

}  // namespace
