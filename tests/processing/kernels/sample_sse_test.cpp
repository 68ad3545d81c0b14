// The per-pixel helpers of the SSE kernels: three levels counted in their
// bins and turned into an RGBA word, the fourth lane left alone whatever it
// holds.
#include <gtest/gtest.h>

#include <vector>

#include "tests/processing/kernels/level_bins_fixture.h"

#include "processing/kernels/sample_sse.h"

namespace processing_kernels_sample_sse_test {

namespace {

using Bins = kmo::test::LevelBins;

TEST(SampleSse, ThreeLevelsAreCountedInTheirEightLevelBinsAndTheFourthLaneIsNot) {
  std::vector<Bins> bins(8192);
  kmo_countLevels(bins.data(), _mm_setr_epi32(8, 23, 24, 8000));
  kmo_countLevels(bins.data(), _mm_setr_epi32(65535, 7, 0, 0));
  // The fourth lanes count nowhere.
  kmo::test::expectCountedOnce(bins, {{1, 0}, {2, 1}, {3, 2}, {8191, 0}, {0, 1}, {0, 2}});
}

TEST(SampleSse, ThreeLevelsMakeAnOpaqueRgbaWordThroughTheTable) {
  std::vector<uchar> lut(65536);
  for (int i = 0; i < 65536; ++i) lut[size_t(i)] = uchar(i * 7 + 3);
  EXPECT_EQ(kmo_rgbaOfLevels(lut.data(), _mm_setr_epi32(1, 2, 3, 4)), 0xFF18110Au);
  EXPECT_EQ(kmo_rgbaOfLevels(lut.data(), _mm_setr_epi32(0, 0, 0, 65535)), 0xFF030303u);
}

}  // namespace

}  // namespace processing_kernels_sample_sse_test
