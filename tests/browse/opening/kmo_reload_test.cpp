/*
 * Runs KMO_Reload against a rig that is itself the port the reload talks to, and compares the
 * outcome as short strings. A test fills the rig's plain fields, calls a reload method, then reads
 * back the metadata requests, the activations with the openings, and the log. The rig's kit
 * supplies the lock, settings, opener and log that reload and opening share, so a test can also
 * see how often the lock was taken and whether it is still held at the end.
 */
#include "browse/opening/base/kmo_reload.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include "browse/opening/base/kmo_reload_port.h"
#include "tests/support/opening/row_opening_kit.h"
#include "tests/support/qt_gtest_printers.h"
#include "vocab/pref_keys.h"

namespace {

// Five listed files /p/0.dng .. /p/4.dng; the checked ones, the shown one
// and the grid as the test sets them; the activations and metadata requests
// noted, the openings read back from the road's opening by path.
class ReloadRig : public KMO_ReloadPort {
 public:
  // The match ignores case, so "/P/3.DNG" gives row 3; a path outside the five, such as
  // "/q/9.dng", gives -1.
  int rowOfPath(const QString& path) override {
    for (int row = 0; row < 5; ++row)
      if (path.compare(pathOf(row), Qt::CaseInsensitive) == 0) return row;
    return -1;
  }
  // The lookup uses the lower-cased path, so the set must hold lower-case keys. With rows 1, 2, 4
  // checked and a set of 4.dng and 0.dng, only row 4 comes back: row 0 is not checked.
  QList<int> checkedRows(const QSet<QString>& paths) override {
    QList<int> rows;
    for (int row : checked)
      if (paths.contains(pathOf(row).toLower())) rows << row;
    return rows;
  }
  QList<int> checkedRows() override { return checked; }
  QList<DualFileInfo> itemsOfRows(const QList<int>& rows) override {
    QList<DualFileInfo> items;
    for (int row : rows) items << DualFileInfo(QFileInfo(pathOf(row)));
    return items;
  }
  // A path that is not listed is dropped rather than turned into an empty item, so a request may
  // end up with no items.
  QList<DualFileInfo> itemsOfPaths(const QStringList& paths) override {
    QList<int> rows;
    for (const QString& p : paths)
      if (rowOfPath(p) >= 0) rows << rowOfPath(p);
    return itemsOfRows(rows);
  }
  // One string per call: names joined by commas, the mask in hex, the queue flags in decimal, as
  // in "1.dng,2.dng 0x4001e 2". A batch split over two calls would therefore show up as two
  // entries.
  void decodeFiles(const QList<DualFileInfo>& items, unsigned mask, unsigned queueFlags) override {
    QStringList names;
    for (const DualFileInfo& item : items) names << item.mainFile.fileName();
    requests << QStringLiteral("%1 0x%2 %3").arg(names.join(',')).arg(mask, 0, 16).arg(queueFlags);
  }
  bool singleFileKeysAsBatch() override { return asBatch; }
  bool multipleFileAction() override { return checked.size() > 1; }
  kmo_filelist_t selectedFileSetAndList() override {
    kmo_filelist_t set;
    for (int row : checked) set.add(pathOf(row));
    return set;
  }
  bool gridShown() override { return grid; }
  bool gridRawRead() override { return rawRead; }
  QString gridActiveFile() override { return gridFile; }
  void setFileActivationState(const QString& path, int state, bool) override {
    activated << QStringLiteral("activate %1 %2").arg(path).arg(state);
  }
  QString currentFile() override { return current; }

  // The activations, then the files opened.
  QStringList opened() const { return activated + kit.openings(); }

  static QString pathOf(int row) { return QStringLiteral("/p/%1.dng").arg(row); }

  QList<int> checked;
  bool asBatch = false;
  bool grid = false;
  bool rawRead = false;
  QString gridFile;
  QString current;
  // Kept apart from the kit's openings; opened() puts these first, whatever the order of the calls
  // was.
  QStringList activated;
  QStringList requests;
  kmo::test::RowOpeningKit kit;
  kmo::test::FakeSettings& settings = kit.settings;
  // Must stay below kit and settings: members are initialised in the order of their declaration,
  // and this one takes references into both.
  KMO_Reload reload{kit.lock, settings, *this, kit.opener, kit.log};
};

// The two masks differ by 0x80, which is 128, the "eflags" value logged for a batch further down;
// it comes and goes with the thumbnail setting. The flush setting leaves the mask alone and adds
// "redecode" to the opening instead.
TEST(Reload, ShownFileIsOpenedAgainAndItsMetadataReRead) {
  const struct {
    const char* name;
    int rereadThumbnails, flush;
    QString open;
    QString request;
  } cases[] = {
      {"defaults", 1, 0, "/p/2.dng 0 reload", "2.dng 0x4009e 2"},
      {"thumbnails not read again", 0, 0, "/p/2.dng 0 reload", "2.dng 0x4001e 2"},
      {"the cached decode skipped", 1, 1, "/p/2.dng 0 reload redecode", "2.dng 0x4009e 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReloadRig rig;
    rig.current = ReloadRig::pathOf(2);
    rig.settings.values = {{"RereadThumbnailsOnFileRefresh", c.rereadThumbnails},
                           {"FlushCacheOnFolderRefresh", c.flush}};
    rig.reload.reloadCurrentFile();
    EXPECT_EQ(rig.opened(), QStringList{c.open});
    EXPECT_EQ(rig.requests, QStringList{c.request});
    EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("reloadCurrenFile() called for /p/2.dng")));
  }
}

TEST(Reload, NothingShownOnlyLogs) {
  for (bool grid : {false, true}) {
    ReloadRig rig;
    // rawRead stays false, so even with the grid on the reload takes the ordinary path and finds
    // current empty.
    rig.grid = grid;
    rig.reload.reloadCurrentFile();
    EXPECT_TRUE(rig.opened().isEmpty());
    EXPECT_TRUE(rig.requests.isEmpty());
    EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("reloadCurrenFile() called for no file gridmode= ") +
                                     (grid ? "true" : "false")));
  }
}

// File 3 is both checked and shown. It appears once in the batch request and gets no request of
// its own, yet it is still opened again.
TEST(Reload, CheckedFilesAreReReadOnceAndTheShownFileReopened) {
  ReloadRig rig;
  rig.asBatch = true;
  rig.checked = {0, 3, 4};
  rig.current = ReloadRig::pathOf(3);
  rig.reload.reloadCurrentFile();
  EXPECT_EQ(rig.requests, QStringList{"0.dng,3.dng,4.dng 0x4009e 2"});
  EXPECT_EQ(rig.opened(), QStringList{"/p/3.dng 0 reload"});
  EXPECT_TRUE(rig.kit.log.contains(QStringLiteral("Refreshing metadata for 3 files, eflags= 128")));

  // Single-file keys acting on the shown file only: no batch.
  rig.asBatch = false;
  // The rig gathers requests over both calls, so the first batch has to go before the second is
  // compared.
  rig.requests.clear();
  rig.reload.reloadCurrentFile();
  EXPECT_EQ(rig.requests, QStringList{"3.dng 0x4009e 2"});
}

// A given file wins over the checked rows, a given set narrows them, and with neither the whole
// checked list is taken.
TEST(Reload, BatchPicksItsFiles) {
  const struct {
    const char* name;
    QList<int> checked;
    QStringList set;
    QString file;
    QStringList requests;
  } cases[] = {
      {"no checked files: nothing", {}, {}, "", {}},
      {"all checked files", {1, 2}, {}, "", {"1.dng,2.dng 0x4001e 2"}},
      {"the checked files of a set", {1, 2, 4}, {"/p/4.dng", "/p/0.dng"}, "", {"4.dng 0x4001e 2"}},
      {"one listed file", {1}, {}, "/P/3.DNG", {"3.dng 0x4001e 2"}},
      {"a file not listed", {1}, {}, "/q/9.dng", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReloadRig rig;
    // With thumbnails off the 0x80 bit is missing and the log says "eflags= 0"; that line is
    // expected just where a request went out.
    rig.settings.values[pref_key::RereadThumbnailsOnFileRefresh] = 0;
    rig.checked = c.checked;
    kmo_filelist_t selset;
    for (const QString& p : c.set) selset.pathSet.insert(p);
    rig.reload.reloadCurrentFilesBatch(selset, c.file);
    EXPECT_EQ(rig.requests, c.requests);
    EXPECT_EQ(rig.kit.log.contains(QStringLiteral("eflags= 0")), !c.requests.isEmpty());
  }
}

// Each half of the two conditions alone: a grid without raw reading (or
// raw reading without the grid) reopens the shown file; keys acting as a
// batch over one checked file (or many checked files without that) are not
// a batch.
TEST(Reload, EachHalfOfTheGridAndBatchConditionsAloneReopensTheShownFile) {
  const struct {
    const char* name;
    bool grid, rawRead, asBatch;
    QList<int> checked;
  } cases[] = {
      {"grid without raw reading", true, false, false, {}},
      {"raw reading without the grid", false, true, false, {}},
      {"batch keys, one checked file", false, false, true, {1}},
      {"many checked files, single keys", false, false, false, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReloadRig rig;
    rig.grid = c.grid;
    rig.rawRead = c.rawRead;
    rig.asBatch = c.asBatch;
    rig.checked = c.checked;
    rig.current = ReloadRig::pathOf(0);
    // Differs from the shown file, so a reload that wrongly took the grid's branch would name
    // 4.dng instead of 0.dng.
    rig.gridFile = ReloadRig::pathOf(4);
    rig.reload.reloadCurrentFile();
    EXPECT_EQ(rig.opened(), QStringList{"/p/0.dng 0 reload"});
    EXPECT_EQ(rig.requests, QStringList{"0.dng 0x4009e 2"});
    // The reload leaves the lock to the opening, which takes it at once.
    EXPECT_TRUE(rig.kit.lock.isHeld());
    EXPECT_EQ(rig.kit.log.countContaining(QStringLiteral("Trylocking verbose mutex tm= 30 result= true")), 1);
    EXPECT_EQ(rig.kit.log.countContaining(QStringLiteral("result= false")), 0);
  }
}

TEST(Reload, GridWithRawReadingReloadsItsActiveFileUnderTheLock) {
  ReloadRig rig;
  rig.grid = true;
  rig.rawRead = true;
  rig.current = ReloadRig::pathOf(0);
  rig.gridFile = ReloadRig::pathOf(4);
  rig.reload.reloadCurrentFile();
  // The grid's file wins over the shown 0.dng, and it goes through an activation and an "open"
  // where the ordinary path has "reload".
  EXPECT_EQ(rig.opened(), (QStringList{"activate /p/4.dng 2", "/p/4.dng 0 open"}));
  EXPECT_TRUE(rig.kit.lock.isHeld());
  // The reload took the lock and passed it on: the opening took it no more.
  EXPECT_EQ(rig.kit.log.countContaining(QStringLiteral("Trylocking verbose mutex tm= 30 result= true")), 1);
  EXPECT_EQ(rig.kit.log.countContaining(QStringLiteral("result= false")), 0);
  EXPECT_EQ(rig.requests, QStringList{"4.dng 0x4009e 2"});

  // The lock busy: nothing is reloaded or re-read.
  ReloadRig busy;
  busy.grid = true;
  busy.rawRead = true;
  busy.gridFile = ReloadRig::pathOf(4);
  // The test takes the lock first, so the reload's own attempt fails and it must stop before any
  // request.
  busy.kit.lock.verbose_mutex_trylock(0, false);
  busy.reload.reloadCurrentFile();
  EXPECT_TRUE(busy.opened().isEmpty());
  EXPECT_TRUE(busy.requests.isEmpty());

  // No active file in the grid.
  ReloadRig none;
  none.grid = true;
  none.rawRead = true;
  none.reload.reloadCurrentFile();
  EXPECT_TRUE(none.opened().isEmpty());
  EXPECT_TRUE(none.kit.log.contains(QStringLiteral("reloadCurrenFile() called in grid mode. No selfile")));
}

}  // namespace
