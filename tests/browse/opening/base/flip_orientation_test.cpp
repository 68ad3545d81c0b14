/*
 * Checks how flip codes and angles become orientations 1 to 8, and how a flip code is inverted.
 */
#include "browse/opening/base/flip_orientation.h"

#include <gtest/gtest.h>

namespace {

TEST(FlipOrientation, FlipCodesAndAnglesGiveTheirOrientation) {
  // Angles wrap at full turns, so 450 gives 6 like 90; unmatched values such as 89 give 1.
  const struct {
    int flip, orientation;
  } cases[] = {{-2, 1},  {-1, 1},  {0, 1},   {1, 2},   {2, 4},   {3, 3},        {4, 5},
               {5, 8},   {6, 6},   {7, 7},   {8, 1},   {89, 1},  {90, 6},       {180, 3},
               {270, 8}, {-90, 8}, {450, 6}, {360, 1}, {-89, 1}, {INT32_MAX, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flip);
    EXPECT_EQ(kmo_flip2orientation(c.flip), c.orientation);
  }
}

TEST(FlipOrientation, InvertFlipUndoesTheQuarterTurns) {
  // Codes 4 and 7 swap, as do 5 and 6; those outside 0..7 give 0.
  const int expected[] = {0, 0, 1, 2, 3, 7, 6, 5, 4, 0};  // flip -1 .. 8
  for (int flip = -1; flip <= 8; ++flip) {
    SCOPED_TRACE(flip);
    EXPECT_EQ(kmo_invertFlip(flip), expected[flip + 1]);
  }
  EXPECT_EQ(kmo_invertFlip(-50), 0);
  EXPECT_EQ(kmo_invertFlip(50), 0);
}

}  // namespace
