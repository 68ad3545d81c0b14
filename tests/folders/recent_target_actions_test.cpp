/*
 * Checks how a row of five actions shows recent targets, newest first. Each new list is built from
 * what the row itself holds, so the actions are both the display and the memory of it.
 */
#include "folders/recent_target_actions.h"

#include <QAction>

#include <gtest/gtest.h>

#include "folders/base/recent_lists.h"
#include "tests/support/qt_gtest_printers.h"

namespace {

TEST(RecentTargetActions, ARowShowsFiveTargetsAndHidesTheRest) {
  const char* const names[] = {"CopyToSameFolder", "CopyToSameFolder2", "CopyToSameFolder3", "CopyToSameFolder4",
                               "CopyToSameFolder5"};
  QMap<QString, QAction*> map;
  QList<QAction*> owned;
  for (const char* name : names) {
    owned.append(new QAction(nullptr));
    map.insert(name, owned.last());
  }
  const QList<QAction*> row = recentTargetActions(map, names, 5);
  ASSERT_EQ(row.size(), 5);

  QStringList stored;
  for (int i = 1; i <= 6; ++i) {
    // The sixth pass reads five targets back and adds /t6, so the list outgrows the row by one.
    stored = recentTargetsAfter(recentTargetsOf(row), QString("/t%1").arg(i));
    showRecentTargets(row, stored);
  }
  EXPECT_EQ(stored.size(), 6);
  EXPECT_EQ(recentTargetsOf(row), QStringList({"/t6", "/t5", "/t4", "/t3", "/t2"}));
  EXPECT_EQ(row.at(0)->text(), "/t6");

  showRecentTargets(row, {"/only"});
  EXPECT_TRUE(row.at(0)->isVisible());
  EXPECT_FALSE(row.at(1)->isVisible());
  // The old /t5 is cleared as well as hidden.
  EXPECT_FALSE(row.at(1)->data().isValid());
  EXPECT_TRUE(row.at(1)->text().isEmpty());
  qDeleteAll(owned);
}

}  // namespace
