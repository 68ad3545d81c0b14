#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(Curves, GammaModeZeroStoresParametersOnly) {
  Corvid c(2);
  c.recycle();
  c.initdata();
  c.gamma_curve(0.45, 4.5, 0, 0);
  EXPECT_TRUE(c.is_curve_linear());
  EXPECT_DOUBLE_EQ(c.imgdata.output.gamma[0], 0.45);
  EXPECT_DOUBLE_EQ(c.imgdata.output.gamma[1], 4.5);
  EXPECT_GT(c.imgdata.output.gamma[2], 0.0);  // the knee
  EXPECT_GT(c.imgdata.output.gamma[5], 0.0);
}

TEST(Curves, GammaDisplayToLinearAndBack) {
  Corvid c(2);
  c.gamma_curve(0.45, 4.5, 2, 65536);
  const unsigned short* k = c.imgdata.color.curve;
  EXPECT_EQ(k[0], 0);
  EXPECT_EQ(k[1000], 4500);  // the linear toe: steep near 0
  for (int i = 1; i < 65536; i++) ASSERT_GE(k[i], k[i - 1]) << i;

  // Linear to display with a toe (sRGB-like, used by the lossy DNG data).
  c.gamma_curve(1 / 2.4, 12.92, 0, 255);
  EXPECT_NEAR(c.imgdata.output.gamma[2], 0.03929, 1e-4);  // knee
  EXPECT_NEAR(c.imgdata.output.gamma[4], 0.05501, 1e-4);  // offset
  c.gamma_curve(1 / 2.4, 12.92, 1, 255);
  EXPECT_EQ(k[1], (unsigned short)(65536 * (1 / 255.0) / 12.92));
  EXPECT_EQ(k[0], 0);
  EXPECT_EQ(k[255], 65535);
  EXPECT_EQ(k[65535], 65535);
  const double g4 = c.imgdata.output.gamma[4];
  EXPECT_EQ(k[128], (unsigned short)(65536 * std::pow((128 / 255.0 + g4) / (1 + g4), 2.4)));
}

TEST(Curves, GammaWithoutToeIsAPowerCurve) {
  Corvid c(2);
  c.gamma_curve(0.5, 0, 1, 1000);
  const unsigned short* k = c.imgdata.color.curve;
  EXPECT_EQ(k[250], (unsigned short)(65536 * std::pow(0.25, 2.0)));
  EXPECT_EQ(k[1000], 65535);
}

TEST(Curves, CubicSplineThroughEndpointsIsTheDiagonal) {
  Corvid c(2);
  const int x[2] = {0, 65535}, y[2] = {0, 65535};
  c.cubic_spline(x, y, 2);
  EXPECT_TRUE(c.is_curve_linear());
  const int x3[3] = {0, 32768, 65535}, y3[3] = {0, 40000, 65535};
  c.cubic_spline(x3, y3, 3);
  EXPECT_EQ(c.imgdata.color.curve[0], 0);
  EXPECT_NEAR(c.imgdata.color.curve[32768], 40000, 2);
  EXPECT_EQ(c.imgdata.color.curve[65535], 65535);
  EXPECT_EQ(c.tracked_allocation_count(), 0);  // work memory released
}

TEST(Curves, CubicSplineRefusesPointsThatAreNotAscending) {
  Corvid c(2);
  c.initdata();
  const int x[4] = {0, 100, 100, 65535}, y[4] = {0, 50, 60, 65535};
  c.cubic_spline(x, y, 4);
  EXPECT_TRUE(c.is_curve_linear());  // left unchanged instead of a curve of zeros
  const int back[3] = {0, 40000, 30000}, yb[3] = {0, 1, 2};
  c.cubic_spline(back, yb, 3);
  EXPECT_TRUE(c.is_curve_linear());
  EXPECT_EQ(c.tracked_allocation_count(), 0);
}

TEST(Curves, LinearTableRepeatsTheLastValueAndSetsTheWhiteLevel) {
  Corvid c(2);
  const unsigned char le[6] = {10, 0, 20, 0, 30, 0};
  Corvid_buffer_datastream s(le, sizeof le);
  c.internal_data.input = &s;
  c.unpacker_data.byte_order = 0x4949;
  c.linear_table(3);
  EXPECT_EQ(c.imgdata.color.curve[0], 10);
  EXPECT_EQ(c.imgdata.color.curve[2], 30);
  EXPECT_EQ(c.imgdata.color.curve[65535], 30);
  EXPECT_EQ(c.imgdata.color.maximum, 30u);
  c.imgdata.color.maximum = 7;
  c.linear_table(0);
  EXPECT_EQ(c.imgdata.color.maximum, 7u);
  c.internal_data.input = nullptr;
}

}  // namespace
