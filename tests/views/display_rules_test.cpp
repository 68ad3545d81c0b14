/*
 * Checks the small rules that turn a current state and a request into the next state or into
 * display text, by calling free functions and comparing what they return. No window or image is
 * needed, and no test leaves anything behind for another, so they can run in any order. Rules with
 * many branches are checked from tables of inputs and expected results; the others by direct calls
 * at and around their limits. Expected values are written out by hand, so changing a threshold or
 * a text format means changing the matching row here.
 */
#include "views/base/display_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vocab/kmo_prefs.h"

namespace {

using namespace display_rules;

// The displays 2, 4 and 8 are also the bits of `allowed`, so 14 offers all three. The rows treat 2
// as edge, 4 as detail and 8 as both: taking edge from 8 leaves 4, taking detail leaves 2. If the
// combination isn't offered, the control switches instead, as with 4 and mask 6 giving 2. A value
// outside the set, such as 5, is kept by the edge control, while the cycle sends 3 to off.
TEST(DisplayRules, FocusPeakingFollowsTheRuleTable) {
  struct Case {
    int d, allowed;
    FocusRule rule;
    int expected;
  } cases[] = {
      // Edge control: adds or removes the edge component.
      {0, 6, FocusRule::Edge, 2},     {0, 8, FocusRule::Edge, 8},     {0, 4, FocusRule::Edge, 0},
      {2, 14, FocusRule::Edge, 0},    {4, 14, FocusRule::Edge, 8},    {4, 6, FocusRule::Edge, 2},
      {4, 4, FocusRule::Edge, 4},     {8, 14, FocusRule::Edge, 4},    {8, 10, FocusRule::Edge, 0},
      {5, 14, FocusRule::Edge, 5},
      // Detail control.
      {0, 6, FocusRule::Detail, 4},   {0, 10, FocusRule::Detail, 8},  {0, 2, FocusRule::Detail, 0},
      {2, 14, FocusRule::Detail, 8},  {2, 6, FocusRule::Detail, 4},   {2, 2, FocusRule::Detail, 2},
      {4, 14, FocusRule::Detail, 0},  {8, 14, FocusRule::Detail, 2},  {8, 12, FocusRule::Detail, 0},
      // Cycle: off, each offered display in order, off.
      {0, 6, FocusRule::Cycle, 2},    {2, 6, FocusRule::Cycle, 4},    {4, 6, FocusRule::Cycle, 0},
      {4, 14, FocusRule::Cycle, 8},   {8, 14, FocusRule::Cycle, 0},   {0, 8, FocusRule::Cycle, 8},
      {2, 2, FocusRule::Cycle, 0},    {3, 14, FocusRule::Cycle, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d=" << c.d << " allowed=" << c.allowed << " rule=" << int(c.rule));
    EXPECT_EQ(nextFocusPeaking(c.d, c.allowed, c.rule), c.expected);
  }
}

// Two indicators can be lit together: -99.5 lights highlights and linear, while -100 lights linear
// alone. A small boost such as 0.005 lights none.
TEST(DisplayRules, BoostIndicatorsHaveTheirThresholds) {
  struct Case {
    float boost;
    bool s, h, l;
  } cases[] = {{0.4f, true, false, false}, {0.005f, false, false, false}, {-0.4f, false, true, false},
               {-100.0f, false, false, true}, {-99.5f, false, true, true}, {0.0f, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boost);
    const boost_indicators_t lit = boostIndicators(c.boost);
    EXPECT_EQ(lit.shadows, c.s);
    EXPECT_EQ(lit.highlights, c.h);
    EXPECT_EQ(lit.linear, c.l);
  }
}

TEST(DisplayRules, OverlayGridsFollowTheOfferedMask) {
  // Mask 63 offers indices 0 to 5, and 9 comes back as 5. An index isn't simply lowered to the
  // highest one offered, though: 1 with only bit 0 set gives -1.
  EXPECT_EQ(overlayShown(9, 63), 5);
  EXPECT_EQ(overlayShown(1, 1), -1);
  EXPECT_EQ(overlayShown(-2, 63), -1);
  // The custom grid packs both divisions into one number, the low byte across and the next byte
  // down: 2059 is 8 * 256 + 11, so 11 by 8.
  const overlay_params_t custom = overlayParams(4, 2059);
  EXPECT_EQ(custom.divX, 11);
  EXPECT_EQ(custom.divY, 8);
  const overlay_params_t golden = overlayParams(0, 0);
  EXPECT_EQ(golden.flag, 1u);
  EXPECT_EQ(golden.divX, 0);
  const overlay_params_t none = overlayParams(-1, 0);
  EXPECT_EQ(none.index, -1);
  EXPECT_EQ(none.divX, 1);
  EXPECT_EQ(none.divY, 1);
  EXPECT_EQ(none.flag, 0u);
  // The first index past the table gives the same result as no overlay; the packed 5 by 5 is
  // ignored and the divisions stay at 1.
  const overlay_params_t past = overlayParams(KMO_Prefs::overlay_table_size, 0x0505);
  EXPECT_EQ(past.index, -1);
  EXPECT_EQ(past.divX, 1);
  EXPECT_EQ(past.divY, 1);
  EXPECT_EQ(nextOverlay(-1, 3), 0);
  EXPECT_EQ(nextOverlay(0, 3), 1);
  // The end of the offered overlays is reported as -2, not -1. Passing -1 in asks for the first
  // one, and overlayShown turns -2 back into -1.
  EXPECT_EQ(nextOverlay(1, 3), -2);
  EXPECT_EQ(nextOverlay(-1, 0), -2);
  EXPECT_EQ(nextOverlay(17, 63), -2);
}

TEST(DisplayRules, ExposureStepsLandOnTheGridOfSmallSteps) {
  const float third = 0.3333333f;
  // From the automatic 0.13 one third up gives one small step.
  EXPECT_NEAR(*exposureStep(0.13f, 0, third, third, true, -12, 12), 0.3333333f, 1e-5);
  // Stepping down to zero is still a result; nullopt is kept for a step that changes nothing.
  EXPECT_FALSE(exposureStep(0.3333333f, 0, third, third, false, -12, 12) == std::nullopt);
  EXPECT_NEAR(*exposureStep(0.3333333f, 0, third, third, false, -12, 12), 0.0f, 1e-5);
  // Counted from a baseline of 0.35.
  EXPECT_NEAR(*exposureStep(0.35f, 0.35f, third, third, true, -12, 12), 0.6833333f, 1e-5);
  // The text shows the distance from the baseline, not the value itself: 0.683 - 0.35 gives 0.33.
  EXPECT_EQ(exposureText(0.6833333f, 0.35f), QStringLiteral("0.33 EV"));
  EXPECT_EQ(exposureText(0.35f, 0.35f), QStringLiteral("0.00 EV"));
  // The top of the range, then no change; the bottom stays.
  EXPECT_NEAR(*exposureStep(11.9f, 0, third, third, true, -12, 12), 12.0f, 1e-4);
  // Already at a limit, the step returns nullopt rather than the limit again, so a caller must
  // test the result before dereferencing it.
  EXPECT_EQ(exposureStep(12.0f, 0, third, third, true, -12, 12), std::nullopt);
  EXPECT_EQ(exposureStep(-12.0f, 0, third, third, false, -12, 12), std::nullopt);
  // A big step moves by about its size and lands on the grid.
  EXPECT_NEAR(*exposureStep(0.0f, 0, third, 1.0f, true, -12, 12), 1.0f, 1e-5);
}

TEST(DisplayRules, ContrastRowsStayBetweenFourAndTwenty) {
  EXPECT_EQ(contrastRow(20, 1), 20);
  EXPECT_EQ(contrastRow(4, -1), 4);
  EXPECT_EQ(contrastRow(9, 1), 10);
  // The default row is the argument plus 4, then held to the range: 5 gives 9, 100 would give 104
  // and stops at 20, -3 would give 1 and is raised to 4.
  EXPECT_EQ(defaultContrastRow(5), 9);
  EXPECT_EQ(defaultContrastRow(100), 20);
  EXPECT_EQ(defaultContrastRow(-3), 4);
}

TEST(DisplayRules, WhiteBalanceTexts) {
  // The zero fourth coefficient is dropped, and the rest are divided by the smallest, 2.0, giving
  // 2.1, 1 and 1.4. The EV form is the base-2 logarithm of each, so 2.1 reads +1.07.
  const QVector<float> m = normalizedWbCoeffs({4.2f, 2.0f, 2.8f, 0.0f}, 3, true);
  ASSERT_EQ(m.size(), 3);
  EXPECT_EQ(wbMultipliersText(m, 3, false), QStringLiteral("2.10 1.00 1.40"));
  EXPECT_EQ(wbMultipliersText(m, 3, true), QStringLiteral("+1.07 0 +0.49"));
  // The smallest below 0.001 leaves the values undivided.
  const QVector<float> tiny = normalizedWbCoeffs({0.0005f, 0.5f, 1.0f, 0.0f}, 3, true);
  EXPECT_EQ(wbMultipliersText(tiny, 3, true), QStringLiteral("? -1.00 0"));
  // A NaN in the fourth place empties the result even with a count of 3. A nonzero fourth value is
  // kept at that same count, which gives the size of 4 below.
  EXPECT_TRUE(normalizedWbCoeffs({1, 1, 1, NAN}, 3, true).isEmpty());
  EXPECT_TRUE(normalizedWbCoeffs({1, 1, 1, 1}, 2, true).isEmpty());
  EXPECT_TRUE(normalizedWbCoeffs({1, 1, 1, 1}, 3, false).isEmpty());
  EXPECT_EQ(normalizedWbCoeffs({2, 1, 1.5f, 1}, 3, true).size(), 4);
  EXPECT_EQ(wbMultiplierEVText(2.0f), QStringLiteral("+1.00"));
  EXPECT_EQ(wbMultiplierEVText(0.5f), QStringLiteral("-1.00"));
  EXPECT_EQ(kelvinText(5000, 10), QStringLiteral("5000K/10"));
  EXPECT_EQ(miredText(5000, 10), QStringLiteral("200mrD/10"));
}

// In the tables for the bounds, the lower one rises to 0 only when both inputs are positive. The
// upper one is -1 when the first input is 0, and otherwise 1 or 0 depending on whether the second
// is positive.
TEST(DisplayRules, SharpeningStatesBetweenTheirBounds) {
  const int minCases[][3] = {{0, 1, -1}, {1, 0, -1}, {1, 1, 0}, {2, 3, 0}, {-1, 1, -1}};
  for (const auto& c : minCases) EXPECT_EQ(minUSMState(c[0], c[1]), c[2]) << c[0] << " " << c[1];
  const int maxCases[][3] = {{0, 1, -1}, {1, 0, 0}, {1, 1, 1}, {1, -1, 0}, {3, 2, 1}};
  for (const auto& c : maxCases) EXPECT_EQ(maxUSMState(c[0], c[1]), c[2]) << c[0] << " " << c[1];
  // current, state, lo, hi, top -> requested; a state of -2 or less steps
  // on from the current one and wraps to the lowest.
  const int requested[][6] = {{0, -1, -1, 1, 1, -1}, {0, 1, -1, 1, 1, 1},  {-1, -2, -1, 1, 1, 0},
                              {0, -2, -1, 1, 1, 1},  {1, -2, -1, 1, 1, -1}, {0, -2, -1, 1, 0, -1},
                              {0, -2, 0, 1, 1, 1},   {1, -2, 0, 1, 1, 0},   {-1, -3, -1, 0, 1, 0}};
  // `top` limits the stepping as well as `hi`: from 0 with top 0 the next state wraps to -1
  // although hi is 1.
  for (const auto& c : requested)
    EXPECT_EQ(requestedUSMState(c[0], c[1], c[2], c[3], c[4]), c[5]) << c[0] << " " << c[1] << " " << c[4];
  // Each row equals the smaller of its two inputs, but never below -1: -3 and 1 give -1.
  const int scene[][3] = {{1, 0, 0}, {1, 1, 1}, {-1, 1, -1}, {-2, 1, -1}, {-3, 1, -1}, {0, -2, -1}, {0, -1, -1}};
  for (const auto& c : scene) EXPECT_EQ(sceneUSMState(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// The fifth action overrides the others for the channel and gives 7, but the next colour ignores
// it and looks at the first four only. Positions 1, 2 and 3 map to channels 1, 2 and 4, and the
// next position after 3 wraps to 0.
TEST(DisplayRules, ChannelOfTheCheckedActionAndTheNextColour) {
  const struct {
    std::array<bool, 5> checked;
    int channel, next;
  } cases[] = {
      {{false, false, false, false, true}, 7, 0}, {{false, true, false, false, false}, 1, 2},
      {{false, false, true, false, true}, 7, 3},  {{false, false, false, true, false}, 4, 0},
      {{false, false, false, false, false}, 0, 0}, {{true, false, false, false, false}, 0, 1},
      {{false, false, true, false, false}, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.checked[0] << c.checked[1] << c.checked[2] << c.checked[3] << c.checked[4]);
    EXPECT_EQ(channelOfChecked(c.checked), c.channel);
    EXPECT_EQ(nextRGBPosition(c.checked), c.next);
  }
}

// Below 0.001 the text is a question mark instead of a logarithm. Values very close to 1 read as a
// plain 0, and the band is uneven: 1.0005 is inside it while 0.9999 already reads -0.00.
TEST(DisplayRules, MultiplierTextsAtTheirThresholds) {
  const struct {
    float x;
    const char* text;
  } cases[] = {{0.0009f, "?"},    {0.001f, "-9.97"}, {0.005f, "-7.64"}, {1.0f, "0"},     {1.0005f, "0"},
               {1.001f, "+0.00"}, {0.9999f, "-0.00"}, {0.99995f, "0"},  {4.0f, "+2.00"}};
  for (const auto& c : cases) EXPECT_EQ(wbMultiplierEVText(c.x), QString::fromLatin1(c.text)) << c.x;
  EXPECT_EQ(wbMultipliersText({2.0f, 1.0f, 1.5f}, 2, false), QStringLiteral("2.00 1.00"));
  // A count larger than the list stops at the last value instead of reading past it.
  EXPECT_EQ(wbMultipliersText({2.0f, 1.0f, 1.5f}, 5, false), QStringLiteral("2.00 1.00 1.50"));
  // Zero kelvin gives 0 rather than a division by zero.
  EXPECT_EQ(miredText(0, 5), QStringLiteral("0mrD/5"));
  // 1000000 / 6500 is about 153.8, and the expected 155 is the nearest multiple of five, not the
  // nearest whole number.
  EXPECT_EQ(miredText(6500, 0), QStringLiteral("155mrD/0"));
}

// The size is 1 shifted left by the setting, so 2 gives 4. The setting is bounded before the
// shift, because shifting by a negative or very large count is undefined; -5 therefore acts like 0
// and gives 1.
TEST(DisplayRules, SampleSizeOfTheCustomPickIsBounded) {
  EXPECT_EQ(wbSampleSize(2), 4);
  EXPECT_EQ(wbSampleSize(0), 1);
  EXPECT_EQ(wbSampleSize(kMaxWBSamplerShift), 1 << kMaxWBSamplerShift);
  // Values that would overflow or sample absurd squares stay at the bound.
  EXPECT_EQ(wbSampleSize(31), 1 << kMaxWBSamplerShift);
  EXPECT_EQ(wbSampleSize(999999), 1 << kMaxWBSamplerShift);
  EXPECT_EQ(wbSampleSize(-5), 1);
}

}  // namespace
