/*
 * Asks goToFileByIndex for single rows and checks whether the row opens by its path at once, is
 * left to the view's selection, or is refused. The lock is taken and a paging step queued
 * beforehand, so each case also shows whether both travel on with an opening or are let go.
 */
#include "browse/opening/base/kmo_open_by_row.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/opening/row_opening_kit.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

TEST(OpenByRow, RowsOpenAtOnceOrThroughTheViewsQueuedActivation) {
  // With standard selection a delay of 0 opens the row directly and 300 only selects it. Own
  // selection ignores the delay of 300 in the single view, and with the grid shown it only moves
  // the cursor.
  const struct {
    const char* name;
    int rows, row, dir;
    bool own, grid;
    int delay;
    QStringList views;
    QStringList openings;  // at the opening by path
    bool requested;        // counts as a file requested since start
    bool lockHeld;         // passed on with the request
  } cases[] = {
      {"standard, no delay", 5, 2, 1, false, false, 0, {}, {"/p/2.dng 1 page"}, false, true},
      {"the one row of a list", 1, 0, 1, false, false, 0, {}, {"/p/0.dng 1 page"}, false, true},
      {"standard with a delay", 5, 2, 1, false, false, 300, {"selectRow 2"}, {}, false, false},
      {"own selection, single view",
       5,
       3,
       -1,
       true,
       false,
       300,
       {"clearFiles"},
       {"/p/3.dng -1 open"},
       true,
       true},
      {"own selection, grid shown",
       5,
       3,
       -1,
       true,
       true,
       0,
       {"clearFiles", "moveGridCursor 3"},
       {},
       false,
       false},
      {"row past the end", 5, 5, 1, false, false, 0, {}, {}, false, false},
      {"negative row", 5, -1, 1, false, false, 0, {}, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kmo::test::RowOpeningKit kit(c.rows);
    kit.settings.values[pref_key::FilmstripFileOpenDelay] = c.delay;
    kit.own = c.own;
    kit.grid = c.grid;
    kit.lock.verbose_mutex_trylock(0, false);
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
    // Valid rows run from 0 to rows - 1, so with five rows both 5 and -1 open nothing.
    kit.openByRow.goToFileByIndex(c.row, c.dir);
    EXPECT_EQ(kit.views, c.views);
    EXPECT_EQ(kit.openings(), c.openings);
    EXPECT_EQ(kit.state.requestedSinceStart, c.requested);
    EXPECT_EQ(kit.lock.isHeld(), c.lockHeld);
    // Every release also lets go of the queued paging.
    EXPECT_EQ(kit.lock.pagerQueue().isEmpty(), !c.lockHeld);
  }
}

TEST(OpenByRow, RowOutsideTheListIsLogged) {
  kmo::test::RowOpeningKit kit;
  // Row 5 must lie outside the kit's default list for this message to appear.
  kit.openByRow.goToFileByIndex(5, 1);
  EXPECT_TRUE(kit.log.contains(QStringLiteral("goToFileByIndex could not go to 5")));
}

}  // namespace
