/*
 * Checks what KMO_Processing_data_t derives from its fields: white-balance gains, the
 * site-to-colour matrix, the first red site and the colour matrix. Each test fills its own object
 * and compares the results with fixed numbers; the last one looks at the defaults.
 */
#include "processing/kmo_processing_data.h"

#include <gtest/gtest.h>

#include <QVector4D>
#include <cstring>
#include <vector>

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_kmo_processing_data_test {

namespace {

// Lists the cells equal to 1 in row-major order as QPoint(row, column), so x is the row. Every
// other cell has to be 0.
std::vector<QPoint> ones(const QMatrix4x4& m) {
  std::vector<QPoint> at;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m(r, c) == 1.0f)
        at.push_back(QPoint(r, c));
      else
        EXPECT_EQ(m(r, c), 0.0f);
  return at;
}

TEST(ProcessingData, WhiteBalanceIsNormalisedToItsSmallestValueAndTheWhiteLevel) {
  KMO_Processing_data_t p;
  p.wb = {2.0f, 1.0f, 1.5f, 1.0f};
  // The normalised gains are scaled by 65535 / 16383, about 4.000183, so red becomes 2 * 4.000183
  // = 8.000366.
  p.whiteLevel = 16383;
  EXPECT_EQ(p.GPUWhiteBalanceNotNorm(), (std::array<float, 4>{2.0f, 1.0f, 1.5f, 1.0f}));
  const std::array<float, 4> wb = p.GPUWhiteBalance();
  const float expected[4] = {8.000366f, 4.000183f, 6.000275f, 4.000183f};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(wb[k], expected[k], 1e-5f) << k;

  p.wb = {3.0f, 2.0f, 4.0f, 0.5f};  // the second green is the smallest
  EXPECT_EQ(p.GPUWhiteBalanceNotNorm(), (std::array<float, 4>{6.0f, 4.0f, 8.0f, 1.0f}));
}

TEST(ProcessingData, HalfBayerPatternPutsEachSiteInItsColour) {
  KMO_Processing_data_t p;
  // Two bits per site, lowest first: 0xB4 reads 0, 1, 3, 2, so site 2 has its 1 in column 3.
  p.filters = 0xB4B4B4B4;
  EXPECT_EQ(ones(p.GPUHalfBayerPattern(0, 0)), (std::vector<QPoint>{{0, 0}, {1, 1}, {2, 3}, {3, 2}}));
  p.filters = 0x1E1E1E1E;
  EXPECT_EQ(ones(p.GPUHalfBayerPattern(0, 0)), (std::vector<QPoint>{{0, 2}, {1, 3}, {2, 1}, {3, 0}}));
  // Row 1 pairs with the row above it: the sites of row 1 come first.
  p.filters = 0xB4B4B4B4;
  EXPECT_EQ(ones(p.GPUHalfBayerPattern(1, 0)), (std::vector<QPoint>{{0, 3}, {1, 2}, {2, 0}, {3, 1}}));
}

TEST(ProcessingData, FirstRedAndTheColourMatrix) {
  KMO_Processing_data_t p;
  // The answer is {column, row}: 0xE1 reads 1, 0, 2, 3, which puts red (0) at column 1 of row 0.
  const struct {
    quint32 filters;
    std::array<float, 2> red;
  } cases[] = {
      {0xE1E1E1E1, {1, 0}}, {0x1E1E1E1E, {1, 1}}, {0x4B4B4B4B, {0, 1}}, {0xB4B4B4B4, {0, 0}}, {0, {0, 0}}};
  for (const auto& c : cases) {
    p.filters = c.filters;
    EXPECT_EQ(p.GPUfirstRed(), c.red) << std::hex << c.filters;
  }

  QMatrix4x4 identity3;
  identity3(3, 3) = 0;
  EXPECT_EQ(p.GPUColormatrix(), identity3);
  const float m[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  std::memcpy(p.matrix, m, sizeof m);
  const QMatrix4x4 g = p.GPUColormatrix();
  // A row vector times the result gives the matrix's outputs.
  const QVector4D out = QVector4D(1, 1, 1, 1) * g;
  // Each output sums one row of m, 1 + 2 + 3 + 4 = 10; an untransposed matrix would give 15 first.
  EXPECT_EQ(out, QVector4D(10, 26, 42, 0));
}

TEST(ProcessingData, StartsWithIdentityAndTheCpuRoad) {
  const KMO_Processing_data_t p;
  EXPECT_EQ(p.flags, 0u);
  EXPECT_EQ(p.lut.size(), 65536);
  EXPECT_EQ(p.lutRGBA.size(), 65536);
  EXPECT_TRUE(p.codeTable.isEmpty());
  EXPECT_EQ(p.exposureScale, -1.0f);
  EXPECT_EQ(p.outputSpace, -1);
  EXPECT_EQ(p.scene, nullptr);
}

}  // namespace
}  // namespace processing_kmo_processing_data_test
