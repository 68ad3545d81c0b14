#include "panels/kmo_stats_window.h"

#include <QAction>
#include <QMainWindow>
#include <QTableView>
#include <gtest/gtest.h>

#include "tests/panels/panel_test_fixture.h"

namespace {

using StatsWindowTest = PanelTest;

TEST_F(StatsWindowTest, LinesSizeTheTable) {
  KMO_StatsWindow stats(style, fonts, &action, colors, &window);
  const int h = stats.tableMetrics.height();
  const struct {
    int lines;
    int rows;       // rows the height is computed for
    int checked;    // index of the checked "Panel size" entry, -1 none
  } cases[] = {{3, 3, 2}, {1, 1, 1}, {4, 4, 3}, {0, 0, 0}, {2, 2, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    stats.setLines(c.lines);
    EXPECT_EQ(stats.tableLines, c.lines);
    EXPECT_EQ(stats.tableHeight, ((c.rows * 24 + 24) * h) / 20 + 1);
    EXPECT_EQ(stats.statsView->height(), stats.tableHeight);
    for (int i = 0; i < stats.lineActions.size(); ++i)
      EXPECT_EQ(stats.lineActions[i]->isChecked(), i == c.checked) << i;
  }
  stats.outputStats();  // nothing computed: the table stays empty
  EXPECT_TRUE(stats.oeCounts.isEmpty());
}

}  // namespace
