/*
 * Runs a table of zoom steps through nextZoom and checks the text zoomRatioText builds for a
 * percentage. One loop covers ladder steps (mode 2) and factor steps of 1.2 (mode 1) and 1.05
 * (mode 0), each row with its own limits. The rows share no state, so they can be added or
 * reordered freely.
 */
#include "views/base/next_zoom.h"

#include <gtest/gtest.h>

namespace {

// Zooms are factors, with 1.0 for 100 %. A direction of +1 zooms in and -1 zooms out; what names
// the row in the trace of a failure.
struct step_case_t {
  const char* what;
  float current;
  int direction;
  int mode;
  float minimum, maximum;
  float expected;
};

// Ladder steps, factor steps with their snaps to 100 % and 50 %, and the
// limits: a zoom beyond the limit it moves toward stays put, a step from
// inside stops at the limit, and the snaps come before the limits.
const step_case_t stepCases[] = {
    {"ladder in from 100 %", 1.0f, +1, 2, 0.05f, 10.0f, 1.5f},
    {"ladder in within 0.001 below a rung passes it", 1.4995f, +1, 2, 0.05f, 10.0f, 2.0f},
    {"ladder in stops at the maximum", 7.0f, +1, 2, 0.05f, 8.0f, 8.0f},
    {"ladder in above the maximum stays", 12.0f, +1, 2, 0.05f, 10.0f, 12.0f},
    {"ladder in past the top", 100.0f, +1, 2, 0.05f, 1000.0f, 100.0f},
    {"ladder out from 100 %", 1.0f, -1, 2, 0.05f, 10.0f, 0.7f},
    {"ladder out from between rungs", 0.33f, -1, 2, 0.05f, 10.0f, 0.3f},
    {"ladder out stops at the minimum", 0.07f, -1, 2, 0.06f, 10.0f, 0.06f},
    {"ladder out below the minimum stays", 0.04f, -1, 2, 0.05f, 10.0f, 0.04f},
    {"ladder out past the bottom", 0.01f, -1, 2, 0.0f, 10.0f, 0.01f},
    {"x1.2 from 98 %", 0.98f, +1, 1, 0.05f, 10.0f, 1.176f},
    {"x1.2 from 85 % snaps to 100 %", 0.85f, +1, 1, 0.05f, 10.0f, 1.0f},
    {"/1.2 from 120 % snaps to 100 %", 1.2f, -1, 1, 0.05f, 10.0f, 1.0f},
    {"/1.2 from 61 % snaps to 50 %", 0.61f, -1, 1, 0.05f, 10.0f, 0.5f},
    {"x1.05 from 200 %", 2.0f, +1, 0, 0.05f, 10.0f, 2.1f},
    {"x1.2 stops at the maximum", 9.0f, +1, 1, 0.05f, 10.0f, 10.0f},
    {"/1.2 below the minimum stays", 0.04f, -1, 1, 0.05f, 10.0f, 0.04f},
    {"snap to 100 % beats a lower maximum", 0.85f, +1, 1, 0.05f, 0.9f, 1.0f},
    {"x1.2 never passes the ladder's top", 90.0f, +1, 1, 0.05f, 1000.0f, 100.0f},
    {"/1.2 never passes the ladder's bottom", 0.011f, -1, 1, 0.0f, 10.0f, 0.01f},
    {"/1.2 stops at the minimum", 0.06f, -1, 1, 0.055f, 10.0f, 0.055f},
    {"/1.2 above the minimum divides", 3.0f, -1, 1, 0.05f, 10.0f, 2.5f},
    {"x1.2 above the maximum stays", 12.0f, +1, 1, 0.05f, 10.0f, 12.0f},
    {"x1.05 from 96 % snaps to 100 %", 0.96f, +1, 0, 0.05f, 10.0f, 1.0f},
    {"x1.05 from 93 % is outside the snap", 0.93f, +1, 0, 0.05f, 10.0f, 0.9765f},
    {"/1.05 from 52 % snaps to 50 %", 0.52f, -1, 0, 0.05f, 10.0f, 0.5f},
    {"ladder in at the maximum stays at it", 8.0f, +1, 2, 0.05f, 8.0f, 8.0f},
    {"ladder out at the minimum stays at it", 0.06f, -1, 2, 0.06f, 10.0f, 0.06f},
    {"ladder out from within 0.001 above a rung passes it", 0.7005f, -1, 2, 0.05f, 10.0f, 0.5f},
    {"ladder in from below the bottom rung takes the bottom rung", 0.005f, +1, 2, 0.0f, 10.0f, 0.01f},
    {"ladder out from above the top rung takes the top rung", 150.0f, -1, 2, 0.05f, 1000.0f, 100.0f},
};

TEST(NextZoom, StepsWalkTheLadderOrMultiplyWithinTheLimits) {
  for (const step_case_t& c : stepCases) {
    SCOPED_TRACE(c.what);
    // The tolerance absorbs float rounding, as in 0.98 * 1.2 = 1.176, yet stays far below the gap
    // between a snapped 1.0 and the unsnapped 0.85 * 1.2 = 1.02.
    EXPECT_NEAR(nextZoom(c.current, c.direction, c.mode, c.minimum, c.maximum), c.expected, 1e-5);
  }
}

// The view scale decides the decimals, not the percentage: 200 at scale 0.5 prints as 200.0%,
// while 150 at scale 1.5 gets none.
TEST(NextZoom, RatioTextHasOneDecimalBelowViewScaleOne) {
  EXPECT_EQ(zoomRatioText(100.0 / 3, 1.0 / 3), QStringLiteral("33.3%"));
  EXPECT_EQ(zoomRatioText(150, 1.5), QStringLiteral("150%"));
  EXPECT_EQ(zoomRatioText(200, 0.5), QStringLiteral("200.0%"));
}

}  // namespace
