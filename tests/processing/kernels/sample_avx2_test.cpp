// The per-pixel helpers of the AVX2 kernels: two pixels' three levels each
// counted in their bins and turned into RGBA words, the fourth lanes left
// alone. Built for AVX2 here alone; run where the processor has it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/processing/kernels/level_bins_fixture.h"

#pragma GCC push_options
#pragma GCC target("avx2,f16c")
#include "processing/kernels/sample_avx2.h"

namespace processing_kernels_sample_avx2_test {

namespace {

using Bins = kmo::test::LevelBins;

void countTwoPixels(std::vector<Bins>& bins) {
  kmo_countLevels2(bins.data(), _mm256_setr_epi32(8, 23, 24, 8000, 65535, 7, 40, 4000));
}

void rgbaOfTwoPixels(const std::vector<uchar>& lut, quint32& first, quint32& second) {
  kmo_rgbaOfLevels2(lut.data(), _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8), first, second);
}

}  // namespace

}  // namespace processing_kernels_sample_avx2_test
#pragma GCC pop_options

namespace processing_kernels_sample_avx2_test {

namespace {

TEST(SampleAvx2, TwoPixelsLevelsAreCountedInTheirBinsAndTheFourthLanesAreNot) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "the processor has no AVX2";
  std::vector<Bins> bins(8192);
  countTwoPixels(bins);
  // The fourth lanes count nowhere.
  kmo::test::expectCountedOnce(bins, {{1, 0}, {2, 1}, {3, 2}, {8191, 0}, {0, 1}, {5, 2}});
}

TEST(SampleAvx2, TwoPixelsLevelsMakeOpaqueRgbaWordsThroughTheTable) {
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "the processor has no AVX2";
  std::vector<uchar> lut(65536);
  for (int i = 0; i < 65536; ++i) lut[size_t(i)] = uchar(i * 7 + 3);
  quint32 first = 0, second = 0;
  rgbaOfTwoPixels(lut, first, second);
  EXPECT_EQ(first, 0xFF18110Au);
  EXPECT_EQ(second, 0xFF342D26u);
}

}  // namespace

}  // namespace processing_kernels_sample_avx2_test
