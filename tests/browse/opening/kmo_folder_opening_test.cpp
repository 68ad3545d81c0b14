// Opening a folder over fake ports, with real folders in a temporary
// place: what reaches the file-name cache, and that the processing lock is
// freed whenever no delivery will come.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_file_list_state.h"
#include "browse/opening/base/kmo_folder_opening.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "tests/support/opening/fake_browse_mode.h"
#include "tests/support/opening/fake_cache_control.h"
#include "tests/support/opening/fake_file_name_cache.h"
#include "tests/support/opening/fake_folder_window.h"
#include "tests/support/opening/fake_lock_kit.h"
#include "tests/support/opening/fake_opening_model.h"
#include "tests/support/opening/fake_opening_window.h"
#include "tests/support/opening/fake_prompt.h"
#include "tests/support/opening/fake_settings.h"
#include "vocab/pref_keys.h"

namespace {

class FolderOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    a = temp.filePath("a");
    b = temp.filePath("a/b");
    ASSERT_TRUE(QDir().mkpath(b));
  }

  QTemporaryDir temp;
  QString a;
  QString b;
  kmo::test::FakeLockKit kit;
  kmo::test::FakeOpeningWindow window;
  kmo::test::FakeFolderWindow tree;
  kmo::test::FakeBrowseMode browse;
  kmo::test::FakeCacheControl caches;
  kmo::test::FakeOpeningModel model;
  kmo::test::FakeFileNameCache cache;
  kmo::test::FakePrompt prompt;
  kmo::test::FakeSettings settings;
  KMO_OpeningState opening;
  KMO_FileListState list;
  KMO_FolderOpening folders{opening, list, kit.lock,
                            KMO_FolderOpening::Ports{window, window, tree, browse, caches, model, cache,
                                                     prompt, settings, kit.clock, kit.log}};
};

TEST_F(FolderOpening, DroppedFolderIsAskedOfTheCacheWithTheLockHeld) {
  folders.openDroppedFolder(a, 0x15);
  EXPECT_EQ(cache.calls, QStringList{QString("filecache_openFolder %1 21").arg(a)});
  EXPECT_TRUE(kit.lock.isHeld());
  EXPECT_EQ(opening.openedFolder, a);
  EXPECT_EQ(opening.openStartTime, kit.clock.us);
  EXPECT_TRUE(opening.somethingOpened);
  EXPECT_TRUE(tree.calls.contains("monitor:" + a));
  EXPECT_TRUE(tree.calls.contains("treeRefresh:" + a));
  EXPECT_EQ(caches.count("pauseThumbnailFetcher"), 1);
  EXPECT_EQ(window.count("currentFolderChanged " + a), 1);
  EXPECT_EQ(model.count("clearFiles"), 1);
}

// The named folder openings hand the file-name cache the option word of
// their kind: the start-up folder, a recent folder (a box for a folder
// without files), a folder another program asks for (the window raised
// too).
TEST_F(FolderOpening, NamedFolderOpeningsAskTheCacheWithTheirOptions) {
  const struct {
    const char* caller;
    void (KMO_FolderOpening::*open)(const QString&);
    int opts;
  } cases[] = {
      {"start-up folder", &KMO_FolderOpening::openStartupFolder, 0x2},
      {"recent folder", &KMO_FolderOpening::openRecentFolder, 0x11},
      {"requested folder", &KMO_FolderOpening::openRequestedFolder, 0x15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caller);
    cache.calls.clear();
    (folders.*c.open)(a);
    EXPECT_EQ(cache.calls, QStringList{QString("filecache_openFolder %1 %2").arg(a).arg(c.opts)});
    EXPECT_EQ(opening.openedFolder, a);
    EXPECT_TRUE(kit.lock.isHeld());
    kit.lock.clearProcessingLocks_ex(false, false, false);
  }
}

// Another folder starts without the shown folder's run of paging
// prefetches, which would otherwise widen its thumbnail prefetch; the
// folder already shown keeps it.
TEST_F(FolderOpening, AnotherFolderStartsWithoutThePrefetchRun) {
  opening.currentFolder = a;
  opening.prefetchStreak = 7;
  folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
  EXPECT_EQ(opening.prefetchStreak, 7);
  folders.openThumbnailFolder(b, KMO_FolderOrigin::FolderPanel);
  EXPECT_EQ(opening.currentFolder, QString());
  EXPECT_EQ(opening.prefetchStreak, 0);
}

TEST_F(FolderOpening, DroppedPathThatIsNoFolderShowsTheErrorAndFreesTheLock) {
  const QString file = temp.filePath("a/IMG_1.CR2");
  QFile raw(file);
  ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
  raw.close();
  for (const QString& path : {file, temp.filePath("missing"), QString()}) {
    SCOPED_TRACE(path.toStdString());
    prompt.boxes.clear();
    folders.openDroppedFolder(path, 0x11);
    ASSERT_EQ(prompt.boxes.size(), 1);
    EXPECT_EQ(prompt.boxes[0].icon, KMO_MessageBox::Warning);
    EXPECT_EQ(prompt.boxes[0].title, "Folder open error");
    EXPECT_EQ(prompt.boxes[0].text, QString("Could not open folder %1: folder not exists or not a folder")
                                        .arg(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(kit.lock.isHeld());
    EXPECT_TRUE(cache.calls.isEmpty());
  }
}

TEST_F(FolderOpening, AskingAgainForTheFolderTheCacheListsFreesTheLock) {
  // The shown list was emptied while the cache still holds /a: the opened
  // folder no longer tells, so the query goes out of the early stop.
  list.listedFolder = a;
  folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
  EXPECT_TRUE(cache.calls.isEmpty());
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_EQ(opening.openedFolder, a);
  EXPECT_TRUE(kit.log.contains("folder already listed"));

  // Another folder is delivered: the lock waits for it.
  folders.openThumbnailFolder(b, KMO_FolderOrigin::FolderPanel);
  EXPECT_EQ(cache.calls, QStringList{"filecache_queryFolder " + b});
  EXPECT_TRUE(kit.lock.isHeld());

  // An undo query is always answered.
  kit.lock.clearProcessingLocks_ex(false, false, true);
  cache.calls.clear();
  opening.openedFolder.clear();
  list.listedFolder = a;
  folders.openThumbnailFolderForPossibleUndo(a, true);
  EXPECT_EQ(cache.calls, QStringList{"filecache_queryFolderForUndo " + a});
  EXPECT_TRUE(kit.lock.isHeld());
}

// The queue of paging presses is emptied before the open waits for the
// decoder; a press made while it waited (another opening still held the
// lock) is kept when the folder turns out to be listed already.
TEST_F(FolderOpening, APressMadeWhileWaitingForTheLockStaysQueued) {
  list.listedFolder = a;
  kit.lock.withPagerQueue([](PagingOpsList& q) { q.append(paging_ops::PrevFile); });
  kit.lock.verbose_mutex_trylock(0, false);
  kit.events.plan[1] = [this] {
    kit.lock.withPagerQueue([](PagingOpsList& q) { q.append(paging_ops::NextFile); });
    kit.lock.clearProcessingLocks_ex(false, false, true);
  };
  folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
  EXPECT_GE(kit.events.passes, 1);
  EXPECT_TRUE(kit.log.contains("folder already listed"));
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_EQ(kit.lock.pagerQueue(), PagingOpsList{paging_ops::NextFile});
}

TEST_F(FolderOpening, MountedVolumeKeepsTheBrowseModesRunning) {
  browse.mode = BrowseHotfolder;
  folders.openThumbnailFolder_nowarn(a, KMO_FolderOrigin::FolderPanel);
  EXPECT_TRUE(browse.calls.isEmpty());
  EXPECT_EQ(cache.calls, QStringList{"filecache_queryFolder " + a});
  kit.lock.clearProcessingLocks_ex(false, false, true);
  folders.openThumbnailFolder(b, KMO_FolderOrigin::FolderPanel);
  EXPECT_EQ(browse.count("turnHotfolderOff 1"), 1);
  EXPECT_EQ(browse.count("turnSlideshowOff 1"), 1);
}

TEST_F(FolderOpening, TreeFolderThatIsAlreadyShownOrGoneChangesNothing) {
  opening.currentFolder = a;
  folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
  opening.currentFolder.clear();
  opening.openedFolder = b;
  folders.openThumbnailFolder(b, KMO_FolderOrigin::FolderPanel);
  folders.openThumbnailFolder(temp.filePath("gone"), KMO_FolderOrigin::FolderPanel);
  EXPECT_TRUE(cache.calls.isEmpty());
  EXPECT_FALSE(kit.lock.isHeld());
  EXPECT_FALSE(tree.calls.contains("clearImage"));
}

// Leaving a subfolder or fixed list for the folder of its current file:
// the folder is asked for, although it is the current file's folder. A hot
// folder shows that folder itself.
TEST_F(FolderOpening, LeavingASpanningListForTheCurrentFilesFolderAsksForTheFolder) {
  for (const browsingMode_t mode : {BrowseFixedList, BrowseSubfolders, BrowseHotfolder}) {
    SCOPED_TRACE(int(mode));
    kit.lock.clearProcessingLocks_ex(false, false, true);
    cache.calls.clear();
    browse.mode = mode;
    opening.currentFolder = a;
    opening.openedFolder = a;
    folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
    const bool asked = mode != BrowseHotfolder;
    EXPECT_EQ(cache.calls, asked ? QStringList{"filecache_queryFolder " + a} : QStringList());
    EXPECT_EQ(kit.lock.isHeld(), asked);
    EXPECT_EQ(opening.currentFolder.isEmpty(), asked);
  }
}

TEST_F(FolderOpening, RefusedLeavingOfABrowseModeSelectsTheCurrentFolderAgain) {
  browse.mode = BrowseFixedList;
  browse.allowLeaving = false;
  opening.openedFolder = b;
  folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
  folders.openDroppedFolder(a, 0x11 | FO_ASK_LEAVE_MODE);
  const QString ask = QString("allowSwitchToNormalModeByFile %1 0 1").arg(a);
  EXPECT_EQ(browse.calls, QStringList({ask, ask}));
  EXPECT_EQ(window.calls, QStringList({"setCurrentFolder " + b, "setCurrentFolder " + b}));
  EXPECT_TRUE(cache.calls.isEmpty());
}

TEST_F(FolderOpening, ModifierKeysLimitTheFolderTree) {
  struct Case {
    Qt::KeyboardModifiers keys;
    QString parent;
    QString limitedTo;  // empty: not limited
  };
  const Case cases[] = {
      {Qt::ControlModifier, a, b},
      {Qt::ControlModifier | Qt::ShiftModifier, a, a},
      {Qt::ControlModifier | Qt::ShiftModifier, "", b},
      {Qt::ControlModifier | Qt::AltModifier, a, b},
      {Qt::ShiftModifier, a, ""},
      {Qt::NoModifier, a, ""},
  };
  tree.treeFolders = QStringList{b};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.keys) << " " << qPrintable(c.parent));
    tree.calls.clear();
    tree.modifiers = c.keys;
    tree.treeParent = c.parent;
    folders.sameFavoriteClicked(b);
    EXPECT_EQ(tree.calls, c.limitedTo.isEmpty() ? QStringList() : QStringList{"restrict:" + c.limitedTo});
  }
}

// Only a request from the folder panel limits the tree, whichever road it
// takes; a folder the tree does not hold, or no tree, leaves it alone.
TEST_F(FolderOpening, OnlyFolderPanelRequestsLimitTheFolderTree) {
  tree.treeFolders = QStringList{a, b};
  tree.modifiers = Qt::ControlModifier;
  using Open = void (KMO_FolderOpening::*)(const QString&, KMO_FolderOrigin);
  const struct {
    const char* road;
    Open open;
  } roads[] = {{"browse", &KMO_FolderOpening::openThumbnailFolder},
               {"mounted", &KMO_FolderOpening::openThumbnailFolder_nowarn},
               {"whole", &KMO_FolderOpening::openThumbnailFolderAndFile},
               {"limit", &KMO_FolderOpening::limitToSomeFolder}};
  for (const auto& r : roads) {
    for (const KMO_FolderOrigin origin : {KMO_FolderOrigin::Elsewhere, KMO_FolderOrigin::FolderPanel}) {
      SCOPED_TRACE(testing::Message() << r.road << " " << int(origin));
      kit.lock.clearProcessingLocks_ex(false, false, true);
      opening.currentFolder.clear();
      opening.openedFolder.clear();
      tree.calls.clear();
      (folders.*r.open)(b, origin);
      EXPECT_EQ(tree.count("restrict:" + b), origin == KMO_FolderOrigin::FolderPanel ? 1 : 0);
    }
  }
  tree.calls.clear();
  folders.limitToSomeFolder(temp.filePath("gone"), KMO_FolderOrigin::FolderPanel);
  tree.tree = false;
  folders.limitToSomeFolder(b, KMO_FolderOrigin::FolderPanel);
  EXPECT_TRUE(tree.calls.isEmpty());
}

TEST_F(FolderOpening, FolderDialogStartsWhereTheOptionsSay) {
  struct Case {
    int option;
    QString fixed;
    QString start;
  };
  const Case cases[] = {{0, "", b}, {1, "", a}, {2, "/fixed", "/fixed"}, {2, "", b}};
  opening.currentFolder = b;
  prompt.chosenFolder = a;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    settings.values[pref_key::OpenFolderOptions] = c.option;
    settings.strings[pref_key::OpenFolderFolder] = c.fixed;
    cache.calls.clear();
    kit.lock.clearProcessingLocks_ex(false, false, true);
    folders.openFolder();
    EXPECT_EQ(prompt.calls.last(), QString("getExistingDirectory Open Folder with raw files|%1").arg(c.start));
    EXPECT_EQ(cache.calls, QStringList{QString("filecache_openFolder %1 41").arg(a)});
  }
}

TEST_F(FolderOpening, DoubleClickedTreeFolderOpensAsAWholeUnlessItIsTheCurrentOne) {
  folders.openThumbnailFolderAndFile(a, KMO_FolderOrigin::FolderPanel);
  EXPECT_EQ(cache.calls, QStringList{QString("filecache_openFolder %1 32").arg(a)});
  EXPECT_EQ(window.count("switchGrid 0 1"), 1);
  cache.calls.clear();
  kit.lock.clearProcessingLocks_ex(false, false, true);
  opening.currentFolder = a;
  folders.openThumbnailFolderAndFile(a, KMO_FolderOrigin::FolderPanel);
  EXPECT_TRUE(cache.calls.isEmpty());
}

// Opening a folder shows the thumbnail grid first (without keeping the
// old selection) unless the options say a folder opens in the viewer; the
// grid is shown whether or not the folder then has to be asked for.
TEST_F(FolderOpening, OpeningAFolderShowsTheGridUnlessTheOptionsSayOtherwise) {
  struct Case {
    int gridFolderBrowse;  // -1: not set
    bool alreadyShown;
    int grids;
  } cases[] = {{-1, false, 1}, {1, false, 1}, {2, true, 1}, {0, false, 0}, {0, true, 0}};
  for (const Case& c : cases) {
    window.calls.clear();
    settings.values.clear();
    if (c.gridFolderBrowse >= 0) settings.values.insert(pref_key::GridFolderBrowse, c.gridFolderBrowse);
    opening.currentFolder = c.alreadyShown ? a : QString();
    opening.openedFolder.clear();
    kit.lock.clearProcessingLocks_ex(false, false, true);
    folders.openThumbnailFolder(a, KMO_FolderOrigin::FolderPanel);
    EXPECT_EQ(window.count("switchGrid 1 0"), c.grids) << c.gridFolderBrowse << " " << c.alreadyShown;
    EXPECT_EQ(window.countOf("switchGrid"), c.grids);
  }
}

}  // namespace
