// The deferred filtering and sorting pass over a real thumbnail model and
// statistics model, with the main window around it faked: when it runs,
// what it leaves alone, the everything-hidden path, repeated passes while
// metadata arrives, the request sources and the filter commands.
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/stat_rows.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QPoint>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "tests/support/log_capture.h"
#include "tests/support/thumbnails/thumb_records.h"
#include "thumbnails/base/files_filter_port.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::ratedRecord;
using kmo::test::thumbRecord;

class FakeWindow : public KMO_FilesFilterPort {
 public:
  bool startupComplete() const override { return started; }
  int preference(const pref_key_t& name, int fallback) const override { return prefs.value(name, fallback); }
  int browsingMode() const override { return mode; }
  unsigned panelSortOrder() const override { return panelOrder; }
  void setRememberEnabled(bool enabled) override { rememberEnabled = enabled; }
  void setToggleAction(bool enabled, const QString& text) override {
    toggleEnabled = enabled;
    toggleText = text;
  }
  void setRecallEnabled(bool enabled) override { recallEnabled = enabled; }
  void blockSelectionSignals() override { calls << "block"; }
  void unlockSelectionSignals() override { calls << "unlock"; }
  void setControllerSignalsBlocked(bool b) override { calls << (b ? "ctl-block" : "ctl-unblock"); }
  bool isStandardSelectionMode() const override { return standardMode; }
  int activeRow() const override { return active; }
  void clearActiveFile() override {
    calls << "clear-active";
    active = -1;
  }
  void markActiveFile(const QString& path) override {
    calls << "mark-active:" + path;
    active = 0;
  }
  QString currentFile() const override { return current; }
  bool gridVisible() const override { return grid; }
  bool gridWithoutRawRead() const override { return gridOnly; }
  QString gridSelectedFile() const override { return gridSelected; }
  unsigned rememberPosition() override {
    calls << "remember";
    return 0x1;
  }
  unsigned rememberPositionAround(int row, const QString& path, const QString& next) override {
    calls << QStringLiteral("remember-around:%1:%2:%3").arg(row).arg(path, next);
    return 0x1;
  }
  void restorePosition(bool move) override { calls << (move ? "restore-move" : "restore"); }
  void positionChanged(int row, int count) override { positions << QPoint(row, count); }
  void dropUndoSelection() override { calls << "drop-undo"; }
  void setMessageText(const QString& text) override { message = text; }
  void disableMessage() override { message.clear(); }
  void selectionCountChanged(int count, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>&,
                             const QSet<QString>&) override {
    reported << count;
    EXPECT_EQ(flags, KMO_SELECTION_NEW);
  }
  void recalculateStats() override { calls << "stats"; }
  void checkMultiwindowFiles() override { calls << "multiwindow"; }
  void requestMetadata(const QList<DualFileInfo>& files) override {
    QStringList names;
    for (const DualFileInfo& f : files) names << f.mainFile.fileName();
    requested << names;
  }
  void clearMetadataQueue() override { calls << "clear-queue"; }
  void scheduleViewRefresh() override { calls << "view-refresh"; }
  void setFeedbackText(const QString& text) override { feedback = text; }
  void runVisualFeedback(int ms) override { feedbackMs = ms; }

  bool started = true;
  bool grid = false;
  bool gridOnly = false;  // the grid is shown without reading the raw files
  QString gridSelected;
  int mode = 0;  // plain folder browsing
  bool standardMode = false;
  unsigned panelOrder = 0x1;
  QHash<QString, int> prefs;
  bool rememberEnabled = false, toggleEnabled = false, recallEnabled = false;
  QString toggleText, message, current, feedback;
  int feedbackMs = 0;
  int active = -1;
  QStringList calls;
  QList<QPoint> positions;  // (row, count)
  QList<int> reported;
  QList<QStringList> requested;
};

// Everything a pass could tell the views about the model.
struct ModelSignals {
  explicit ModelSignals(KMO_ThumbModel& m)
      : registered(registerLayoutTypes()),
        data(&m, &QAbstractItemModel::dataChanged),
        inserted(&m, &QAbstractItemModel::rowsInserted),
        removed(&m, &QAbstractItemModel::rowsRemoved),
        layout(&m, &QAbstractItemModel::layoutChanged),
        reset(&m, &QAbstractItemModel::modelReset) {}
  int total() const { return data.count() + inserted.count() + removed.count() + layout.count() + reset.count(); }
  static bool registerLayoutTypes() {
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    return true;
  }
  bool registered;
  QSignalSpy data, inserted, removed, layout, reset;
};

// A pass over a model and window of its own, for a case of a table: the
// records loaded and sorted by name.
struct OwnPass {
  KMO_ThumbModel model;
  KMO_FolderStatsModel stats{nullptr, QDate(2026, 3, 18)};
  FakeWindow window;
  KMO_FilesFilterPass pass{model, stats, window};
  explicit OwnPass(const QList<fileInfoData>& records) {
    kmo::test::loadRecords(model, records);
    pass.lastSortOrder = 0x1;
  }
};

class FilesFilterPassTest : public ::testing::Test {
 protected:
  void load(const QList<fileInfoData>& records) {
    kmo::test::loadRecords(model, records);
    pass.lastSortOrder = 0x1;
  }
  QStringList shown() const {
    QStringList names;
    for (const fileInfoData& f : model.displayedList) names << f.name;
    return names;
  }
  void checkRejected() {
    filterSettings fs;
    fs.addCode(0x201);
    stats.setFilterSettings(fs, false);
  }

  KMO_ThumbModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
  KMO_FolderStatsModel stats{nullptr, QDate(2026, 3, 18)};
  FakeWindow window;
  KMO_FilesFilterPass pass{model, stats, window};
};

TEST_F(FilesFilterPassTest, RunsOnlyWhenDueAndHonoursBatchAndCancel) {
  load({ratedRecord("/p/b.cr2", 0), ratedRecord("/p/a.cr2", 0)});
  struct Case {
    const char* what;
    bool started;
    int frame;
    quint32 word;
    quint32 wordAfter;
    bool logsSuppressed;
  };
  const Case cases[] = {
      {"before start-up", false, 5, FFW_SORT, FFW_SORT, false},
      {"off the fifth frame", true, 3, FFW_SORT, FFW_SORT, false},
      {"batch in progress", true, 5, FFW_BATCH | FFW_BATCH_COPY | FFW_SORT | FFW_FILTER,
       FFW_BATCH | FFW_BATCH_COPY | FFW_SORT | FFW_FILTER, true},
      {"cancelled read", true, 5, FFW_CANCEL | FFW_SORT | FFW_FILTER_MISSING, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    ModelSignals spy(model);
    window.started = c.started;
    pass.pendingFilterWork.storeRelaxed(c.word);
    pass.doFilesFilter(c.frame);
    EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), c.wordAfter);
    EXPECT_EQ(LogCapture::contains("Re-sort suppressed, batch operation in progress"), c.logsSuppressed);
    EXPECT_EQ(spy.total(), 0);
    EXPECT_TRUE(window.calls.isEmpty());
  }
  EXPECT_EQ(shown(), (QStringList{"a.cr2", "b.cr2"}));

  // A request to run at once is served off the fifth frame too.
  window.started = true;
  window.panelOrder = 0x1 | 0x10000;
  pass.pendingFilterWork.storeRelaxed(FFW_FILTER | FFW_NOW);
  pass.doFilesFilter(3);
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), 0u);
  EXPECT_EQ(shown(), (QStringList{"b.cr2", "a.cr2"}));
  EXPECT_EQ(pass.lastSortOrder, 0x10001u);
}

// With the other position recovery the pass remembers the shown file with
// its row and the file after it (none after the last row), in the standard
// selection mode and with a current row only.
TEST(FilesFilterPass, TheOtherPositionRecoveryRemembersTheNeighbour) {
  struct Case {
    const char* what;
    int recovery;
    bool standard;
    const char* current;
    int active;
    const char* remembered;
  };
  const Case cases[] = {
      {"first row", 1, true, "/p/a.cr2", 0, "remember-around:0:/p/a.cr2:/p/b.cr2"},
      {"last row", 1, true, "/p/c.cr2", 2, "remember-around:2:/p/c.cr2:"},
      {"recovery off", 0, true, "/p/a.cr2", 0, "remember"},
      {"another selection mode", 1, false, "/p/a.cr2", 0, "remember"},
      {"no shown file", 1, true, "", 0, "remember"},
      {"no current row", 1, true, "/p/a.cr2", -1, "remember"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnPass own({ratedRecord("/p/a.cr2", 1), ratedRecord("/p/b.cr2", 2), ratedRecord("/p/c.cr2", 3)});
    FakeWindow& window = own.window;
    KMO_FilesFilterPass& pass = own.pass;
    window.prefs[pref_key::AlternateFilteringPosRecovery] = c.recovery;
    window.standardMode = c.standard;
    window.current = QString::fromLatin1(c.current);
    window.active = c.active;
    pass.filterByNameSet(QStringLiteral("a"), true);
    pass.doFilesFilter(0);
    EXPECT_EQ(window.calls.value(0), QStringLiteral("block"));
    EXPECT_EQ(window.calls.value(1), QString::fromLatin1(c.remembered));
  }
}

TEST_F(FilesFilterPassTest, APassWithNothingToChangeLeavesTheModelAlone) {
  load({ratedRecord("/p/a.cr2", 0), ratedRecord("/p/b.cr2", 0)});
  ModelSignals spy(model);
  pass.requestWork(FFW_WAKE | FFW_XMP_REREAD);
  pass.doFilesFilter(10);
  EXPECT_EQ(spy.total(), 0);
  EXPECT_TRUE(window.calls.isEmpty());
  EXPECT_TRUE(window.requested.isEmpty());
  // The filter actions are brought up to date all the same.
  EXPECT_FALSE(window.rememberEnabled);
  EXPECT_FALSE(window.toggleEnabled);
  EXPECT_EQ(window.toggleText, QStringLiteral("Enable file filtering"));
}

// The shown file stays shown while the filter hides every file, and is
// the list's current file again once the filter lets it back; a list
// without a shown file reports no row, so that paging starts at its top.
TEST_F(FilesFilterPassTest, EverythingFilteredOutShowsTheMessageAndDropsTheCheckMarks) {
  load({ratedRecord("/p/a.cr2", 0), ratedRecord("/p/b.cr2", 0)});
  model.checkSet = {QStringLiteral("/p/a.cr2")};
  window.current = QStringLiteral("/p/b.cr2");
  window.active = 1;
  pass.filterByNameSet(QStringLiteral("zzz"), false);
  pass.doFilesFilter(0);
  EXPECT_EQ(window.message, QStringLiteral("All files are filtered out. Consider less strict filtering rules."));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(model.checkSet.isEmpty());
  EXPECT_TRUE(window.calls.contains("clear-active"));
  EXPECT_EQ(window.positions, QList<QPoint>{QPoint(-1, 0)});
  EXPECT_EQ(window.current, QStringLiteral("/p/b.cr2"));
  EXPECT_EQ(window.reported, QList<int>{0});
  EXPECT_TRUE(window.rememberEnabled);
  EXPECT_EQ(window.toggleText, QStringLiteral("Disable file filtering"));
  EXPECT_EQ(pass.currentFilter.pattern, QStringLiteral("zzz"));

  // Clearing the name filter brings the whole list back, in its order,
  // and takes the message away; the shown file is its current file.
  window.calls.clear();
  window.positions.clear();
  model.checkSet = {QStringLiteral("/p/a.cr2")};
  pass.filterByNameCleared();
  pass.doFilesFilter(5);
  EXPECT_EQ(shown(), (QStringList{"a.cr2", "b.cr2"}));
  // The list shown again tells how many files are checked in it.
  EXPECT_EQ(window.reported, (QList<int>{0, 1}));
  EXPECT_TRUE(window.message.isEmpty());
  EXPECT_EQ(window.calls, (QStringList{"block", "remember", "ctl-block", "restore-move", "mark-active:/p/b.cr2",
                                       "ctl-unblock", "drop-undo", "stats", "multiwindow", "unlock",
                                       "view-refresh"}));
  EXPECT_EQ(window.positions, QList<QPoint>{QPoint(0, 2)});
  EXPECT_EQ(pass.statsDirty.loadRelaxed(), 1);

  // Without a shown file the list reports no current row.
  window.current.clear();
  window.calls.clear();
  window.positions.clear();
  pass.filterByNameSet(QStringLiteral("zzz"), false);
  pass.doFilesFilter(5);
  pass.filterByNameCleared();
  pass.doFilesFilter(5);
  EXPECT_TRUE(window.calls.contains("clear-active"));
  EXPECT_EQ(window.positions.last(), QPoint(-1, 2));
}

// With the grid shown, a pass that only placed files whose metadata came
// late scrolls to the remembered file only when the preference allows it
// (on when unset); every other pass, and every pass without the grid,
// scrolls.
TEST_F(FilesFilterPassTest, TheGridScrollsAfterLateMetadataOnlyWhenThePreferenceAllows) {
  const struct {
    const char* what;
    bool grid;
    int autoscroll;  // -1: unset
    quint32 work;
    bool move;
  } cases[] = {
      {"unset, filtered late", true, -1, FFW_FILTER_MISSING, true},
      {"off, filtered late", true, 0, FFW_FILTER_MISSING, false},
      {"off, sorted late", true, 0, FFW_SORT_MISSING, false},
      {"off, a new filter", true, 0, FFW_FILTER, true},
      {"on, filtered late", true, 1, FFW_FILTER_MISSING, true},
      {"off, no grid", false, 0, FFW_FILTER_MISSING, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OwnPass own({ratedRecord("/p/a.cr2", 0), ratedRecord("/p/b.cr2", 2)});
    KMO_ThumbModel& files = own.model;
    FakeWindow& shown = own.window;
    KMO_FilesFilterPass& filtering = own.pass;
    shown.grid = c.grid;
    if (c.autoscroll >= 0) shown.prefs.insert(pref_key::AutoscrollWhileFiltering, c.autoscroll);
    filtering.filterByNameSet(QStringLiteral("a.cr2"), false);
    filtering.pendingFilterWork.storeRelaxed(c.work);
    filtering.doFilesFilter(0);
    EXPECT_EQ(files.rowCount(), 1);
    EXPECT_TRUE(shown.calls.contains(c.move ? "restore-move" : "restore")) << shown.calls.join(' ').toStdString();
  }
}

// The file a pass marks as the list's current one: the shown file; with
// none shown, the grid's selected file when the grid is shown without
// reading raw files; else none.
TEST_F(FilesFilterPassTest, APassMarksTheShownFileOrTheGridsSelectedOne) {
  const struct {
    const char* what;
    const char* current;
    bool gridOnly;
    QStringList expected;  // what the pass does to the current file
  } cases[] = {
      {"shown file", "/p/b.cr2", false, {"mark-active:/p/b.cr2"}},
      {"shown file, grid without raw reading", "/p/b.cr2", true, {"mark-active:/p/b.cr2"}},
      {"nothing shown, grid without raw reading", "", true, {"mark-active:/p/c.cr2"}},
      {"nothing shown", "", false, {"clear-active"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OwnPass own({ratedRecord("/p/a.cr2", 0), ratedRecord("/p/b.cr2", 2), ratedRecord("/p/c.cr2", 1)});
    KMO_ThumbModel& files = own.model;
    FakeWindow& shown = own.window;
    KMO_FilesFilterPass& filtering = own.pass;
    shown.current = QString::fromLatin1(c.current);
    shown.gridOnly = c.gridOnly;
    shown.gridSelected = QStringLiteral("/p/c.cr2");
    filtering.filterByNameSet(QStringLiteral("a.cr2"), true);
    filtering.doFilesFilter(0);
    ASSERT_EQ(files.rowCount(), 2);
    EXPECT_EQ(shown.calls.filter(QRegularExpression("active")), c.expected) << shown.calls.join(' ').toStdString();
  }
}

TEST_F(FilesFilterPassTest, MetadataArrivingOverRepeatedPassesLetsRejectedFilesAppear) {
  load({thumbRecord("/p/a.cr2"), thumbRecord("/p/b.cr2"), thumbRecord("/p/c.cr2"), thumbRecord("/p/d.cr2")});
  checkRejected();
  pass.filterChanged(1);
  LogCapture log;
  pass.doFilesFilter(0);
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(window.requested, (QList<QStringList>{{"a.cr2", "b.cr2", "c.cr2", "d.cr2"}}));
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), quint32(FFW_FILTER_MISSING));
  EXPECT_TRUE(LogCapture::contains("0 passed through filter,  4 without metadata"));

  // a and c turn out rejected, b is rated; d is still being read.
  model.fullList[0] = ratedRecord("/p/a.cr2", -1);
  model.fullList[1] = ratedRecord("/p/b.cr2", 3);
  model.fullList[2] = ratedRecord("/p/c.cr2", -1);
  pass.doFilesFilter(5);
  EXPECT_EQ(shown(), (QStringList{"a.cr2", "c.cr2"}));
  EXPECT_TRUE(window.message.isEmpty());
  EXPECT_EQ(window.requested.last(), QStringList{"d.cr2"});
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), quint32(FFW_FILTER_MISSING));
  EXPECT_TRUE(LogCapture::contains("2 passed through filter,  1 without metadata"));

  model.fullList[3] = ratedRecord("/p/d.cr2", -1);
  pass.doFilesFilter(10);
  EXPECT_EQ(shown(), (QStringList{"a.cr2", "c.cr2", "d.cr2"}));
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), 0u);
  EXPECT_EQ(window.requested.size(), 2);
}

// A sort by a metadata key asks for the metadata of the files that lack it
// and comes back for them; a sort by name asks nothing.
TEST_F(FilesFilterPassTest, ASortByMetadataAsksForWhatIsMissing) {
  for (unsigned order : {0x80u, 0x2u}) {
    SCOPED_TRACE(order);
    load({thumbRecord("/p/a.cr2"), ratedRecord("/p/b.cr2", 3), thumbRecord("/p/c.cr2")});
    window.requested.clear();
    pass.pendingFilterWork.storeRelaxed(0);
    window.panelOrder = order;
    pass.filterChanged(1);
    pass.doFilesFilter(0);
    const bool metadata = order == 0x80u;
    const QList<QStringList> asked = metadata ? QList<QStringList>{{"a.cr2", "c.cr2"}} : QList<QStringList>();
    EXPECT_EQ(window.requested, asked);
    EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), metadata ? quint32(FFW_SORT_MISSING) : 0u);
  }
}

TEST_F(FilesFilterPassTest, MetadataUpdatesRequestWorkByWhatTheyChange) {
  struct Case {
    const char* what;
    unsigned sortOrder;
    bool metadataFilter;
    unsigned flags;
    quint32 expected;
  };
  const Case cases[] = {
      {"exif, capture-time sort", 0x20, false, 0x2, FFW_SORT},
      {"exif, name sort", 0x1, false, 0x2, 0},
      {"xmp, rating sort", 0x80, false, 0x8, FFW_SORT},
      {"xmp, rating filter", 0x1, true, 0x8, FFW_FILTER},
      {"re-read after a write", 0x1, false, 0x8000, FFW_XMP_REREAD},
      {"write without rating change", 0x80, true, 0x8 | 0x8000 | 0x200000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pass.pendingFilterWork.storeRelaxed(0);
    pass.lastSortOrder = c.sortOrder;
    pass.currentFilter = filterSettings();
    if (c.metadataFilter) pass.currentFilter.addCode(0x201);
    pass.metadataChanged(c.flags);
    EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), c.expected);
  }
}

TEST_F(FilesFilterPassTest, FilterCommandsActThroughTheCheckBoxes) {
  QSignalSpy boxes(&stats, &KMO_FolderStatsModel::checkboxChanged);
  // Nothing in force, nothing toggled or remembered: the commands do nothing.
  pass.toggleFileFiltering();
  pass.rememberCurrentFiltering();
  pass.recallCurrentFiltering();
  EXPECT_EQ(boxes.count(), 0);
  EXPECT_EQ(window.feedbackMs, 0);

  pass.currentFilter.addCode(0x201);
  pass.rememberCurrentFiltering();
  EXPECT_TRUE(window.recallEnabled);
  EXPECT_EQ(window.feedback, QStringLiteral("File filtering settings remembered"));

  checkRejected();
  pass.toggleFileFiltering();
  EXPECT_EQ(window.feedback, QStringLiteral("File filtering disabled"));
  EXPECT_TRUE(stats.currentFilterSettings(QString(), false).isEmpty());
  pass.currentFilter = filterSettings();
  pass.toggleFileFiltering();
  EXPECT_EQ(window.feedback, QStringLiteral("File filtering re-enabled"));
  EXPECT_EQ(stats.currentFilterSettings(QString(), false).criteria.value(2), QSet<quint32>{0x201});

  stats.setFilterSettings(filterSettings(), false);
  pass.recallCurrentFiltering();
  EXPECT_EQ(window.feedback, QStringLiteral("File filtering settings recalled"));
  EXPECT_EQ(window.feedbackMs, 500);
  EXPECT_EQ(stats.currentFilterSettings(QString(), false).criteria.value(2), QSet<quint32>{0x201});

  // The "selected files" box of a recalled filter is ticked again only
  // while some file carries a check mark.
  pass.rememberedFilter.addCode(STAT_SELECTED);
  pass.recallCurrentFiltering();
  EXPECT_FALSE(stats.currentFilterSettings(QString(), false).criteria.value(1).contains(STAT_SELECTED));
  load({ratedRecord("/p/a.cr2", 0), ratedRecord("/p/b.cr2", 0)});
  model.checkSet = {QStringLiteral("/p/a.cr2")};
  pass.recallCurrentFiltering();
  EXPECT_TRUE(stats.currentFilterSettings(QString(), false).criteria.value(1).contains(STAT_SELECTED));
}

// A loaded selection file turns the filtering off when the preference asks
// for it, so that every selected file can be seen; the toggle brings the
// filter back.
TEST_F(FilesFilterPassTest, SelectionLoadTurnsTheFilteringOffWhenAsked) {
  load({ratedRecord("/p/a.cr2", 0), ratedRecord("/p/b.cr2", -1)});
  pass.selectionFileLoaded();  // no filter in force: nothing to do
  window.prefs[pref_key::ResetFilteringOnSelectionLoad] = 1;
  pass.selectionFileLoaded();
  EXPECT_TRUE(window.feedback.isEmpty());

  checkRejected();
  pass.requestWork(FFW_FILTER);
  pass.doFilesFilter(0);
  ASSERT_EQ(shown(), QStringList{"b.cr2"});
  window.prefs[pref_key::ResetFilteringOnSelectionLoad] = 0;
  pass.selectionFileLoaded();
  EXPECT_EQ(shown(), QStringList{"b.cr2"});
  EXPECT_TRUE(window.feedback.isEmpty());

  window.prefs[pref_key::ResetFilteringOnSelectionLoad] = 1;
  pass.selectionFileLoaded();
  EXPECT_EQ(shown(), (QStringList{"a.cr2", "b.cr2"}));
  EXPECT_EQ(window.feedback, QStringLiteral("File filtering disabled: selection load"));
  EXPECT_TRUE(stats.currentFilterSettings(QString(), false).isEmpty());
  EXPECT_TRUE(pass.currentFilter.isEmpty());

  pass.toggleFileFiltering();
  EXPECT_EQ(window.feedback, QStringLiteral("File filtering re-enabled"));
  EXPECT_EQ(stats.currentFilterSettings(QString(), false).criteria.value(2), QSet<quint32>{0x201});
}

TEST_F(FilesFilterPassTest, PanelSourcesSetTheirBits) {
  pass.sortOrderChanged(0x10);
  EXPECT_EQ(pass.pendingFilterWork.fetchAndStoreRelaxed(0), quint32(FFW_SORT));
  pass.filterChanged(2);
  EXPECT_EQ(pass.pendingFilterWork.fetchAndStoreRelaxed(0), quint32(FFW_FILTER | 0x2));
  pass.cancelMetadataRead();
  EXPECT_EQ(pass.pendingFilterWork.fetchAndStoreRelaxed(0), quint32(FFW_CANCEL));
  EXPECT_EQ(window.calls, QStringList{"clear-queue"});
  pass.filterByNameSet(QStringLiteral("IMG"), true);
  EXPECT_EQ(pass.nameFilterText, QStringLiteral("IMG"));
  pass.filterByNameCleared();
  EXPECT_TRUE(pass.nameFilterText.isEmpty());
  EXPECT_TRUE(pass.nameFilterInvert);
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), quint32(FFW_FILTER));
}

TEST_F(FilesFilterPassTest, CheckedFilesRowFollowsThePanelOptionsAndTheCheckMarks) {
  // Check marks change while the row is not shown: nothing to do.
  pass.checkMarksChanged(0x3);
  EXPECT_EQ(pass.statsDirty.loadRelaxed(), 0);
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), 0u);

  // Showing the row makes the counts outdated; marks changing recount it.
  pass.filterOptionsChanged(0x3, 0xB);
  EXPECT_EQ(pass.statsDirty.fetchAndStoreRelaxed(0), 1);
  pass.checkMarksChanged(0xB);
  EXPECT_EQ(pass.statsDirty.fetchAndStoreRelaxed(0), 1);
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), 0u);

  // With the row ticked the filter is applied again at the next frame.
  filterSettings fs;
  fs.addCode(0x108);
  stats.setFilterSettings(fs, true);
  pass.checkMarksChanged(0xB);
  EXPECT_EQ(pass.pendingFilterWork.loadRelaxed(), quint32(FFW_FILTER | FFW_NOW));
  EXPECT_EQ(pass.statsDirty.fetchAndStoreRelaxed(0), 1);

  // Hiding the row unticks it.
  QSignalSpy boxes(&stats, &KMO_FolderStatsModel::checkboxChanged);
  pass.filterOptionsChanged(0xB, 0x3);
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(stats.currentFilterSettings(QString(), false).isEmpty());
  EXPECT_EQ(pass.statsDirty.loadRelaxed(), 0);

  // Statistics are outdated by a change of XMP data only.
  pass.statsNeedsUpdate(0x2 | 0x4);
  EXPECT_EQ(pass.statsDirty.loadRelaxed(), 0);
  pass.statsNeedsUpdate(0x8);
  EXPECT_EQ(pass.statsDirty.loadRelaxed(), 1);
}

// Browsing sub-folders (mode 1) or a fixed file list (mode 2) sorts by the
// whole path unless the preference turns that off; a fixed list may keep
// its own order. Plain folder browsing always sorts by name.
TEST(FilesFilterPass, SubFolderAndFixedListBrowsingChooseTheSortKey) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QStringList paths = {dir.filePath("z/a.cr2"), dir.filePath("b/c.cr2"), dir.filePath("b/b.cr2")};
  for (const QString& p : paths) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(p).path()));
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QStringList byName = {"a.cr2", "b.cr2", "c.cr2"};
  const QStringList byPath = {"b.cr2", "c.cr2", "a.cr2"};
  const QStringList asListed = {"a.cr2", "c.cr2", "b.cr2"};
  struct Case {
    int mode;
    int fullPathPref, fixedSortPref;  // -1: not set
    const QStringList* expected;
  };
  const Case cases[] = {
      {0, -1, -1, &byName},  {0, 1, 0, &byName},    {1, -1, -1, &byPath},  {1, 0, -1, &byName},
      {1, 1, 0, &byPath},    {2, -1, -1, &byPath},  {2, -1, 0, &asListed}, {2, 0, 1, &byName},
      {2, 1, -3, &asListed}, {3, -1, -1, &byName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("mode %1 prefs %2 %3").arg(c.mode).arg(c.fullPathPref).arg(c.fixedSortPref).toStdString());
    KMO_ThumbModel model;
    KMO_FolderStatsModel stats{nullptr, QDate(2026, 3, 18)};
    FakeWindow window;
    window.mode = c.mode;
    if (c.fullPathPref >= 0) window.prefs[pref_key::SubFolderFullPathSort] = c.fullPathPref;
    if (c.fixedSortPref != -1) window.prefs[pref_key::FixedFilelistSortMode] = c.fixedSortPref;
    KMO_FilesFilterPass pass{model, stats, window};
    for (const QString& p : paths) model.fullList << thumbRecord(p);
    pass.lastSortOrder = 0;
    pass.pendingFilterWork.storeRelaxed(FFW_SORT);
    pass.doFilesFilter(5);
    QStringList names;
    for (const fileInfoData& f : model.displayedList) names << f.name;
    EXPECT_EQ(names, *c.expected);
  }
}

}  // namespace

TEST(MetadataChangeWork, AFilterOnTheFileStateGroupAloneNeedsNoRefiltering) {
  filterSettings filter;
  filter.addCode(0x101);
  EXPECT_EQ(metadataChangeWork(0x8, 0x1, filter), 0u);
  filter.addCode(0x201);
  EXPECT_EQ(metadataChangeWork(0x8, 0x1, filter), FFW_FILTER);
}
