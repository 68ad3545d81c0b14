#include "browse/opening/base/kmo_open_by_row.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_open_by_row_port.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

// Thumbnail views over a list of `rows` files, in the standard or the own
// selection mode, noting what they were asked to do in order.
class RowThumbs : public KMO_OpenByRowPort {
 public:
  int rowCount() override { return rows; }
  QString pathOfRow(int row) override { return QStringLiteral("/p/%1.dng").arg(row); }
  bool ownSelection(int) override { return own; }
  void clearFiles() override { calls << "clearFiles"; }
  bool gridShown() override { return grid; }
  void moveGridCursor(int row) override { calls << QStringLiteral("moveGridCursor %1").arg(row); }
  void selectRow(int row) override { calls << QStringLiteral("selectRow %1").arg(row); }
  void openRowFile(const QString& path, int dir) override {
    calls << QStringLiteral("openRowFile %1 %2").arg(path).arg(dir);
  }
  void pageToRowFile(const QString& path, int dir) override {
    calls << QStringLiteral("pageToRowFile %1 %2").arg(path).arg(dir);
  }

  int rows = 5;
  bool own = false;
  bool grid = false;
  QStringList calls;
};

TEST(OpenByRow, RowsOpenAtOnceOrThroughTheViewsQueuedActivation) {
  const struct {
    const char* name;
    int rows, row, dir;
    bool own, grid;
    int delay;
    QStringList calls;
    bool lockHeld;  // passed on with the request
  } cases[] = {
      {"standard, no delay", 5, 2, 1, false, false, 0, {"pageToRowFile /p/2.dng 1"}, true},
      {"the one row of a list", 1, 0, 1, false, false, 0, {"pageToRowFile /p/0.dng 1"}, true},
      {"standard with a delay", 5, 2, 1, false, false, 300, {"selectRow 2"}, false},
      {"own selection, single view",
       5,
       3,
       -1,
       true,
       false,
       300,
       {"clearFiles", "openRowFile /p/3.dng -1"},
       true},
      {"own selection, grid shown", 5, 3, -1, true, true, 0, {"clearFiles", "moveGridCursor 3"}, false},
      {"row past the end", 5, 5, 1, false, false, 0, {}, false},
      {"negative row", 5, -1, 1, false, false, 0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kmo::test::FakeLockKit kit;
    kmo::test::FakeSettings settings;
    settings.values[pref_key::FilmstripFileOpenDelay] = c.delay;
    RowThumbs thumbs;
    thumbs.rows = c.rows;
    thumbs.own = c.own;
    thumbs.grid = c.grid;
    kit.lock.verbose_mutex_trylock(0, false);
    kit.lock.withPagerQueue([](PagingOpsList& q) { q << paging_ops::NextFile; });
    KMO_OpenByRow(kit.lock, settings, thumbs, kit.log).goToFileByIndex(c.row, c.dir);
    EXPECT_EQ(thumbs.calls, c.calls);
    EXPECT_EQ(kit.lock.isHeld(), c.lockHeld);
    // Every release also lets go of the queued paging.
    EXPECT_EQ(kit.lock.pagerQueue().isEmpty(), !c.lockHeld);
  }
}

TEST(OpenByRow, RowOutsideTheListIsLogged) {
  kmo::test::FakeLockKit kit;
  kmo::test::FakeSettings settings;
  RowThumbs thumbs;
  KMO_OpenByRow(kit.lock, settings, thumbs, kit.log).goToFileByIndex(5, 1);
  EXPECT_TRUE(kit.log.contains(QStringLiteral("goToFileByIndex could not go to 5")));
}

}  // namespace
