/*
 * Table-driven checks of the lookups that turn integer colour codes into the numbers a YCbCr to
 * RGB conversion needs. A primaries code gives chromaticities, a matrix code gives Kr and Kb, and
 * these give the four conversion coefficients. The primaries enter the second step only for the
 * chromaticity-derived matrix codes 12 and 13. Each result carries its own defined flag where a
 * code can lack a meaning, and the tests check the flag along with the numbers. The tests share no
 * state and can run in any order.
 */
#include "decode/ycbcr_coefficients.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every colour-primaries code with its chromaticities as ITU-T H.273 lists
// them (red, green, blue, white), and codes it leaves undefined.
TEST(YCbCrCoefficients, PrimariesOfEveryCodeAsTheStandardListsThem) {
  struct Case {
    int code;
    float rx, ry, gx, gy, bx, by, wx, wy;
  };
  const Case cases[] = {
      {1, 0.640f, 0.330f, 0.300f, 0.600f, 0.150f, 0.060f, 0.3127f, 0.3290f},
      {4, 0.67f, 0.33f, 0.21f, 0.71f, 0.14f, 0.08f, 0.310f, 0.316f},
      {5, 0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.3290f},
      {6, 0.630f, 0.340f, 0.310f, 0.595f, 0.155f, 0.070f, 0.3127f, 0.3290f},
      {7, 0.630f, 0.340f, 0.310f, 0.595f, 0.155f, 0.070f, 0.3127f, 0.3290f},
      {8, 0.681f, 0.319f, 0.243f, 0.692f, 0.145f, 0.049f, 0.310f, 0.316f},
      {9, 0.708f, 0.292f, 0.170f, 0.797f, 0.131f, 0.046f, 0.3127f, 0.3290f},
      {10, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f / 3, 1.0f / 3},
      {11, 0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.314f, 0.351f},
      {12, 0.680f, 0.320f, 0.265f, 0.690f, 0.150f, 0.060f, 0.3127f, 0.3290f},
      {22, 0.630f, 0.340f, 0.295f, 0.605f, 0.155f, 0.077f, 0.3127f, 0.3290f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const colour_primaries_t p = get_colour_primaries(c.code);
    EXPECT_TRUE(p.defined);
    const float got[] = {p.redX, p.redY, p.greenX, p.greenY, p.blueX, p.blueY, p.whiteX, p.whiteY};
    const float want[] = {c.rx, c.ry, c.gx, c.gy, c.bx, c.by, c.wx, c.wy};
    // The index in a failure message follows the order of the two arrays: 0 is red x, 6 is white
    // x.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << i;
  }
  for (int code : {0, 2, 3, 13, 21, 23, 255, -1}) {
    SCOPED_TRACE(code);
    const colour_primaries_t p = get_colour_primaries(code);
    EXPECT_FALSE(p.defined);
    EXPECT_EQ(p.redX + p.greenY + p.whiteX, 0.0f);
  }
}

// Kr and Kb of every matrix code, the two chromaticity-derived codes worked
// out from the primaries, and the coefficients that follow from them.
TEST(YCbCrCoefficients, MatrixCodesGiveTheirKrKbAndCoefficients) {
  // The coefficients follow from Kr and Kb: r_cr = 2(1-Kr), b_cb = 2(1-Kb), g_cb = -Kb*b_cb/Kg and
  // g_cr = -Kr*r_cr/Kg, with Kg = 1-Kr-Kb. Matrix 1 gives r_cr = 2*0.7874 = 1.5748. The flag is
  // that of the coefficients.
  struct Case {
    int matrix, primaries;
    float kr, kb;
    bool defined;
    float r_cr, g_cb, g_cr, b_cb;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {1, 0, 0.2126f, 0.0722f, true, 1.5748f, -0.187324f, -0.468124f, 1.8556f},
      {4, 0, 0.30f, 0.11f, true, 1.4f, -0.331864f, -0.711864f, 1.78f},
      {5, 0, 0.299f, 0.114f, true, 1.402f, -0.344136f, -0.714136f, 1.772f},
      {6, 9, 0.299f, 0.114f, true, 1.402f, -0.344136f, -0.714136f, 1.772f},
      {7, 0, 0.212f, 0.087f, true, 1.576f, -0.226622f, -0.476622f, 1.826f},
      {9, 0, 0.2627f, 0.0593f, true, 1.4746f, -0.164553f, -0.571353f, 1.8814f},
      {10, 1, 0.2627f, 0.0593f, true, 1.4746f, -0.164553f, -0.571353f, 1.8814f},
      // Derived: the BT.709 and BT.2020 primaries give back their own matrices.
      {12, 1, 0.212639f, 0.072192f, true, 1.574722f, -0.187314f, -0.468207f, 1.855615f},
      {13, 9, 0.262700f, 0.059302f, true, 1.474600f, -0.164558f, -0.571355f, 1.881397f},
      // Codes without Kr and Kb keep the BT.601 numbers, undefined.
      {0, 1, 0, 0, false, 1.402f, -0.344136f, -0.714136f, 1.772f},
      {2, 1, 0, 0, false, 1.402f, -0.344136f, -0.714136f, 1.772f},
      {8, 1, 0, 0, false, 1.402f, -0.344136f, -0.714136f, 1.772f},
      {11, 1, 0, 0, false, 1.402f, -0.344136f, -0.714136f, 1.772f},
      {14, 1, 0, 0, false, 1.402f, -0.344136f, -0.714136f, 1.772f},
      // Derived from primaries nobody defined: nothing usable.
      {12, 2, nan, nan, false, nan, nan, nan, nan},
  };
  // NaN compares unequal even to itself, so an expected NaN needs its own branch; a NaN where a
  // number is expected fails the second comparison. The tolerance is tight enough to tell a
  // derived matrix from its fixed twin: r_cr is 1.574722 for code 12 and 1.5748 for code 1, about
  // 8e-5 apart.
  const auto near = [](float got, float want) {
    if (std::isnan(want)) return std::isnan(got);
    return std::fabs(got - want) <= 2e-5f;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "matrix " << c.matrix << " primaries " << c.primaries);
    // For an undefined code Kr and Kb can be 0 while the coefficients still look usable, so a
    // caller has to consult the flag.
    const kr_kb_t k = get_Kr_Kb(c.matrix, c.primaries);
    EXPECT_TRUE(near(k.kr, c.kr)) << k.kr;
    EXPECT_TRUE(near(k.kb, c.kb)) << k.kb;
    const ycbcr_coefficients_t y = get_YCbCr_to_RGB_coefficients(c.matrix, c.primaries);
    EXPECT_EQ(y.defined, c.defined);
    EXPECT_TRUE(near(y.r_cr, c.r_cr)) << y.r_cr;
    EXPECT_TRUE(near(y.g_cb, c.g_cb)) << y.g_cb;
    EXPECT_TRUE(near(y.g_cr, c.g_cr)) << y.g_cr;
    EXPECT_TRUE(near(y.b_cb, c.b_cb)) << y.b_cb;
  }
}

TEST(YCbCrCoefficients, ChromaSubsamplingOfEachFormat) {
  // Each factor divides the luma size: under format 2, a 1920x1080 picture has 960x1080 chroma
  // samples.
  const struct {
    int format, h, v;
  } cases[] = {{0, 1, 1}, {1, 2, 2}, {2, 2, 1}, {3, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(chroma_h_subsampling(c.format), c.h);
    EXPECT_EQ(chroma_v_subsampling(c.format), c.v);
  }
}

}  // namespace
