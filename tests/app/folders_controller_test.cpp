// The folders controller over the real window: its marking commands change
// the marks of the listed files, an entry of the recent-folders submenu that
// names a vanished folder is reported and leaves its list, a new current
// folder of a browse over many folders is remembered as visited, the folder
// panel's signals reach the controller once, and the count a folder rename
// waits for includes a raw decode in progress.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "decode/kmo_corvid_multicache.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace folders_controller_test {

class FoldersControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    ASSERT_NE(window.foldersController(), nullptr);
    window.setStartupState(1);
    window.thumbnailData()->decoder->fetchPaused = 1;
  }
  QString touch(const QString& name) {
    const QString path = root.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  void deliver(const QStringList& paths) {
    deliverNewList(window, root.path(), paths);
  }

  QTemporaryDir root;
  KMO_MainWindow window;
};

TEST_F(FoldersControllerTest, MarkingCommandsChangeTheMarksOfTheListedFiles) {
  deliver({touch("a.dng"), touch("b.dng"), touch("c.dng")});
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->rowCount(), 3);
  KMO_FoldersController* folders = window.foldersController();
  const struct {
    const char* command;
    void (KMO_FoldersController::*slot)();
    int checked;
  } steps[] = {
      {"select all", &KMO_FoldersController::selectAllFiles, 3},
      {"invert", &KMO_FoldersController::invertSelection, 0},
      {"invert again", &KMO_FoldersController::invertSelection, 3},
      {"deselect all", &KMO_FoldersController::deselectAllFiles, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command);
    (folders->*step.slot)();
    EXPECT_EQ(model->checkedCount(), step.checked);
  }
}

TEST_F(FoldersControllerTest, ARecentFolderThatIsGoneIsReportedAndLeavesTheList) {
  const QString gone = root.filePath("gone");
  const QString kept = root.path();
  window.actions().recentFolders() = QStringList{gone, kept};
  window.actions().updateRecentFolderActions();
  ASSERT_FALSE(window.actions().recentFolderActions().isEmpty());
  QAction* entry = window.actions().recentFolderActions().first();
  ASSERT_EQ(entry->data().toString(), gone);
  QString shownText;
  QTimer boxCloser;
  boxCloser.setInterval(20);
  QObject::connect(&boxCloser, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownText = box->text();
      box->accept();
    }
  });
  boxCloser.start();
  entry->trigger();
  EXPECT_TRUE(shownText.contains(QDir::toNativeSeparators(gone))) << shownText.toStdString();
  EXPECT_EQ(window.actions().recentFolders(), QStringList{kept});
}

// The shown folder's changes reach the folders controller through the
// context: while subfolder browsing moves to another folder it goes first in
// the recent folders, when visited subfolders are remembered.
TEST_F(FoldersControllerTest, ANewFolderOfASubfolderBrowseIsRememberedAsVisited) {
  ASSERT_TRUE(window.openingRoad());
  const QString a = QDir(root.path()).absolutePath();
  const QString b = a + QStringLiteral("/b");
  ASSERT_TRUE(QDir().mkpath(b));
  QStringList& recent = window.actions().recentFolders();
  recent = QStringList{QStringLiteral("/old")};
  window.stateForTest().prefs.ints[pref_key::RememberVisitedSubfolders] = 1;
  window.openingRoad()->browsing().browsingMode = BrowseSubfolders;
  for (const QString& folder : {a, a, b}) window.shownFile().setCurrentFolder(folder);
  EXPECT_EQ(recent, QStringList({b, a, QStringLiteral("/old")}));

  // Not in a single folder, nor when visits are not kept.
  window.openingRoad()->browsing().browsingMode = BrowseFolder;
  window.shownFile().setCurrentFolder(a);
  window.openingRoad()->browsing().browsingMode = BrowseSubfolders;
  window.stateForTest().prefs.ints[pref_key::RememberVisitedSubfolders] = 0;
  window.shownFile().setCurrentFolder(b);
  EXPECT_EQ(recent, QStringList({b, a, QStringLiteral("/old")}));
  window.openingRoad()->browsing().browsingMode = BrowseFolder;
}

TEST_F(FoldersControllerTest, TheFolderPanelsSignalsReachTheControllerOnce) {
  KMO_Folders* panel = window.gui().foldersWindow;
  ASSERT_NE(panel, nullptr);
  KMO_FoldersController* folders = window.foldersController();
  EXPECT_TRUE(QObject::disconnect(panel, &KMO_Folders::folderFilterClear, folders,
                                  &KMO_FoldersController::foldersFilteringReset));
  EXPECT_FALSE(QObject::disconnect(panel, &KMO_Folders::folderFilterClear, folders,
                                   &KMO_FoldersController::foldersFilteringReset));
  EXPECT_TRUE(QObject::disconnect(window.foldersData(), &folders_data_t::drivesMounted, folders,
                                  &KMO_FoldersController::drivesMounted));
  EXPECT_TRUE(QObject::disconnect(window.foldersData(), &folders_data_t::unmountError, folders,
                                  &KMO_FoldersController::unmountErrorHandler));
  // The window no longer answers them itself.
  EXPECT_FALSE(QObject::disconnect(window.foldersData(), &folders_data_t::drivesMounted, &window, nullptr));
}

// A raw decode holds its cache slot busy until its result is back on the
// GUI thread; a folder rename must wait for it.
TEST_F(FoldersControllerTest, TheCountAFolderRenameWaitsForIncludesARawDecodeInProgress) {
  KMO_FoldersController* folders = window.foldersController();
  ASSERT_TRUE(window.caches().rawCache());
  KMO_CorvidMultiCache& cache = *window.caches().rawCache();
  const auto decoding = [&cache] {
    int busy = 0;
    cache.cacheContents(&busy);
    return busy;
  };
  EXPECT_EQ(folders->currentProcessingThreads(), 0);
  cache.openFile_ex(touch("a.dng"), QString(), 1, true, 0, 1, 0, 1);
  ASSERT_EQ(decoding(), 1);
  EXPECT_GE(folders->currentProcessingThreads(), 1);
  EXPECT_TRUE(kmo::test::waitFor([&] { return decoding() == 0; }));
  EXPECT_EQ(folders->currentProcessingThreads(), 0);
}

}  // namespace folders_controller_test
