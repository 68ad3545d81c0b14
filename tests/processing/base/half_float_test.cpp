/*
 * Checks the conversion of 16-bit half floats to float, first value by value in software, then by
 * comparing the instruction path with the software path on whole arrays.
 */
#include "processing/base/half_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "vocab/feature_detector.h"

TEST(HalfFloat, SpecialValuesConvertByTheSoftwareRule) {
  struct Case {
    quint16 half;
    float value;
  } cases[] = {
      {0x0000, 0.0f},     {0x8000, -0.0f},         {0x3C00, 1.0f},     {0xC000, -2.0f},
      {0x3800, 0.5f},     {0x7BFF, 65504.0f},      {0x7C00, 65504.0f}, {0xFC00, -65504.0f},
      {0x7E00, 0.0f},     {0x0001, 5.9604645e-8f}, {0x03FF, 6.097555e-5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half);
    EXPECT_EQ(halfToFloat(c.half), c.value);
    // Needed beside the comparison above, because -0.0f == 0.0f holds and a lost sign on 0x8000
    // would pass unnoticed.
    EXPECT_EQ(std::signbit(halfToFloat(c.half)), std::signbit(c.value));
  }
}

TEST(HalfFloat, GroupsAndTailOfTheInstructionPathEqualTheSoftwarePath) {
  if (!FeatureDetector::cpu_x86::detect_FC16()) GTEST_SKIP() << "no half-float instructions here";
  // Finite values of every kind; six values are a group of four and a tail of two.
  const std::vector<quint16> all = {0x3C00, 0x0001, 0x8123, 0x7BFF, 0x3555, 0xC400, 0x03FF, 0x5A5A, 0x0000};
  for (quint32 n : {0u, 1u, 2u, 3u, 4u, 6u, 9u}) {
    SCOPED_TRACE(n);
    // The extra last element keeps its -7 unless a path writes past n values, so an overrun by one
    // path makes the vectors differ.
    std::vector<float> plain(n + 1, -7.0f), fast(n + 1, -7.0f);
    convertHalf2Float_plain(plain.data(), all.data(), n);
    convertHalf2Float_128(fast.data(), all.data(), n);
    EXPECT_EQ(plain, fast);
  }
  // Specials in the tail follow the software rule.
  const quint16 tail[6] = {0x3C00, 0x3C00, 0x3C00, 0x3C00, 0x7C00, 0x7E00};
  float out[6];
  // The four leading ones fill the group, which leaves the two specials to the tail code.
  convertHalf2Float_128(out, tail, 6);
  EXPECT_EQ(out[4], 65504.0f);
  EXPECT_EQ(out[5], 0.0f);
}
