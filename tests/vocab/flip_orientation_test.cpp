/*
 * Checks the integer conversions between flip codes, angles and orientations 1 to 8. Tables fix
 * single results, including values out of range and the limits of int, and a last test chains
 * rotations to show that they cancel out.
 */
#include "vocab/flip_orientation.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Values 0 to 7 are read as codes, larger ones as angles. 450 counts as 90 and -90 as 270, but
// -810 is not reduced and gives 1, like other values without a meaning.
TEST(FlipOrientation, FlipCodesAndAnglesGiveTheirOrientation) {
  const struct {
    int flip, orientation;
  } cases[] = {{-2, 1},  {-1, 1},  {0, 1},   {1, 2},   {2, 4},    {3, 3},    {4, 5},
               {5, 8},   {6, 6},   {7, 7},   {8, 1},   {12, 1},   {45, 1},   {89, 1},
               {90, 6},  {180, 3}, {270, 8}, {-90, 8}, {-180, 3}, {450, 6},  {360, 1},
               {-89, 1}, {-810, 1}, {-720, 1}, {INT32_MAX, 1}, {INT32_MIN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flip);
    EXPECT_EQ(kmo_flip2orientation(c.flip), c.orientation);
  }
}

TEST(FlipOrientation, InvertFlipUndoesTheQuarterTurns) {
  // The table starts at flip -1, hence the index flip + 1. Codes 4 and 7 swap, as do 5 and 6; 0 to
  // 3 are their own inverses.
  const int expected[] = {0, 0, 1, 2, 3, 7, 6, 5, 4, 0};  // flip -1 .. 8
  for (int flip = -1; flip <= 8; ++flip) {
    SCOPED_TRACE(flip);
    EXPECT_EQ(kmo_invertFlip(flip), expected[flip + 1]);
  }
  EXPECT_EQ(kmo_invertFlip(9), 0);
  EXPECT_EQ(kmo_invertFlip(-50), 0);
  EXPECT_EQ(kmo_invertFlip(50), 0);
  EXPECT_EQ(kmo_invertFlip(INT32_MAX), 0);
  EXPECT_EQ(kmo_invertFlip(INT32_MIN), 0);
}

// With `absolute` the operation is itself the new orientation. Otherwise 1 and -1 mirror, quarter
// turns rotate, and operations such as 45 or 360 change nothing. For turns, an orientation outside
// 1 to 8 counts as 1: 0 by 90 gives 6.
TEST(FlipOrientation, RotateTurnsMirrorsAndSetsOrientations) {
  const struct {
    int orientation, operation;
    bool absolute;
    int result;
  } cases[] = {
      {6, 90, false, 3},   {1, -270, false, 6}, {1, 90, false, 6},   {1, 270, false, 8},
      {1, 180, false, 3},  {8, 1, false, 7},    {1, 1, false, 2},    {1, -1, false, 4},
      {3, 0, false, 3},    {3, 45, false, 3},   {3, 360, false, 3},  {3, -810, false, 3},
      {3, 5, true, 5},     {12, 1, false, 3},   {12, -1, false, 4},  {0, 90, false, 6},
      {-5, 180, false, 3}, {12, 90, false, 6},  {INT32_MAX, 270, false, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orientation << " by " << c.operation << (c.absolute ? " absolute" : ""));
    EXPECT_EQ(kmo_orientationRotate(c.orientation, c.operation, c.absolute), c.result);
  }
}

TEST(FlipOrientation, FullTurnsAndDoubleMirrorStepsReturnEveryOrientation) {
  for (int start = 1; start <= 8; ++start) {
    SCOPED_TRACE(start);
    int turned = start;
    // Starting at 1, the first two turns give 6 and 3, and the fourth must be back at 1.
    for (int i = 0; i < 4; ++i) turned = kmo_orientationRotate(turned, 90, false);
    EXPECT_EQ(turned, start);
    int back = start;
    for (int i = 0; i < 4; ++i) back = kmo_orientationRotate(back, -90, false);
    EXPECT_EQ(back, start);
    EXPECT_EQ(kmo_orientationRotate(kmo_orientationRotate(start, 180, false), 180, false), start);
    EXPECT_EQ(kmo_orientationRotate(kmo_orientationRotate(start, 1, false), 1, false), start);
    EXPECT_EQ(kmo_orientationRotate(kmo_orientationRotate(start, -1, false), -1, false), start);
  }
}

}  // namespace
