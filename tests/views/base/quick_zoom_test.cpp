/*
 * Checks the quick zoom targets, the timing gate for wheel steps, which remembers its last
 * accepted step, and the conversion between scroll bar values and fractions of their range.
 */
#include "views/base/quick_zoom.h"

#include <gtest/gtest.h>

#include "views/base/picture_zoom_info.h"

namespace {

TEST(QuickZoom, TargetComesFromThePresetsOrTheCustomPercentage) {
  struct target_case_t {
    int value, custom;
    float expected;
  };
  // Values outside the presets are held to the nearest one: -3 acts as 0 and 9 as 4. Value 5 takes
  // the custom percentage, 250 giving 2.5, and a negative one gives 0.
  const target_case_t cases[] = {{-3, 100, 0.5f}, {0, 100, 0.5f}, {1, 100, 1.0f}, {2, 100, 1.5f},
                                 {4, 100, 3.0f},  {5, 250, 2.5f}, {5, -40, 0.0f}, {9, 250, 3.0f}};
  for (const target_case_t& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_FLOAT_EQ(quickZoomTarget(c.value, c.custom), c.expected);
  }
}

TEST(QuickZoom, WheelThrottleLetsOneActionThroughPerInterval) {
  KMO_WheelThrottle throttle;
  throttle.interval = 200;
  EXPECT_TRUE(throttle.pass(10000));
  EXPECT_FALSE(throttle.pass(10100));
  EXPECT_FALSE(throttle.pass(10199));
  // Exactly 200 ms after the step accepted at 10000; the refused tries between do not restart the
  // wait.
  EXPECT_TRUE(throttle.pass(10200));
  KMO_WheelThrottle open;
  EXPECT_TRUE(open.pass(5));
  EXPECT_TRUE(open.pass(5));
  // The shortest interval still refuses a second step in the same millisecond.
  KMO_WheelThrottle tight;
  tight.interval = 1;
  EXPECT_TRUE(tight.pass(7));
  EXPECT_FALSE(tight.pass(7));
  EXPECT_TRUE(tight.pass(8));
}

TEST(PictureZoomInfo, ScrollPositionsAreRelativeToTheRange) {
  EXPECT_FLOAT_EQ(scrollFraction(150, 100, 300, -1), 0.25f);
  // A bar without range keeps the earlier position.
  EXPECT_FLOAT_EQ(scrollFraction(0, 0, 0, 0.7f), 0.7f);
  EXPECT_EQ(scrollValueFor(0.25f, 100, 300), 150);
  // A position below 0 centres the axis.
  EXPECT_EQ(scrollValueFor(-1, 100, 301), 200);
}

}  // namespace
