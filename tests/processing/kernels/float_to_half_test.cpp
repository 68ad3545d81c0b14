#include "processing/kernels/float_to_half.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>

#include "processing/base/half_float.h"
#include "vocab/cpu_features.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace kernels_float_to_half_test {

namespace {

TEST(ConvertFloat2Half, RoundsToNearestEvenAndScalesOnlyFromOneHalfUp) {
  kmo_detect_cpu();
  if (!kmo_isFC16()) GTEST_SKIP() << "no half-float conversion instructions on this processor";
  alignas(32) float src[16] = {
      65535, 2049, 2051, 1,  -3.5f, 0,  65504, 1e6f, std::numeric_limits<float>::quiet_NaN(),
      9,     10,   11,   12, 13,    14, 15};
  alignas(32) quint16 dst[16];
  std::fill(std::begin(dst), std::end(dst), 0xABCD);

  convertFloat2Half_128aligned(reinterpret_cast<float*>(dst), src, 12, 0.98f);
  EXPECT_EQ(halfToFloat(dst[0]), 64224.0f);  // 65535 x 0.98 stays below the largest half
  EXPECT_EQ(dst[3], 0x3BD7);                 // 1 x 0.98
  EXPECT_EQ(halfToFloat(dst[11]), 10.78125f);  // 11 x 0.98: the remainder after eight is converted too
  EXPECT_EQ(dst[12], 0xABCD);                     // and nothing past the count

  convertFloat2Half_128aligned(reinterpret_cast<float*>(dst), src, 16, 0.1f);
  const quint16 expected[8] = {0x7C00, 0x6800, 0x6802, 0x3C00, 0xC300, 0x0000, 0x7BFF, 0x7C00};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(dst[i], expected[i]) << i;  // 2049 ties down to 2048, 2051 up to 2052
  EXPECT_EQ(dst[8] & 0x7C00, 0x7C00);                               // not a number stays one
  EXPECT_NE(dst[8] & 0x03FF, 0);
  EXPECT_EQ(halfToFloat(dst[9]), 9.0f);
  EXPECT_EQ(halfToFloat(dst[15]), 15.0f);
}

TEST(ConvertFloat2Half, ConvertsACountBelowEightAndTheRemainderOfLongerRuns) {
  kmo_detect_cpu();
  if (!kmo_isFC16()) GTEST_SKIP() << "no half-float conversion instructions on this processor";
  alignas(32) float src[24];
  for (int i = 0; i < 24; ++i) src[i] = static_cast<float>(i) + 0.5f;
  for (uint n : {1u, 7u, 9u, 15u, 23u}) {
    SCOPED_TRACE(n);
    alignas(32) quint16 dst[24];
    std::fill(std::begin(dst), std::end(dst), 0xABCD);
    convertFloat2Half_128aligned(reinterpret_cast<float*>(dst), src, n, 0.1f);
    for (uint i = 0; i < n; ++i) EXPECT_EQ(halfToFloat(dst[i]), src[i]) << i;
    EXPECT_EQ(dst[n], 0xABCD);
  }
}

}  // namespace
}  // namespace kernels_float_to_half_test
