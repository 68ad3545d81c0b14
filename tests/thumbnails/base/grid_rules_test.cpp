// The return steps out of the grid and full screen, grid mode and the
// grid's fitting pass.
#include <gtest/gtest.h>

#include <Qt>

#include "tests/support/qt_gtest_printers.h"
#include "thumbnails/base/grid_fit.h"
#include "thumbnails/base/grid_mode_rules.h"
#include "thumbnails/base/return_stack.h"

namespace {

TEST(ReturnStack, EachStepIsKeptOnceAndTheCommandTextsFollowTheMode) {
  QList<int> stack;
  kmo_pushReturnStep(stack, KMO_ReturnFullScreen);
  kmo_pushReturnStep(stack, KMO_ReturnSingleImage);
  kmo_pushReturnStep(stack, KMO_ReturnFullScreen);
  EXPECT_EQ(stack, (QList<int>{KMO_ReturnSingleImage, KMO_ReturnFullScreen}));

  const kmo_return_command_t leftWithImage = kmo_returnAfterLeavingFullScreen({KMO_ReturnSingleImage}, false);
  EXPECT_TRUE(leftWithImage.enabled);
  EXPECT_EQ(leftWithImage.text, QStringLiteral("Return to grid view"));
  const kmo_return_command_t leftInGrid = kmo_returnAfterLeavingFullScreen({}, true);
  EXPECT_FALSE(leftInGrid.enabled);
  EXPECT_EQ(leftInGrid.text, QStringLiteral("Close Fullscreen/Single Image"));
  EXPECT_EQ(kmo_returnAfterEnteringFullScreen().text, QStringLiteral("Close fullscreen"));
  EXPECT_EQ(kmo_returnAfterEnteringGrid({KMO_ReturnFullScreen}).text, QStringLiteral("Close Fullscreen"));
  EXPECT_FALSE(kmo_returnAfterEnteringGrid({}).enabled);
  EXPECT_EQ(kmo_returnAfterLeavingGrid().text, QStringLiteral("Close Single image"));
}

TEST(GridModeRules, FilmstripLeavesTheGridOnlyWhereThePreferenceSays) {
  struct Case {
    int preference;
    bool floating, bottom, hidden;
  };
  const Case cases[] = {
      {1, false, true, true},   {1, false, false, false}, {1, true, true, false}, {2, false, false, true},
      {2, false, true, true},   {2, true, false, false},  {0, false, true, false}, {3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.preference << " floating " << c.floating << " bottom " << c.bottom);
    EXPECT_EQ(kmo_gridHidesFilmstrip(c.preference, c.floating, c.bottom), c.hidden);
  }
}

TEST(GridModeRules, ToggleSendersChooseTheirMode) {
  bool change = false;
  EXPECT_TRUE(kmo_gridToggleTarget(KMO_ToggleAny, false, change));
  EXPECT_TRUE(change);
  EXPECT_FALSE(kmo_gridToggleTarget(KMO_ToggleAny, true, change));
  EXPECT_TRUE(change);
  kmo_gridToggleTarget(KMO_ToggleToGrid, true, change);
  EXPECT_FALSE(change);
  EXPECT_TRUE(kmo_gridToggleTarget(KMO_ToggleToGrid, false, change));
  EXPECT_TRUE(change);
  kmo_gridToggleTarget(KMO_ToggleToSingle, false, change);
  EXPECT_FALSE(change);
  EXPECT_FALSE(kmo_gridToggleTarget(KMO_ToggleToSingle, true, change));
  EXPECT_TRUE(change);
}

TEST(GridFit, PassRunsAfterMarkedChangesAndReservesTheScrollBars) {
  EXPECT_FALSE(kmo_gridFitDue(1000, 1003, 170, 170, false));
  EXPECT_FALSE(kmo_gridFitDue(1000, 996, 170, 170, false));
  EXPECT_TRUE(kmo_gridFitDue(1000, 1005, 170, 170, false));
  EXPECT_TRUE(kmo_gridFitDue(1000, 1000, 170, 190, false));
  EXPECT_TRUE(kmo_gridFitDue(1000, 1000, 170, 170, true));

  EXPECT_EQ(kmo_gridReservedWidth(0), 12);
  EXPECT_EQ(kmo_gridReservedWidth(-7), 12);
  EXPECT_EQ(kmo_gridReservedWidth(12), 24);
  EXPECT_EQ(kmo_gridReservedWidth(100), 100);
}

TEST(GridFit, MarginWidensOnlyWithRoomToSpareAndStaysInItsLimits) {
  // Five columns of 170 in 976 pixels leave 25 each: margin 10 + 12 - 2.
  EXPECT_EQ(kmo_gridFittedMargin(976, 170, 10, 150), 20);
  // One column fits: unchanged however much room is left.
  EXPECT_EQ(kmo_gridFittedMargin(300, 170, 10, 150), 10);
  // Less than 10 pixels spare per column.
  EXPECT_EQ(kmo_gridFittedMargin(3 * 170 + 27, 170, 10, 150), 10);
  // Limited to a third of the thumbnail, the new margin 22 is within 2
  // pixels of the old one and not applied.
  EXPECT_EQ(kmo_gridFittedMargin(2 * 190 + 20, 190, 20, 66), 20);
  // At most a third of the thumbnail, at least 10.
  EXPECT_EQ(kmo_gridFittedMargin(2 * 100 + 50, 100, 10, 60), 20);
  EXPECT_EQ(kmo_gridFittedMargin(2 * 100 + 50, 100, 10, 15), 10);
  // No cell found under the probe.
  EXPECT_EQ(kmo_gridFittedMargin(976, 0, 10, 150), 10);
}

// The limits of a new margin, each on both sides: the room to spare per
// column (10 pixels at least), and the closeness to the old margin within
// which it is not changed (2 pixels either way), reached through the
// third-of-the-thumbnail and the 10-pixel limits.
TEST(GridFit, MarginChangesOnlyPastEachOfItsLimits) {
  struct Case {
    int available, cell, margin, thumbnail, expected;
  } cases[] = {
      {2 * 110, 100, 10, 150, 13},  // 10 spare: 10 + 5 - 2
      {2 * 109, 100, 20, 51, 20},   // 9 spare, though a third of the thumbnail is 17
      {2 * 100 + 50, 100, 20, 51, 17},  // a third is 17, 3 under the margin
      {2 * 100 + 50, 100, 20, 54, 20},  // 18, 2 under it
      {2 * 100 + 50, 100, 10, 36, 10},  // 12, 2 over it
      {2 * 100 + 50, 100, 10, 39, 13},  // 13, 3 over it
      {2 * 100 + 50, 100, 12, 15, 12},  // at least 10, 2 under the margin
      {2 * 100 + 50, 100, 13, 15, 10},  // 10, 3 under it
      {2 * 100 - 1, 100, 10, 150, 10},  // one column
  };
  for (const Case& c : cases)
    EXPECT_EQ(kmo_gridFittedMargin(c.available, c.cell, c.margin, c.thumbnail), c.expected)
        << c.available << " " << c.cell << " " << c.margin << " " << c.thumbnail;
}

TEST(GridFit, AResizedGridSettlesWithoutOscillating) {
  // The cell is the thumbnail plus a margin on each side; every pass sees
  // the cell the previous pass made.
  for (int width : {500, 640, 977, 1234, 1600, 1919}) {
    for (int thumbnail : {100, 150, 300}) {
      SCOPED_TRACE(testing::Message() << "width " << width << " thumbnail " << thumbnail);
      int margin = 10;
      QList<int> margins;
      for (int pass = 0; pass < 8; ++pass) {
        margin = kmo_gridFittedMargin(width - kmo_gridReservedWidth(12), thumbnail + 2 * margin, margin, thumbnail);
        margins << margin;
      }
      // The margin stops moving well before the last passes.
      for (int pass = 4; pass < margins.size(); ++pass) EXPECT_EQ(margins[pass], margins[3]);
    }
  }
}

}  // namespace
