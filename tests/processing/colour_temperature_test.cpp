#include "processing/colour_temperature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_colour_temperature_test {

namespace {

// Row-major rows to a matrix that maps XYZ to camera.
glm::dmat3 rows(const double (&m)[9]) {
  glm::dmat3 out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[j][i] = m[i * 3 + j];
  return out;
}

// A daylight matrix of a three-colour camera and a tungsten one that
// differs from it mostly in the red and blue responses.
const glm::dmat3 daylightMatrix =
    rows({0.7866, -0.2108, -0.0555, -0.4869, 1.2483, 0.2681, -0.1176, 0.2069, 0.7501});
const glm::dmat3 tungstenMatrix =
    rows({0.8200, -0.2300, -0.0500, -0.4700, 1.2300, 0.2800, -0.1000, 0.1850, 0.8300});

class ColourTemperatureTest : public testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<KMO_RawProcessor>(&prefs);
    p->identity.colors = 3;
    std::strcpy(p->identity.color_desc, "RGB");
  }
  // The processor renders the multipliers; its temperature and tint.
  std::pair<int, int> rendered(const QVector<float>& m) {
    p->procData.wb = {m[0], m[1], m[2], m[1]};
    int T = -1, tint = -1;
    p->calcCCTandTint(&T, &tint);
    return {T, tint};
  }

  KMO_Prefs prefs;
  std::unique_ptr<KMO_RawProcessor> p;
};

TEST(ColourTemperature, PlanckianLocusWithinItsRange) {
  double x = 1, y = 1;
  CCT2xy(6504, &x, &y);
  EXPECT_NEAR(x, 0.31343, 1e-4);
  EXPECT_NEAR(y, 0.32360, 1e-4);
  for (double T : {1666.0, 25000.5, -5.0}) {
    CCT2xy(T, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
  }
}

// The locus follows the blackbody's chromaticities over each of its
// pieces: below 2222 K, up to 4000 K and above.
TEST(ColourTemperature, ThePlanckianLocusOfEachPieceNearTheBlackbody) {
  const struct {
    double T, x, y;
  } points[] = {{2000, 0.5267, 0.4133}, {2500, 0.4770, 0.4137}, {3000, 0.4369, 0.4041},
                {4000, 0.3805, 0.3768}, {5000, 0.3451, 0.3516}, {10000, 0.2807, 0.2884}, {20000, 0.2565, 0.2577}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.T);
    double x = 0, y = 0;
    CCT2xy(p.T, &x, &y);
    EXPECT_NEAR(x, p.x, 0.002);
    EXPECT_NEAR(y, p.y, 0.002);
  }
}

TEST(ColourTemperature, ChromaticityGivesTemperatureAndTint) {
  double T, tint;
  xy2CCT_and_Tint(&T, &tint, 0.3127, 0.3290);
  EXPECT_NEAR(T, 6508, 5);
  EXPECT_NEAR(tint, 9.6, 0.5);
  double x, y;
  CCT_and_Tint2xy(6504, 0, &x, &y);
  xy2CCT_and_Tint(&T, &tint, x, y);
  EXPECT_NEAR(T, 6509, 2);
  EXPECT_NEAR(tint, 0.1, 0.3);
  // Round trips stay within 10 K (the method's own error) at tint 0, and
  // within 0.5 % and half a tint unit for small tints.
  for (double t = 2800; t <= 12000; t += 200)
    for (double g : {-10.0, 0.0, 10.0}) {
      SCOPED_TRACE(t);
      CCT_and_Tint2xy(t, g, &x, &y);
      xy2CCT_and_Tint(&T, &tint, x, y);
      EXPECT_NEAR(T, t, g == 0 ? 10.0 : 0.005 * t);
      EXPECT_NEAR(tint, g, 0.5);
    }
}

TEST(ColourTemperature, NoValueThatIsNotANumberLeavesTheConversions) {
  double x = -1, y = -1, T = -1, tint = -1;
  // Temperatures beyond the locus are clamped to its ends.
  double xe, ye;
  CCT_and_Tint2xy(1000, 10, &x, &y);
  CCT_and_Tint2xy(1667, 10, &xe, &ye);
  EXPECT_DOUBLE_EQ(x, xe);
  EXPECT_DOUBLE_EQ(y, ye);
  CCT_and_Tint2xy(40000, 0, &x, &y);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && y > 0);
  CCT_and_Tint2xy(NAN, NAN, &x, &y);
  EXPECT_TRUE(std::isfinite(x) && std::isfinite(y));
  // Chromaticities without a temperature give 0 K, tint 0.
  const struct {
    double x, y;
  } refused[] = {{1.5, 0.0}, {NAN, 0.3}, {0.3, INFINITY}, {0.438 / 1.332, 0.24 / 1.332}, {0.0, 0.0}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.x);
    xy2CCT_and_Tint(&T, &tint, c.x, c.y);
    EXPECT_TRUE(std::isfinite(T) && std::isfinite(tint));
    if (c.x != 0.0) {
      EXPECT_EQ(T, 0.0);
      EXPECT_EQ(tint, 0.0);
    }
  }
  xy2CCT_and_Tint(nullptr, &tint, 0.3127, 0.3290);  // nothing written
}

TEST(ColourTemperature, MatricesInterpolateInInverseTemperature) {
  const glm::dmat3 a(1.0), b(3.0);
  EXPECT_EQ(CM1_and_CM2_to_IM(2000, a, b, 2855, 6508), a);
  EXPECT_EQ(CM1_and_CM2_to_IM(2855, a, b, 2855, 6508), a);
  EXPECT_EQ(CM1_and_CM2_to_IM(6508, a, b, 2855, 6508), b);
  const double g = (1 / 4000.0 - 1 / 2855.0) / (1 / 6508.0 - 1 / 2855.0);
  EXPECT_NEAR(CM1_and_CM2_to_IM(4000, a, b, 2855, 6508)[0][0], 1 + 2 * g, 1e-12);
}

TEST(ColourTemperature, MultipliersNeedACalibrationInRange) {
  wb_calibration_t rec;
  rec.CM2 = daylightMatrix;
  for (double cct2 : {0.0, 1499.0, 20001.0}) {
    rec.CCT2 = cct2;
    EXPECT_TRUE(calcWBFromWBData(rec, 5000, 0, {}).isEmpty());
  }
  rec.CCT2 = 6508;
  const QVector<float> m = calcWBFromWBData(rec, 5000, 0, {});
  ASSERT_EQ(m.size(), 3);
  EXPECT_FLOAT_EQ(*std::min_element(m.begin(), m.end()), 1.0f);
  // Without illuminant 1 the daylight matrix serves every temperature.
  rec.CM1 = tungstenMatrix;
  EXPECT_EQ(calcWBFromWBData(rec, 3000, 0, {}),
            calcWBFromWBData(wb_calibration_t{0, 6508, glm::dmat3(1.0), daylightMatrix}, 3000, 0, {}));
  // A white balance the camera applied is divided out and renormalised.
  const QVector<float> applied = calcWBFromWBData(rec, 5000, 0, {2.0f, 1.0f, 1.0f});
  ASSERT_EQ(applied.size(), 3);
  const float r = m[0] / 2.0f, top = std::max({r, m[1], m[2]});
  EXPECT_FLOAT_EQ(applied[0], r / top);
  EXPECT_FLOAT_EQ(applied[1], m[1] / top);
  // A matrix to which white is black gives nothing.
  rec.CM2 = glm::dmat3(0.0);
  rec.CCT1 = 0;
  EXPECT_TRUE(calcWBFromWBData(rec, 5000, 0, {}).isEmpty());
  // Nor does one to which any one channel of white is black or negative.
  for (int k = 0; k < 3; ++k)
    for (double v : {0.0, -1.0}) {
      SCOPED_TRACE(testing::Message() << k << " " << v);
      rec.CM2 = glm::dmat3(1.0);
      rec.CM2[k][k] = v;
      EXPECT_TRUE(calcWBFromWBData(rec, 5000, 0, {}).isEmpty());
    }
  rec.CM2 = glm::dmat3(1.0);
  EXPECT_EQ(calcWBFromWBData(rec, 5000, 0, {}).size(), 3);
}

// Illuminant 2 counts from 1500 K to 20000 K inclusive; illuminant 1 joins
// in strictly between 1500 K and 30000 K, else illuminant 2 serves alone.
TEST(ColourTemperature, TheCalibrationTemperaturesCountUpToTheirLimits) {
  for (double cct2 : {1500.0, 20000.0}) {
    SCOPED_TRACE(cct2);
    EXPECT_EQ(calcWBFromWBData(wb_calibration_t{0, cct2, glm::dmat3(1.0), daylightMatrix}, 5000, 0, {}).size(),
              3);
  }
  const QVector<float> alone =
      calcWBFromWBData(wb_calibration_t{0, 6508, glm::dmat3(1.0), daylightMatrix}, 3000, 0, {});
  ASSERT_EQ(alone.size(), 3);
  const struct {
    double cct1;
    bool joins;
  } cases[] = {{1500, false}, {1501, true}, {29999, true}, {30000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cct1);
    const QVector<float> m =
        calcWBFromWBData(wb_calibration_t{c.cct1, 6508, tungstenMatrix, daylightMatrix}, 3000, 0, {});
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m != alone, c.joins);
  }
}

TEST_F(ColourTemperatureTest, TemperatureToMultipliersAndBackWithin10Kelvin) {
  for (const bool twoMatrices : {false, true}) {
    p->calibTemp1 = twoMatrices ? 2855 : 0;
    p->calibTemp2 = 6508;
    p->calibMatrix1 = tungstenMatrix;
    p->calibMatrix2 = daylightMatrix;
    const wb_calibration_t rec{p->calibTemp1, p->calibTemp2, p->calibMatrix1, p->calibMatrix2};
    for (int T = 2800; T <= 12000; T += 200) {
      SCOPED_TRACE(T);
      const QVector<float> m = calcWBFromWBData(rec, T, 0, {});
      ASSERT_EQ(m.size(), 3);
      const auto [back, tint] = rendered(m);
      EXPECT_NEAR(back, T, 10);
      EXPECT_NEAR(tint, 0, 1);
    }
  }
}

TEST_F(ColourTemperatureTest, RenderedWhiteBalanceNeedsAThreeColourCalibratedCamera) {
  p->calibTemp2 = 6508;
  p->calibMatrix2 = daylightMatrix;
  const QVector<float> m = calcWBFromWBData({0, 6508, glm::dmat3(1.0), daylightMatrix}, 5000, 0, {});
  EXPECT_NEAR(rendered(m).first, 5000, 10);
  p->identity.colors = 4;
  EXPECT_EQ(rendered(m), std::make_pair(0, 0));
  p->identity.colors = 3;
  std::strcpy(p->identity.color_desc, "GMCY");
  EXPECT_EQ(rendered(m), std::make_pair(0, 0));
  std::strcpy(p->identity.color_desc, "RGBG");
  p->calibTemp2 = 0;
  EXPECT_EQ(rendered(m), std::make_pair(0, 0));
  // A neutral that maps to nothing falls back to about 5500 K, tint 0.
  p->calibTemp2 = 6508;
  p->calibMatrix2 = glm::dmat3(0.0);
  const auto [T, tint] = rendered(m);
  EXPECT_NEAR(T, 5502, 5);
  EXPECT_EQ(tint, 0);
}

TEST_F(ColourTemperatureTest, AppliedWhiteBalanceIsMultipliedBackAndDividedOutAgain) {
  // The library's matrix of the camera is the whole calibration.
  const double m[9] = {0.7866, -0.2108, -0.0555, -0.4869, 1.2483, 0.2681, -0.1176, 0.2069, 0.7501};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p->colorData.camera_from_xyz[i][j] = static_cast<float>(m[i * 3 + j]);
  p->calibTemp2 = 6508;
  p->calibMatrix2 = daylightMatrix;
  p->wbCalibCCT = {0.5f, 1.0f, 0.8f, 1.0f};
  const wb_calibration_t rec = processorWBData(p.get());
  EXPECT_EQ(rec.CCT1, 0.0);
  EXPECT_EQ(rec.CCT2, 6508.0);
  const QVector<float> onData = calcWBFromCCTandTint(p.get(), 4500, 0);
  EXPECT_EQ(onData, calcWBFromWBData(rec, 4500, 0, p->wbCalibCCT));
  EXPECT_NE(onData, calcWBFromWBData(rec, 4500, 0, {}));
  EXPECT_NEAR(rendered(onData).first, 4500, 10);
}

// The white balance applied to the data counts only as three usable
// multipliers: fewer values (whatever lies past them), a red or green of
// 0.001 or less, or a blue of 0 or less leave the temperature and the
// multipliers as without one.
TEST_F(ColourTemperatureTest, AnAppliedWhiteBalanceCountsOnlyAsThreeUsableMultipliers) {
  const double matrix[9] = {0.7866, -0.2108, -0.0555, -0.4869, 1.2483, 0.2681, -0.1176, 0.2069, 0.7501};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p->colorData.camera_from_xyz[i][j] = static_cast<float>(matrix[i * 3 + j]);
  p->calibTemp2 = 6508;
  p->calibMatrix2 = daylightMatrix;
  const wb_calibration_t rec = processorWBData(p.get());
  const QVector<float> m = calcWBFromWBData(rec, 5000, 0, {});
  ASSERT_EQ(m.size(), 3);
  p->wbCalibCCT.clear();
  const std::pair<int, int> plain = rendered(m);
  ASSERT_NEAR(plain.first, 5000, 10);
  QVector<float> two = {0.5f, 1.0f, 0.8f, 1.0f};
  two.removeLast();
  two.removeLast();  // a third value lies past the two, in their memory
  const struct {
    const char* what;
    QVector<float> applied;
    bool counts;
  } cases[] = {
      {"three multipliers", {0.5f, 1.0f, 0.8f}, true},
      {"two", two, false},
      {"red at 0.001", {0.001f, 1.0f, 0.8f}, false},
      {"red just above", {0.0012f, 1.0f, 0.8f}, true},
      {"green at 0.001", {0.5f, 0.001f, 0.8f}, false},
      {"green just above", {0.5f, 0.0012f, 0.8f}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    p->wbCalibCCT = c.applied;
    EXPECT_EQ(rendered(m) != plain, c.counts);
    EXPECT_EQ(calcWBFromWBData(rec, 5000, 0, c.applied) != m, c.counts);
  }
  // Blue only needs to be above 0 for the multipliers.
  EXPECT_EQ(calcWBFromWBData(rec, 5000, 0, {0.5f, 1.0f, 0.0f}), m);
  EXPECT_NE(calcWBFromWBData(rec, 5000, 0, {0.5f, 1.0f, 0.0001f}), m);
}

}  // namespace
}  // namespace processing_colour_temperature_test
