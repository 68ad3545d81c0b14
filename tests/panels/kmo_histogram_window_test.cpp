#include "panels/kmo_histogram_window.h"

#include <QAction>
#include <QMainWindow>
#include <gtest/gtest.h>

#include "tests/panels/panel_test_fixture.h"

namespace {

using HistogramWindowTest = PanelTest;

TEST_F(HistogramWindowTest, HeightLocksAndFrees) {
  auto* histogram = new KMO_HistogramWindow(style, fonts, &action, colors, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.resize(800, 600);
  window.show();
  histogram->setLockedHeight(140);
  EXPECT_EQ(histogram->lockedHeight, 140);
  EXPECT_TRUE(histogram->lockAction->isChecked());
  EXPECT_EQ(histogram->minimumHeight(), 140);
  EXPECT_EQ(histogram->maximumHeight(), 140);

  histogram->lockAction->trigger();  // unchecks: the height follows the width again
  EXPECT_EQ(histogram->lockedHeight, 0);
  EXPECT_FALSE(histogram->lockAction->isChecked());
  EXPECT_EQ(histogram->maximumHeight(), histogram->width());

  histogram->lockAction->trigger();  // locks at the present height
  EXPECT_EQ(histogram->lockedHeight, histogram->height());
  EXPECT_TRUE(histogram->lockAction->isChecked());
}

}  // namespace
