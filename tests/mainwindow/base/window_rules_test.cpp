// The main window's rules for its geometry, the screens' pixel ratios and the
// keys passed to the filmstrip.
#include <gtest/gtest.h>

#include <Qt>

#include "mainwindow/base/window_events.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(WindowEventRules, BottomBarRefitsOnlyAfterMarkedWidthChanges) {
  struct Case {
    int lastFit, oldWidth, newWidth;
    bool refit;
  };
  const Case cases[] = {
      {800, 800, 820, false},   // 20 pixels since the last fit
      {800, 800, 830, false},   // 30 is not above 30
      {800, 800, 831, true},    // 31 pixels
      {800, 800, 769, true},    // narrower by 31
      {810, 810, 930, true},    // one event of 120 pixels after a fit 10 ago
      {1000, 900, 1001, true},  // an event spanning 101 pixels near the fit
      {1000, 901, 1001, false}, // 100 pixels and near the fit
      {-1, -1, 800, true},      // never fitted
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lastFit << " " << c.oldWidth << " -> " << c.newWidth);
    EXPECT_EQ(kmo_statusBarRefitNeeded(c.lastFit, QSize(c.newWidth, 600), QSize(c.oldWidth, 600)), c.refit);
  }
}

TEST(WindowEventRules, PixelRatiosChangeOnlyBeyondTheirThresholds) {
  EXPECT_FALSE(kmo_ratioChanged(1.0, 1.3));
  EXPECT_TRUE(kmo_ratioChanged(1.0, 1.31));
  EXPECT_TRUE(kmo_ratioChanged(2.0, 1.0));
  EXPECT_FALSE(kmo_thumbnailRatioChanged(1.0, 1.5));
  EXPECT_TRUE(kmo_thumbnailRatioChanged(1.0, 1.51));
  EXPECT_TRUE(kmo_thumbnailRatioChanged(2.0, 1.0));

  EXPECT_EQ(kmo_maxScreenRatio({}), 1.0);
  EXPECT_EQ(kmo_maxScreenRatio({{QRect(0, 0, 800, 600), 0.5}}), 1.0);
  EXPECT_EQ(kmo_maxScreenRatio({{QRect(0, 0, 800, 600), 1.0}, {QRect(800, 0, 800, 600), 2.0}}), 2.0);

  EXPECT_EQ(kmo_viewsPixelRatio(true, 2.0), 1.0);
  EXPECT_EQ(kmo_viewsPixelRatio(false, 2.0), 2.0);
  EXPECT_EQ(kmo_viewRatioFactor(0.1), 0.25);
  EXPECT_EQ(kmo_viewRatioFactor(5.0), 4.0);
  EXPECT_EQ(kmo_viewRatioFactor(1.5), 1.5);
}

TEST(WindowEventRules, NavigationKeysAreTheEightFromHomeToPageDown) {
  for (Qt::Key key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp,
                  Qt::Key_PageDown})
    EXPECT_TRUE(kmo_isNavigationKey(key)) << key;
  for (int key : {int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_Escape), int(Qt::Key_Clear), int(Qt::Key_Shift), 0})
    EXPECT_FALSE(kmo_isNavigationKey(key)) << key;
}

}  // namespace
