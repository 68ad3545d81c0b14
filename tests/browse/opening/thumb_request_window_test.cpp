// The thumbnail request window: which rows are asked for, in which order
// and with which queue flags.
#include "browse/opening/base/thumb_request_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/browse/opening/fake_thumb_area.h"

namespace {

// The list comes in by value, so the caller's order survives. It is used where the order of the
// rows is left open: the prefetch rows are compared sorted, the visible rows as they were asked
// for.
QList<int> sorted(QList<int> rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

// `strip` and `grid` hold the first visible row in x and the last in y. An x below 0 means that
// the view is not shown, which the loop turns into `stripShown` and `gridPage`.
struct WindowCase {
  const char* name;
  QPoint strip;
  QPoint grid;
  bool back;
  bool doPrefetch;
  QList<int> visible;
  QList<int> prefetch;
};

// 200 rows; rows 50, 60, 100 and 5 already hold their data. The grid is 8
// columns wide, the strip is docked at the bottom.
TEST(ThumbRequestWindow, AsksForVisibleThenPrefetchRowsThatLackData) {
  const QSet<int> complete{5, 50, 60, 100};
  const WindowCase cases[] = {
      {"grid", {-2, -2}, {40, 79}, false, true, rowsBetween(32, 87, complete), rowsBetween(88, 117, complete)},
      {"grid, prefetch back",
       {-2, -2},
       {40, 79},
       true,
       true,
       rowsBetween(32, 87, complete),
       rowsBetween(88, 117, complete) + rowsBetween(2, 31, complete)},
      {"grid, no prefetch", {-2, -2}, {40, 79}, true, false, rowsBetween(32, 87, complete), {}},
      {"bottom strip", {10, 19}, {-2, -2}, false, true, rowsBetween(9, 20, complete), rowsBetween(21, 39, complete)},
      {"bottom strip, prefetch back",
       {10, 19},
       {-2, -2},
       true,
       true,
       rowsBetween(9, 20, complete),
       rowsBetween(21, 39, complete) + rowsBetween(0, 8, complete)},
      {"both views: the grid adds only what the strip did not ask for",
       {30, 39},
       {40, 79},
       false,
       false,
       rowsBetween(29, 40, complete) + rowsBetween(41, 87, complete),
       {}},
  };
  // The grid shows rows 40 to 79 and asks one line of 8 columns further on both sides, 32 to 87.
  // Prefetch adds the 30 rows 88 to 117, and backwards 2 to 31. The bottom strip widens by a
  // single row, so 10 to 19 becomes 9 to 20, and its backward prefetch stops at row 0.
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeThumbArea area(200);
    area.complete = complete;
    area.strip = c.strip;
    area.grid = c.grid;
    area.stripShown = c.strip.x() >= 0;
    area.gridPage = c.grid.x() >= 0;
    area.gridWidth = 8 * 152 - 2;
    area.settings = {{"ThumbnailPrefetch2", 30}, {"ThumbnailPrefetchBack", c.back ? 1 : 0}};
    KMO_ThumbRequestWindow window(area, area, area, area, area);
    window.filmstripViewChanged(c.doPrefetch);

    ASSERT_GE(area.decodes.size(), 1);
    EXPECT_EQ(area.decodes[0].rows, c.visible);
    EXPECT_EQ(area.decodes[0].mask, 158u);
    EXPECT_EQ(area.decodes[0].qflags, 5122u);
    // An empty prefetch must leave out the second request altogether, not send one without rows.
    if (c.prefetch.isEmpty()) {
      EXPECT_EQ(area.decodes.size(), 1);
    } else {
      ASSERT_EQ(area.decodes.size(), 2);
      EXPECT_EQ(sorted(area.decodes[1].rows), sorted(c.prefetch));
      EXPECT_EQ(area.decodes[1].mask, 158u);
      EXPECT_EQ(area.decodes[1].qflags, 4100u);
    }
    // The count covers both requests and leaves out the complete rows: in the first case 56 - 2
    // visible and 30 - 1 prefetch rows, 83 in all.
    EXPECT_EQ(area.requested, c.visible.size() + c.prefetch.size());
    const int stripRows = c.strip.y() - c.strip.x() + 1, gridRows = c.grid.y() - c.grid.x() + 1;
    // A hidden view counts as -2 - -2 + 1 = 1 row and so cannot win; the count does not fall below
    // 10.
    EXPECT_EQ(area.visibleCount, std::max({stripRows, gridRows, 10}));
  }
}

TEST(ThumbRequestWindow, SideStripWidensItsRangeByTheColumnsOfItsPanel) {
  FakeThumbArea area(100);
  area.strip = {10, 19};
  area.stripShown = true;
  area.area = Qt::LeftDockWidgetArea;
  area.panelWidth = 202;  // two cells of 100 and their spacing: three rows on each side
  KMO_ThumbRequestWindow window(area, area, area, area, area);
  window.filmstripViewChanged(false);
  ASSERT_EQ(area.decodes.size(), 1);
  // Three more rows on both sides: 10 - 3 = 7 and 19 + 3 = 22.
  EXPECT_EQ(area.decodes[0].rows, rowsBetween(7, 22));
}

TEST(ThumbRequestWindow, CompleteVisibleRowsLeaveOnlyThePrefetchRequest) {
  FakeThumbArea area(100);
  area.strip = {10, 19};
  area.stripShown = true;
  // Rows 9 to 20 are the strip's widened range, so nothing visible is left to ask for and the
  // prefetch request comes first.
  for (int i = 9; i <= 20; ++i) area.complete << i;
  area.settings = {{"ThumbnailPrefetch2", 30}};
  KMO_ThumbRequestWindow window(area, area, area, area, area);
  window.filmstripViewChanged(true);
  ASSERT_EQ(area.decodes.size(), 1);
  EXPECT_EQ(area.decodes[0].qflags, 4100u);
  EXPECT_EQ(sorted(area.decodes[0].rows), rowsBetween(21, 39));
  EXPECT_EQ(area.requested, 19);
}

TEST(ThumbRequestWindow, NothingIsAskedWhileTheViewsAreHiddenOrStartUpRuns) {
  struct {
    const char* name;
    bool started, stripShown, gridPage;
  } cases[] = {
      {"both views hidden", true, false, false},
      {"start-up not finished", false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeThumbArea area(100);
    area.strip = {0, 9};
    area.grid = {0, 39};
    area.started = c.started;
    area.stripShown = c.stripShown;
    area.gridPage = c.gridPage;
    area.settings = {{"ThumbnailPrefetch2", 30}};
    KMO_ThumbRequestWindow window(area, area, area, area, area);
    window.filmstripViewChanged(true);
    EXPECT_TRUE(area.decodes.isEmpty());
    // The count reads -1 here and not the 0 of an empty list, so a run that was skipped can be
    // told from one that found nothing to ask for.
    EXPECT_EQ(area.requested, -1);
  }
}

TEST(ThumbRequestWindow, EmptyListAsksForNothing) {
  FakeThumbArea area(0);
  // The strip still names row 0 although the list has no rows, and prefetch is on in both
  // directions, so the ranges have to be cut to the list before they are used.
  area.strip = {0, 0};
  area.stripShown = true;
  area.settings = {{"ThumbnailPrefetch2", 30}, {"ThumbnailPrefetchBack", 1}};
  KMO_ThumbRequestWindow window(area, area, area, area, area);
  window.filmstripViewChanged(true);
  EXPECT_TRUE(area.decodes.isEmpty());
  EXPECT_EQ(area.requested, 0);
}

TEST(ThumbRequestWindow, GridResizeKeepsTheCurrentRowInViewOnlyWhenAsked) {
  struct {
    const char* name;
    int setting, row;
    bool scrolls;
  } cases[] = {
      {"asked", 1, 5, true},
      {"not asked", 0, 5, false},
      {"row beyond the list", 1, 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeThumbArea area(100);
    area.grid = {0, 39};
    area.gridPage = true;
    area.settings = {{"GridScrollOnResize", c.setting}};
    KMO_ThumbRequestWindow window(area, area, area, area, area);
    window.filmGridResizeHandler(c.row);
    // Row 100 is the first one past a list of 100 rows, so it must not be scrolled to even with
    // the setting on.
    EXPECT_EQ(area.calls.contains(QString("gridVisible %1").arg(c.row)), c.scrolls);
    EXPECT_EQ(area.decodes.size(), 1);  // what is visible now is asked for in every case
  }
}

}  // namespace
