// The receiver of the file-name cache's deliveries over fake ports: which
// deliveries touch the model, free the processing lock, open a file or ask
// for metadata.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_file_list_receiver.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "tests/support/opening/fake_file_list_metadata.h"
#include "tests/support/opening/fake_file_list_model.h"
#include "tests/support/opening/fake_file_list_road.h"
#include "tests/support/opening/fake_file_list_window.h"
#include "tests/support/opening/fake_file_name_cache.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_opening_model.h"
#include "tests/support/opening/fake_opening_window.h"
#include "tests/support/opening/fake_settings.h"
#include "tests/support/opening/fake_try_open.h"
#include "vocab/pref_keys.h"

namespace {

using kmo::test::FakeFileListMetadata;
using kmo::test::FakeFileListModel;
using kmo::test::FakeFileListRoad;
using kmo::test::FakeFileListWindow;

DualFileInfoList entries(const QStringList& paths) {
  DualFileInfoList list;
  for (const QString& path : paths) list.append(DualFileInfo(QFileInfo(path)));
  return list;
}

class FileListReceiver : public ::testing::Test {
 protected:
  void deliver(const QStringList& paths, const QString& folder, unsigned flags, const QString& requested = QString()) {
    receiver.getFileList(entries(paths), folder, flags, requested, rename_result_t(), QStringList());
  }
  // The requester's part: it holds the lock while it waits for the delivery.
  void holdLock() { ASSERT_TRUE(kit.lock.waitForProcessing(199, 30, QString(), false, false)); }

  // The journal of the files handed on: "try:<path>" for the hand-over,
  // "fetch:<path>" for a listed file handed on as it is, and the no-files
  // handling.
  QStringList roadCalls() const {
    QStringList calls;
    for (const auto& h : handOver.handOvers) calls << "try:" + h.file;
    for (const auto& f : handOver.fetched) calls << "fetch:" + f.file;
    return calls + noFiles.calls;
  }
  void forgetRoadCalls() {
    handOver.handOvers.clear();
    handOver.fetched.clear();
    noFiles.calls.clear();
    fileCache.calls.clear();
  }

  kmo::test::FakeLockKit kit;
  kmo::test::FakeOpeningModel model;
  FakeFileListModel thumbs;
  FakeFileListMetadata metadata;
  kmo::test::FakeOpeningWindow window;
  FakeFileListWindow panels;
  kmo::test::FakeFileNameCache fileCache;
  kmo::test::FakeTryOpen handOver;
  FakeFileListRoad noFiles;
  kmo::test::FakeSettings settings;
  KMO_OpeningState opening;
  kmo_browsing_t browsing;
  KMO_FileListState list;
  KMO_FileListReceiver receiver{opening, browsing, list, kit.lock,
                                KMO_FileListReceiver::Ports{model, thumbs, metadata, window, panels,
                                                            fileCache, handOver, noFiles, settings, kit.log}};

  void SetUp() override { thumbs.model = &model; }
};

TEST_F(FileListReceiver, OneEntryDeliveryOfAShownFileOpensItWithoutTouchingTheModel) {
  model.show("/p/A.CR2");
  model.show("/p/B.CR2");
  deliver({"/p/B.CR2"}, "/p", 0x1000 | 0x200 | 0x400, "/p/b.cr2");
  EXPECT_EQ(thumbs.setDataListCalls, 0);
  EXPECT_EQ(roadCalls(), QStringList{"try:/p/b.cr2"});
  EXPECT_EQ(handOver.handOvers.last().flags, 0x1600u);
  EXPECT_EQ(panels.caption, "unset");
  EXPECT_TRUE(kit.log.contains("getFileList: Single file thumbnails filelist for fast path"));

  // Filtered out of the shown list: still handed over (which asks about
  // it); the shown list is not merged down to the one entry.
  thumbs.rows = entries({"/p/A.CR2"});
  model.shown = model.all = thumbs.rows;
  model.hide("/p/B.CR2");
  forgetRoadCalls();
  deliver({"/p/B.CR2"}, "/p", 0x1000 | 0x200, "/p/B.CR2");
  EXPECT_EQ(thumbs.setDataListCalls, 0);
  EXPECT_EQ(thumbs.rows, entries({"/p/A.CR2"}));
  EXPECT_EQ(roadCalls(), QStringList{"try:/p/B.CR2"});

  // Not listed by the model at all: the full way.
  model.all = model.shown;
  forgetRoadCalls();
  deliver({"/p/C.CR2"}, "/p", 0x1000 | 0x200, "/p/C.CR2");
  EXPECT_EQ(thumbs.setDataListCalls, 1);
  EXPECT_EQ(roadCalls(), QStringList{"try:/p/C.CR2"});
}

TEST_F(FileListReceiver, DeliveryDuringBatchOperationIsDroppedAndFreesTheWaitingRequester) {
  struct Case {
    int pending;
    unsigned flags;
    bool refreshAsked;
    bool lockFreed;
  };
  const Case cases[] = {
      {0x80, 0x20 | 0x80000, true, true},  {0x80, 0x40, true, true},   {0x180, 0x200, false, true},
      {0x180, 0x260, false, true},         {0x80, 0x1, true, false},   {0x180, 0x0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("pending %1 flags %2").arg(c.pending, 0, 16).arg(c.flags, 0, 16).toStdString());
    forgetRoadCalls();
    kit.lock.clearProcessingLocks_ex(false, false, true);
    holdLock();
    list.pendingWork.storeRelease(c.pending);
    deliver({"/p/A.CR2"}, "/p", c.flags, c.flags & 0x200 ? "/p/A.CR2" : QString());
    EXPECT_EQ(thumbs.setDataListCalls, 0);
    EXPECT_EQ(fileCache.calls.contains(QString("filecache_refreshCurrentDir  %1").arg(c.flags, 0, 16)),
              c.refreshAsked);
    EXPECT_EQ(fileCache.calls.size(), c.refreshAsked ? 1 : 0);
    EXPECT_TRUE(roadCalls().isEmpty());
    EXPECT_EQ(kit.lock.isHeld(), !c.lockFreed);
  }
}

// Once the window is closing a delivery changes nothing and opens nothing;
// a requester waiting for it gets the lock back, as for the undo variant.
TEST_F(FileListReceiver, DeliveriesWhileTheWindowClosesAreDropped) {
  opening.closing = true;
  for (const unsigned flags : {0x20u | 0x80u | 0x80000u, 0x0u}) {
    SCOPED_TRACE(flags);
    kit.lock.clearProcessingLocks_ex(false, false, true);
    holdLock();
    deliver({}, "/p", flags);
    EXPECT_EQ(kit.lock.isHeld(), flags == 0);
  }
  kit.lock.clearProcessingLocks_ex(false, false, true);
  holdLock();
  receiver.getFileListForUndo(entries({"/p/A.CR2"}), "/p");
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_EQ(thumbs.setDataListCalls, 0);
  EXPECT_TRUE(roadCalls().isEmpty());
  EXPECT_EQ(panels.caption, "unset");
  EXPECT_EQ(panels.message, "unset");
  EXPECT_TRUE(panels.calls.isEmpty());
}

TEST_F(FileListReceiver, WhichFileOpensAndWhetherMetadataIsAskedFor) {
  enum Metadata { NoRequest, Whole, Missing, MissingNewList };
  struct Case {
    const char* name;
    QStringList delivered;
    unsigned flags;
    unsigned answer;  // setDataList: 0 unchanged, 0x4 replaced
    unsigned sortOrder;
    QString requested;
    QStringList expectedRoad;
    Metadata metadata;
  };
  const QStringList folder{"/p/A.CR2", "/p/B.CR2"};
  const Case cases[] = {
      {"folder opened", folder, 0x20 | 0x80000, 0x4, 1, "", {"fetch:/p/A.CR2"}, NoRequest},
      {"folder opened again, unchanged", folder, 0x20, 0, 1, "", {"fetch:/p/A.CR2"}, NoRequest},
      {"requested file", folder, 0x200 | 0x80000, 0x4, 1, "/p/B.CR2", {"try:/p/B.CR2"}, NoRequest},
      {"requested file, unchanged", folder, 0x200, 0, 1, "/p/B.CR2", {"try:/p/B.CR2"}, NoRequest},
      {"folder query", folder, 0x40 | 0x80000, 0x4, 1, "", {"noRawFilesFound /p 0"}, NoRequest},
      {"folder query, unchanged", folder, 0x40, 0, 1, "", {"noRawFilesFound /p 0"}, NoRequest},
      {"empty folder opened with report", {}, 0x20 | 0x80 | 0x80000, 0x8, 1, "", {"noRawFilesFound /p 128"}, NoRequest},
      {"start-up folder without files", {}, 0x20 | 0x100 | 0x80000, 0x8, 1, "", {"noRawFilesFound /p 256"}, NoRequest},
      {"folder reload", folder, 0x2, 0x4, 1, "", {"reloadCurrentFile"}, NoRequest},
      {"plain refresh", folder, 0x1, 0x1, 1, "", {}, NoRequest},
      {"hot folder left", folder, 0x8 | 0x80000, 0x4, 1, "", {}, Whole},
      {"sort by capture time", folder, 0x20 | 0x80000, 0x4, 0x20, "", {"fetch:/p/A.CR2"}, MissingNewList},
      {"sort by camera, refresh", folder, 0x1, 0x1, 0x200, "", {}, Missing},
      {"unchanged, sort needs metadata", folder, 0x1, 0, 0x80, "", {}, Missing},
      {"unchanged, sort needs none", folder, 0x1, 0, 1, "", {}, NoRequest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    thumbs.rows = c.answer ? DualFileInfoList() : entries(c.delivered);
    thumbs.answer = c.answer;
    thumbs.missingSort = entries({"/p/B.CR2"});
    forgetRoadCalls();
    metadata.requests.clear();
    metadata.queueClears = 0;
    list.sortOrder = c.sortOrder;
    deliver(c.delivered, "/p", c.flags, c.requested);

    EXPECT_EQ(roadCalls(), c.expectedRoad);
    switch (c.metadata) {
      case NoRequest:
        EXPECT_TRUE(metadata.requests.isEmpty());
        EXPECT_EQ(metadata.queueClears, c.answer ? 1 : 0);
        break;
      case Whole:
        ASSERT_EQ(metadata.requests.size(), 1);
        EXPECT_EQ(metadata.requests[0].list, entries(c.delivered));
        EXPECT_EQ(metadata.requests[0].queueFlags, 0x1801u);
        break;
      case Missing:
      case MissingNewList:
        ASSERT_EQ(metadata.requests.size(), 1);
        EXPECT_EQ(metadata.requests[0].list, entries({"/p/B.CR2"}));
        EXPECT_EQ(metadata.requests[0].mask, 0x1001Eu);
        EXPECT_EQ(metadata.requests[0].queueFlags, c.metadata == MissingNewList ? 0x1801u : 0x1u);
        EXPECT_TRUE(list.pendingWork.loadAcquire() & LW_RESORT);
        break;
    }
    list.pendingWork.storeRelease(0);
  }
}

TEST_F(FileListReceiver, LazyReadingOffOrAFilterNeedingMetadataAsksForTheMissingEntries) {
  const QStringList folder{"/p/A.CR2", "/p/B.CR2"};
  thumbs.missingFilter = entries({"/p/A.CR2"});
  settings.values[pref_key::LazyMetadataRead] = 0;
  deliver(folder, "/p", 0x1, QString());
  ASSERT_EQ(metadata.requests.size(), 1);
  EXPECT_EQ(metadata.requests[0].list, entries({"/p/A.CR2"}));
  EXPECT_TRUE(list.pendingWork.loadAcquire() & LW_REFILTER);
}

TEST_F(FileListReceiver, UndoOfAMoveIntoAnEmptyFolderOpensTheLastUndoneFile) {
  list.pendingUndo.type = 5;
  list.pendingUndo.files = QStringList{"/p/X.CR2", "/p/Y.CR2"};
  deliver({"/p/X.CR2", "/p/Y.CR2"}, "/p", 0x4000 | 0x80000);
  EXPECT_EQ(roadCalls(), QStringList{"try:/p/Y.CR2"});
  EXPECT_TRUE(panels.calls.contains("undoSelection:/p/X.CR2,/p/Y.CR2"));
  EXPECT_FALSE(panels.calls.filter("noFile").size());
  EXPECT_EQ(list.pendingUndo.type, 0);
  EXPECT_TRUE(kit.log.contains("getFileList: undoMove for empty folder"));
}

TEST_F(FileListReceiver, UndoDeliveryShowsTheListFreesTheLockThenUndoes) {
  holdLock();
  list.pendingUndo.type = 6;
  list.pendingUndo.files = QStringList{"/p/X.CR2"};
  receiver.getFileListForUndo(entries({"/p/X.CR2"}), "/p");
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_EQ(thumbs.rows, entries({"/p/X.CR2"}));
  // Restored by the undo itself; the delivery cleared the record first.
  EXPECT_TRUE(panels.calls.contains("undoLastOp"));
  EXPECT_TRUE(roadCalls().isEmpty());
}

// The folder watcher may have listed the files an undone move brought back
// before the undo's own delivery arrives: that delivery is unchanged, yet
// the restored files still get their thumbnails asked for and the undone
// record's check marks and current file, once.
TEST_F(FileListReceiver, UnchangedUndoDeliveryStillRestoresTheSelectionOnceAndAsksForThumbnails) {
  thumbs.answer = 0;
  list.pendingUndo.type = 6;
  list.pendingUndo.files = QStringList{"/p/X.CR2"};
  // A plain refresh leaves the record for the undo's delivery.
  deliver({"/p/X.CR2", "/p/B.CR2"}, "/p", 0x1);
  EXPECT_FALSE(panels.calls.contains("undoSelection:/p/X.CR2"));
  EXPECT_EQ(list.pendingUndo.type, 6);

  deliver({"/p/X.CR2", "/p/B.CR2"}, "/p", 0x4000);
  EXPECT_EQ(panels.calls.filter("undoSelection").size(), 1);
  EXPECT_TRUE(panels.calls.contains("undoSelection:/p/X.CR2"));
  EXPECT_TRUE(thumbs.calls.contains("filmstripTimer:50"));
  EXPECT_EQ(list.pendingUndo.type, 0);

  // A second delivery finds nothing left to restore.
  deliver({"/p/X.CR2", "/p/B.CR2"}, "/p", 0x4000);
  EXPECT_EQ(panels.calls.filter("undoSelection").size(), 1);
}

TEST_F(FileListReceiver, CaptionAndEmptyFolderMessageFollowTheBrowsingMode) {
  struct Case {
    unsigned flags;
    QStringList delivered;
    int emptyFolders;
    QString caption;
    QString message;
  };
  const Case cases[] = {
      {0x80000, {"/p/A.CR2"}, 1, "/p", ""},
      {0x80000, {}, 1, "/p", "No files to display in current folder<br><b>/p</b>"},
      {0x80000, {}, 0, "/p", ""},
      {0x90020, {}, 1, "Subfolder browse: /p", ""},
      {0xA0020, {}, 1, "Filelist: /p", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    settings.values[pref_key::EmptyFolders] = c.emptyFolders;
    metadata.cleanedFolders.clear();
    deliver(c.delivered, "/p", c.flags);
    EXPECT_EQ(panels.caption, c.caption);
    EXPECT_EQ(panels.message, c.message);
    // A list spanning folders has no single folder to clean up.
    EXPECT_EQ(metadata.cleanedFolders.isEmpty(), (c.flags & 0x30000) != 0);
  }
}

TEST_F(FileListReceiver, NewFolderSavesTheFilterAndShowsTheListWithoutItsCategories) {
  list.currentFilter.addCode(0x201);
  list.currentFilter.pattern = "IMG";
  deliver({"/p/A.CR2"}, "/p", 0x40 | 0x80000);
  EXPECT_TRUE(thumbs.lastFilter.criteria.isEmpty());
  EXPECT_EQ(thumbs.lastFilter.pattern, "IMG");
  EXPECT_EQ(list.savedFilter.pattern, "IMG");
  EXPECT_FALSE(list.savedFilter.criteria.isEmpty());
  EXPECT_TRUE(list.currentFilter.criteria.isEmpty());
  EXPECT_TRUE(panels.calls.contains("offerFilter:Enable file filtering"));
  EXPECT_TRUE(panels.calls.contains("clearFiltering"));
  EXPECT_EQ(metadata.folders, QSet<QString>{"/p"});
}

// The filter is reset only for another folder or list, and only while the
// preference asks for it; otherwise it stays as set and nothing is offered.
TEST_F(FileListReceiver, TheFilterStaysUnlessANewListIsDeliveredUnderTheResetPreference) {
  struct Case {
    const char* what;
    int reset;
    unsigned flags;
    bool cleared;
  };
  const Case cases[] = {
      {"new list, reset on", 1, 0x40 | 0x80000, true},
      {"new list, reset off", 0, 0x40 | 0x80000, false},
      {"same list again, reset on", 1, 0x40, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.currentFilter = filterSettings();
    list.savedFilter = filterSettings();
    list.currentFilter.addCode(0x201);
    list.currentFilter.pattern = "IMG";
    panels.calls.clear();
    settings.values[pref_key::ResetFilteringOnChange] = c.reset;
    deliver({"/p/A.CR2"}, "/p", c.flags);
    EXPECT_EQ(thumbs.lastFilter.criteria.isEmpty(), c.cleared);
    EXPECT_EQ(list.currentFilter.criteria.isEmpty(), c.cleared);
    EXPECT_EQ(list.savedFilter.criteria.isEmpty(), !c.cleared);
    EXPECT_EQ(list.currentFilter.pattern, "IMG");
    EXPECT_EQ(panels.calls.contains("offerFilter:Enable file filtering"), c.cleared);
    EXPECT_EQ(panels.calls.contains("clearFiltering"), c.cleared);
  }
}

TEST_F(FileListReceiver, FullReplacementWithoutCurrentFileScrollsToTheFirstRow) {
  deliver({"/p/A.CR2", "/p/B.CR2"}, "/p", 0x1 | 0x80000);
  EXPECT_TRUE(thumbs.calls.contains("scroll:0"));
  EXPECT_TRUE(kit.log.contains("getFileList at full update: Scrolling to A.CR2"));
  EXPECT_TRUE(panels.calls.contains("remember:/p"));
  EXPECT_TRUE(panels.calls.contains("noFile:2:1"));
  EXPECT_EQ(opening.openedFolder, "/p");
  EXPECT_EQ(list.statisticsFlag, 1);
}

// A folder browsed to in the tree shows no file: the views get the file
// last shown there, else the first, as their selected file; a folder
// opened any other way, or with a file shown, keeps the plain scroll.
TEST_F(FileListReceiver, FolderBrowsedToSelectsTheFileLastShownThereOrTheFirst) {
  struct Case {
    unsigned flags;
    QString current;
    QString lastShown;
    QString selected;  // empty: nothing selected, the place forgotten
  };
  const Case cases[] = {
      {0x40 | 0x80000, "", "/p/B.CR2", "/p/B.CR2"},
      {0x40 | 0x80000, "", "", "/p/A.CR2"},
      {0x40 | 0x80000, "", "/p/GONE.CR2", "/p/A.CR2"},
      {0x40 | 0x80000, "/p/B.CR2", "/p/B.CR2", ""},
      {0x1 | 0x80000, "", "/p/B.CR2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 %2 %3").arg(c.flags, 0, 16).arg(c.current, c.lastShown).toStdString());
    opening.currentFile = c.current;
    opening.openedFolder.clear();
    panels.lastShown = {{"/p", c.lastShown}};
    panels.calls.clear();
    thumbs.calls.clear();
    deliver({"/p/A.CR2", "/p/B.CR2"}, "/p", c.flags);
    const QStringList selects = panels.calls.filter("selectFile:");
    EXPECT_EQ(selects, c.selected.isEmpty() ? QStringList() : QStringList{"selectFile:" + c.selected});
    EXPECT_EQ(panels.calls.contains("forgetPosition"), c.selected.isEmpty());
    const int row = c.selected == "/p/B.CR2" || c.current == "/p/B.CR2" ? 1 : 0;
    EXPECT_TRUE(thumbs.calls.contains(QString("scroll:%1").arg(row)));
  }
}

TEST_F(FileListReceiver, RefreshThatOnlyAddsFilesKeepsTheCurrentFile) {
  struct Case {
    int showCurrent;  // "FilmstripShowCurrentOnFolderUpdate"
    QString current;
    bool restored;
    bool activationCleared;
  };
  const Case cases[] = {
      {1, "/p/A.CR2", true, false},
      {0, "/p/A.CR2", false, false},  // still listed: the position is forgotten
      {0, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.showCurrent);
    settings.values[pref_key::FilmstripShowCurrentOnFolderUpdate] = c.showCurrent;
    opening.currentFile = c.current;
    thumbs.answer = 0x1;  // rows added, the list not replaced
    thumbs.calls.clear();
    panels.calls.clear();
    deliver({"/p/A.CR2", "/p/B.CR2"}, "/p", 0x1);
    EXPECT_EQ(panels.calls.contains("restorePosition"), c.restored);
    EXPECT_EQ(panels.calls.contains("forgetPosition"), !c.restored);
    EXPECT_EQ(thumbs.calls.contains("clearActivation"), c.activationCleared);
    EXPECT_TRUE(kit.log.contains("getFileList: No full update, keeping current file"));
  }
}

TEST_F(FileListReceiver, RenameDeliverySetsTheGivenSelectionOrRewritesTheCheckedFiles) {
  thumbs.checked = QStringList{"/p/A.CR2"};
  receiver.getFileList(entries({"/p/C.CR2"}), "/p", 0x400000 | 0x800000, QString(), rename_result_t(),
                       QStringList{"/p/C.CR2"});
  EXPECT_TRUE(thumbs.calls.contains("select:/p/C.CR2"));
  // The selection is set while the list's selection signals are held.
  const int blocked = thumbs.calls.indexOf("blockSelection");
  const int selected = thumbs.calls.indexOf("select:/p/C.CR2");
  EXPECT_GE(blocked, 0);
  EXPECT_LT(blocked, selected);
  EXPECT_GT(thumbs.calls.indexOf("unlockSelection"), selected);
  EXPECT_TRUE(thumbs.lastFullReset);
  receiver.getFileList(entries({"/p/C.CR2"}), "/p", 0x400000, QString(), rename_result_t(), QStringList());
  EXPECT_TRUE(panels.calls.contains("rewriteSelection:/p/A.CR2"));
}

// Reading the shown list again as a whole (a reload, the thumbnails
// database cleared, the panel's refresh, a fixed or subfolder list read
// again) puts back the check marks of the files still listed; a new list
// and a merge, whose model keeps its marks itself, do not.
TEST_F(FileListReceiver, ReReadOfTheShownListKeepsTheCheckMarks) {
  const struct {
    const char* what;
    browsingMode_t shown;
    unsigned flags;
    bool kept;
  } cases[] = {
      {"folder reloaded", BrowseFolder, 0x2002, true},
      {"panel refresh re-reading metadata", BrowseFolder, 0x2008, true},
      {"fixed list read again", BrowseFixedList, 0xA0020, true},
      {"subfolder list read again", BrowseSubfolders, 0x90020, true},
      {"another folder", BrowseFolder, 0x80040, false},
      {"a fixed list opened from a folder", BrowseFolder, 0xA0020, false},
      {"periodic refresh merged", BrowseFolder, 0x4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    browsing.browsingMode = c.shown;
    thumbs.checked = QStringList{"/p/A.CR2", "/p/C.CR2"};
    thumbs.calls.clear();
    deliver({"/p/A.CR2", "/p/B.CR2", "/p/C.CR2"}, "/p", c.flags);
    EXPECT_EQ(thumbs.calls.contains("select:/p/A.CR2,/p/C.CR2"), c.kept) << qPrintable(thumbs.calls.join(' '));
  }
}

// Under their old names the renamed files are missing from the new list:
// the caches must follow the rename before the clean-up of missing files,
// or the renamed files' metadata and thumbnails are dropped and read again.
TEST_F(FileListReceiver, RenameDeliveryPassesTheRenameOnBeforeCleaningUpMissingFiles) {
  QStringList order;
  metadata.journal = &order;
  panels.journal = &order;
  receiver.getFileList(entries({"/p/NEW.CR2"}), "/p", 0x400000, "/p/NEW.CR2", rename_result_t(),
                       QStringList());
  const int renamed = order.indexOf("rewriteForRename");
  const int cleaned = order.indexOf("cleanup:/p");
  ASSERT_GE(renamed, 0);
  ASSERT_GE(cleaned, 0);
  EXPECT_LT(renamed, cleaned);
  EXPECT_EQ(order.count("rewriteForRename"), 1);
}

TEST_F(FileListReceiver, FolderDeliveriesTellWhichFolderTheCacheLists) {
  deliver({"/p/A.CR2"}, "/p", 0x40 | 0x80000);
  EXPECT_EQ(list.listedFolder, "/p");
  deliver({"/p/A.CR2"}, "Filelist.txt", 0xA0020);
  EXPECT_TRUE(list.listedFolder.isEmpty());
  deliver({"/q/A.CR2"}, "/q", 0x20 | 0x80000);
  receiver.getFileList({}, QString(), 0, QString(), rename_result_t(), QStringList());
  EXPECT_TRUE(list.listedFolder.isEmpty());
}

// Files another program changed: those still on disk, the pair of a
// changed JPEG once, are read again, hidden ones too; the shown file is
// read again only when it is one of them; a removed file asks nothing.
TEST_F(FileListReceiver, FilesChangedOnDiskAreReadAgainAndTheShownOneReopened) {
  QTemporaryDir dir;
  const QString raw = dir.filePath("A.CR2"), jpeg = dir.filePath("A.JPG"), hidden = dir.filePath("B.CR2"),
                other = dir.filePath("C.CR2");
  for (const QString& path : {raw, jpeg, hidden, other}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  model.show(raw, jpeg);
  model.hide(hidden);
  model.show(other);
  opening.currentFile = other;

  receiver.filesChangedOnDisk({jpeg, raw, hidden, dir.filePath("gone.CR2")});
  ASSERT_EQ(metadata.rereads.size(), 1);
  QStringList reread;
  for (const DualFileInfo& e : metadata.rereads[0]) reread << e.mainFile.filePath();
  EXPECT_EQ(reread, (QStringList{raw, hidden}));
  EXPECT_FALSE(noFiles.calls.contains("reloadCurrentFile"));

  receiver.filesChangedOnDisk({other});
  EXPECT_TRUE(noFiles.calls.contains("reloadCurrentFile"));
  opening.closing = true;
  receiver.filesChangedOnDisk({raw});
  EXPECT_EQ(metadata.rereads.size(), 2);
}

// A renamed folder delivered unchanged starts the filmstrip again on the
// folder shown (the current one, else the one opened), keeping its place.
TEST_F(FileListReceiver, RenamedFolderDeliveredUnchangedShowsTheFolderAgain) {
  const struct {
    const char* what;
    const char* current;
    const char* opened;
    const char* shown;  // "" when no folder is set
  } cases[] = {
      {"the current folder", "/q", "/r", "/q"},
      {"the opened folder", "", "/r", "/r"},
      {"no folder", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    thumbs.answer = 0;
    thumbs.calls.clear();
    panels.calls.clear();
    window.calls.clear();
    opening.currentFolder = QString::fromLatin1(c.current);
    opening.openedFolder = QString::fromLatin1(c.opened);
    deliver({"/q/A.CR2"}, "/q", 0x10);
    EXPECT_TRUE(thumbs.calls.contains("filmstripTimer:50")) << qPrintable(thumbs.calls.join(' '));
    EXPECT_EQ(window.calls.filter("setCurrentFolder"),
              *c.shown ? QStringList{QStringLiteral("setCurrentFolder ") + c.shown} : QStringList());
    EXPECT_TRUE(panels.calls.contains("restorePosition"));
  }
  // Without the flag neither happens.
  thumbs.calls.clear();
  panels.calls.clear();
  window.calls.clear();
  deliver({"/q/A.CR2"}, "/q", 0x1);
  EXPECT_FALSE(thumbs.calls.contains("filmstripTimer:50"));
  EXPECT_FALSE(panels.calls.contains("restorePosition"));
  EXPECT_TRUE(window.calls.filter("setCurrentFolder").isEmpty());
}

// A filter that lets no listed file through says so: that it is too strict,
// in one window, or that it waits for the metadata it needs.
TEST_F(FileListReceiver, AFilterThatHidesEveryFileSaysWhy) {
  for (bool waiting : {false, true}) {
    SCOPED_TRACE(waiting);
    list.currentFilter = filterSettings();
    list.currentFilter.addCode(0x201);
    thumbs.hideAll = true;
    thumbs.missingFilter = waiting ? entries({"/p/A.CR2"}) : DualFileInfoList();
    panels.calls.clear();
    deliver({"/p/A.CR2", "/p/B.CR2"}, "/p", 0x4);
    EXPECT_EQ(panels.message, waiting ? QStringLiteral("Files filtering: waiting for metadata read")
                                      : QStringLiteral("All files are filtered out. Consider less strict filtering "
                                                       "rules."));
    EXPECT_EQ(panels.calls.contains("singleWindow"), !waiting);
  }
  // With files passing, the message goes.
  thumbs.hideAll = false;
  deliver({"/p/A.CR2", "/p/B.CR2"}, "/p", 0x4);
  EXPECT_TRUE(panels.message.isEmpty());
}

// A rename delivery naming the file to open, merged into the list, does not
// restore the filmstrip's place, and puts back an undone move's selection.
TEST_F(FileListReceiver, MergedRenameDeliveryWithAFileForgetsThePlaceAndRestoresTheUndoSelection) {
  for (int undoType : {0, 5}) {
    SCOPED_TRACE(undoType);
    thumbs.answer = 0x1;
    list.pendingUndo.type = undoType;
    list.pendingUndo.files = QStringList{"/p/X.CR2"};
    panels.calls.clear();
    receiver.getFileList(entries({"/p/NEW.CR2", "/p/X.CR2"}), "/p", 0x400000, "/p/NEW.CR2", rename_result_t(),
                         QStringList());
    EXPECT_TRUE(panels.calls.contains("forgetPosition")) << qPrintable(panels.calls.join(' '));
    EXPECT_EQ(panels.calls.contains("undoSelection:/p/X.CR2"), undoType == 5);
    EXPECT_TRUE(kit.log.contains("getFileList: do not restore file position, requested filename passed: /p/NEW.CR2"));
  }
}

}  // namespace

// The window's processing folder follows the opened folder and is told only
// when the folder really changes (not for another spelling of its case); the
// folder shown is announced on every changed list, and the tree unfolds to it
// only when the user asked for that.
TEST_F(FileListReceiver, AChangedListTellsTheWindowItsFolderOnlyWhenTheFolderChanged) {
  deliver({"/p/A.CR2"}, "/p", 0x1 | 0x80000);
  deliver({"/p/A.CR2", "/p/B.CR2"}, "/P", 0x1 | 0x80000);
  EXPECT_EQ(panels.countOf("expand:"), 0);
  settings.values["ExpandCurrentFolder"] = 1;
  deliver({"/q/C.CR2"}, "/q", 0x1 | 0x80000);
  EXPECT_EQ(window.calls.filter("ProcessCurrentDir"), (QStringList{"setProcessCurrentDir /p", "setProcessCurrentDir /q"}));
  EXPECT_EQ(window.calls.filter("currentFolderChanged"),
            (QStringList{"currentFolderChanged /p", "currentFolderChanged /p", "currentFolderChanged /q"}));
  EXPECT_EQ(opening.openedFolder, "/q");
  EXPECT_EQ(panels.calls.filter("expand:"), QStringList{"expand:/q"});
}
