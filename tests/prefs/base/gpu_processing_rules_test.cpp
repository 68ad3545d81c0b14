/*
 * Checks how the GPU choices for resampling, downsampling and memory limit one another. A record
 * holds the chosen values next to flags telling which items are on offer, and the rules change it
 * in place: the resampling method first, then the shader capabilities, with a separate rule for
 * unsuitable graphics. A choice whose item is withdrawn moves to one that remains.
 */
#include "prefs/base/gpu_processing_rules.h"

#include <gtest/gtest.h>

namespace gpr = gpu_processing_rules;

namespace {

// The offered flags keep their starting state, in which all items are available.
gpr::gpu_choices_t choices(int resample, int downsample, int memory) {
  gpr::gpu_choices_t c;
  c.resample = resample;
  c.downsample = downsample;
  c.memory = memory;
  return c;
}

// Of these bits, 4 stands for detail peaking, 16 for bicubic, 32 for suppression and 64 for area
// resize, as the tests that mask them out show.
constexpr int allCaps = 2 | 4 | 8 | 16 | 32 | 64;

// Bicubic takes low-resolution previews away and bilinear takes area resize away; a choice just
// lost becomes none in the first case and low-resolution previews in the second.
TEST(GpuProcessingRules, ResamplingMethodLimitsDownsampling) {
  gpr::gpu_choices_t c = choices(gpr::ResampleBicubic, gpr::DownsampleLowResPreviews, 2);
  gpr::resamplingChosen(c);
  EXPECT_EQ(c.downsample, gpr::DownsampleNone);
  EXPECT_FALSE(c.downsampleOffered[1]);
  EXPECT_TRUE(c.downsampleOffered[3]);

  c = choices(gpr::ResampleBilinear, gpr::DownsampleAreaResize, 2);
  // Cleared beforehand so that bilinear has to give the item back.
  c.downsampleOffered[1] = false;
  gpr::resamplingChosen(c);
  EXPECT_EQ(c.downsample, gpr::DownsampleLowResPreviews);
  EXPECT_TRUE(c.downsampleOffered[1]);
  EXPECT_FALSE(c.downsampleOffered[3]);
}

// Fresh choices are no resampling, no downsampling and the least memory,
// with every item offered: choosing that resampling keeps every
// downsampling item, and graphics with every capability take nothing away.
TEST(GpuProcessingRules, FreshChoicesKeepEveryItemOffered) {
  gpr::gpu_choices_t c;
  gpr::resamplingChosen(c);
  gpr::applyShaderCaps(c, allCaps);
  EXPECT_EQ(c.resample, gpr::ResampleNone);
  EXPECT_EQ(c.downsample, gpr::DownsampleNone);
  EXPECT_EQ(c.memory, 0);
  // The outer parentheses are needed: the macro would otherwise split its arguments at the commas
  // inside the braces.
  EXPECT_EQ(c.resampleOffered, (std::array<bool, 3>{{true, true, true}}));
  EXPECT_EQ(c.downsampleOffered, (std::array<bool, 4>{{true, true, true, true}}));
  EXPECT_EQ(c.memoryOffered, (std::array<bool, 4>{{true, true, true, true}}));
  EXPECT_FALSE(gpr::memoryAllowsUpload(c.memory));
}

TEST(GpuProcessingRules, MissingShaderCapabilitiesMoveTheChoices) {
  struct row_t {
    int caps, resample, downsample;
    int resampleAfter, downsampleAfter;
    bool bicubic, suppress, area;
  };
  // Losing suppression under bilinear moves the choice from 2 to 1, while losing area resize moves
  // it from 3 to 0. In the last row bicubic also becomes bilinear, so both choices change at once.
  const row_t rows[] = {
      // Without bicubic a stored bicubic becomes bilinear.
      {allCaps & ~16, 2, 0, 1, 0, false, true, false},
      {allCaps & ~32, 1, 2, 1, 1, true, false, true},
      {allCaps & ~64, 0, 3, 0, 0, true, true, false},
      // Area resize enabled by its capability after bilinear took it away.
      {allCaps, 1, 1, 1, 1, true, true, true},
      {0, 2, 3, 1, 0, false, false, false},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(testing::Message() << r.caps << " " << r.resample << " " << r.downsample);
    gpr::gpu_choices_t c = choices(r.resample, r.downsample, 2);
    // The order matters: in the fourth row bilinear withdraws area resize and the capability bit
    // then offers it again. The other way round it would end up withheld.
    gpr::resamplingChosen(c);
    gpr::applyShaderCaps(c, r.caps);
    EXPECT_EQ(c.resample, r.resampleAfter);
    EXPECT_EQ(c.downsample, r.downsampleAfter);
    EXPECT_EQ(c.resampleOffered[2], r.bicubic);
    EXPECT_EQ(c.downsampleOffered[2], r.suppress);
    EXPECT_EQ(c.downsampleOffered[3], r.area);
  }
}

TEST(GpuProcessingRules, UnsuitableGraphicsWithholdRiskyChoicesUnlessOverridden) {
  gpr::gpu_choices_t c = choices(gpr::ResampleBilinear, gpr::DownsampleSuppress, 3);
  // Suitable graphics leave the record alone, even with the override off.
  gpr::adjustCompatibility(c, false, false);
  EXPECT_EQ(c.resample, 1);
  EXPECT_EQ(c.memory, 3);

  gpr::adjustCompatibility(c, true, false);
  EXPECT_EQ(c.resample, gpr::ResampleNone);
  EXPECT_EQ(c.downsample, gpr::DownsampleNone);
  // Memory falls from 3 to 1, the highest level still on offer.
  EXPECT_EQ(c.memory, 1);
  EXPECT_FALSE(c.resampleOffered[1]);
  EXPECT_FALSE(c.memoryOffered[2]);
  EXPECT_FALSE(c.memoryOffered[3]);
  // The downsampling choice was reset, yet its items are not withdrawn.
  EXPECT_TRUE(c.downsampleOffered[1]);
  EXPECT_TRUE(c.downsampleOffered[2]);

  // The override offers them again but restores no earlier choice.
  gpr::adjustCompatibility(c, true, true);
  EXPECT_TRUE(c.resampleOffered[1]);
  EXPECT_TRUE(c.memoryOffered[2]);
  EXPECT_TRUE(c.memoryOffered[3]);
  EXPECT_EQ(c.resample, 0);
  EXPECT_EQ(c.memory, 1);
}

// Upload starts at memory level 2. The faster demosaic needs that level and a second argument
// other than 0, so (2, 1) passes while (2, 0) and (1, 2) do not.
TEST(GpuProcessingRules, MemoryUseAndRawProcessingGateTheirControls) {
  EXPECT_FALSE(gpr::memoryAllowsUpload(0));
  EXPECT_FALSE(gpr::memoryAllowsUpload(1));
  EXPECT_TRUE(gpr::memoryAllowsUpload(2));
  EXPECT_TRUE(gpr::memoryAllowsUpload(3));
  EXPECT_FALSE(gpr::fasterDemosaicEnabled(2, 0));
  EXPECT_TRUE(gpr::fasterDemosaicEnabled(2, 1));
  EXPECT_FALSE(gpr::fasterDemosaicEnabled(1, 2));
  // Without detail peaking "FPMode" 6 keeps only the edges.
  EXPECT_EQ(6 & gpr::focusPeakingOffered(allCaps & ~4), 2);
  // 14 is 2 + 4 + 8, so the capability bits from 16 up are masked out of the result.
  EXPECT_EQ(gpr::focusPeakingOffered(allCaps), 14);
}

}  // namespace
