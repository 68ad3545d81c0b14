#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/outcome_digest.h"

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

// The stored parameters: power, toe slope, the knee in linear and display
// terms, the offset and the area term, for a power curve, a logarithmic
// one and one without a toe.
TEST(Curves, GammaParametersOfEachCurveKind) {
  const struct {
    double pwr, ts;
    double g[6];
  } cases[] = {
      {0.45, 4.5, {0.45, 4.5, 0.0812428582986, 0.0180539685108, 0.0992968268094, 0.517181104218}},
      {0, 3.875, {0, 3.875, 0.274047806345, 0.0707220145407, 0, 0.359355382567}},
      {0.5, 0, {0.5, 0, 0, 0, 0, 0.5}},
  };
  for (const auto& k : cases) {
    Corvid c(2);
    for (double& v : c.imgdata.output.gamma) v = -7;
    c.gamma_curve(k.pwr, k.ts, 0, 0);
    for (int i = 0; i < 6; i++) EXPECT_NEAR(c.imgdata.output.gamma[i], k.g[i], 1e-9) << k.pwr << " " << i;
  }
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

// A table fills the curve and nothing beside it: one longer than the curve
// is read only as far as the curve goes, and the levels stored after the
// curve keep their values.
TEST(Curves, LinearTableStaysWithinTheCurve) {
  std::vector<unsigned char> le(2 * 0x10002);
  for (size_t i = 0; i < le.size() / 2; i++) {
    le[2 * i] = (unsigned char)(i * 3 + 1);
    le[2 * i + 1] = (unsigned char)(i >> 8);
  }
  for (unsigned len : {0x1001u, 0xFFFFu, 0x10000u, 0x10001u}) {
    SCOPED_TRACE(len);
    Corvid c(2);
    Corvid_buffer_datastream s(le.data(), le.size());
    c.internal_data.input = &s;
    c.unpacker_data.byte_order = 0x4949;
    c.imgdata.color.black_table[0] = 0xABCD1234u;
    c.imgdata.color.black_table[1] = 0x5678u;
    c.linear_table(len);
    const unsigned n = std::min(len, 0x10000u);
    EXPECT_EQ(s.tell(), 2 * (long long)n);
    const unsigned short last = (unsigned short)(le[2 * (n - 1)] | le[2 * (n - 1) + 1] << 8);
    EXPECT_EQ(c.imgdata.color.curve[0xFFFF], last);
    EXPECT_EQ(c.imgdata.color.curve[0x1000], (unsigned short)(le[0x2000] | le[0x2001] << 8));
    EXPECT_EQ(c.imgdata.color.maximum, last);
    EXPECT_EQ(c.imgdata.color.black_table[0], 0xABCD1234u);
    EXPECT_EQ(c.imgdata.color.black_table[1], 0x5678u);
    c.internal_data.input = nullptr;
  }
}

// Every entry of the curves of each builder's branches, digested and held
// against the values recorded: the gamma curve both ways, with and without
// a toe and as a logarithm, and splines of three to six points. A digest
// that moves names the case; the tests above say what the curves mean.
TEST(Curves, CurveFamiliesHoldTheirRecordedDigests) {
  struct Case {
    const char* name;
    std::function<void(Corvid&)> build;
    const char* digest;
  };
  const int x4[4] = {0, 10000, 40000, 65535}, y4[4] = {0, 20000, 45000, 65535};
  const int x5[5] = {0, 8000, 30000, 50000, 65535}, y5[5] = {2000, 9000, 36000, 52000, 64000};
  const int x6[6] = {0, 5000, 15000, 30000, 45000, 65535}, y6[6] = {0, 12000, 26000, 38000, 52000, 65535};
  const int x3[3] = {0, 20000, 65535}, y3[3] = {0, 30000, 65535};
  const Case cases[] = {
      {"display to linear", [](Corvid& c) { c.gamma_curve(0.45, 4.5, 2, 65536); }, "f1dbf14389ab1877"},
      {"linear to display", [](Corvid& c) { c.gamma_curve(1 / 2.4, 12.92, 1, 4095); }, "ca5b877676ccdceb"},
      {"power without toe", [](Corvid& c) { c.gamma_curve(0.6, 0, 1, 16383); }, "41ba67dc335afc6e"},
      {"power without toe back", [](Corvid& c) { c.gamma_curve(0.6, 0, 2, 16383); }, "da247e96258bf26c"},
      {"toe above one", [](Corvid& c) { c.gamma_curve(1.8, 0.5, 1, 255); }, "75c8dbc22b501b7a"},
      {"logarithm", [](Corvid& c) { c.gamma_curve(0, 3.875, 1, 255); }, "85a3af8b48e9f3be"},
      {"logarithm back", [](Corvid& c) { c.gamma_curve(0, 3.875, 2, 1023); }, "4ea0db9682bc658b"},
      {"spline 3", [&](Corvid& c) { c.cubic_spline(x3, y3, 3); }, "e41a57848b7c4195"},
      {"spline 4", [&](Corvid& c) { c.cubic_spline(x4, y4, 4); }, "307e853f68e1a877"},
      {"spline 5", [&](Corvid& c) { c.cubic_spline(x5, y5, 5); }, "d5a3e2c4db34e131"},
      {"spline 6", [&](Corvid& c) { c.cubic_spline(x6, y6, 6); }, "cd83152d4ca21e42"},
  };
  for (const Case& k : cases) {
    Corvid c(2);
    c.recycle();
    c.initdata();
    k.build(c);
    kmo::test::OutcomeDigest d;
    d.add(c.imgdata.color.curve, sizeof c.imgdata.color.curve);
    d.add(c.imgdata.output.gamma, sizeof c.imgdata.output.gamma);
    EXPECT_EQ(d.hex(), k.digest) << k.name;
  }
}

}  // namespace
