// Renaming and removing a folder of the folder tree in the window: the
// folder changes on disk, and the recent folders and files, the stored copy
// and move targets, the favourites, the open paths, the listed files and
// the window's watches follow it; a folder that cannot go is reported in a
// box and stays.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/control/fileops_controller.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

namespace folder_ops_window_test {

// Runs folder renames and removals through a real main window over a temporary directory. Each
// test seeds the lists, the watcher and, for the rename, the open paths with folders below `base`,
// gets a tree index from `shownInTree`, issues the command inside `boxesDuring`, and compares
// every seeded place afterwards. The index has to come first because the commands take the folder
// as a tree index. The working directory belongs to the whole process, so it is saved before each
// test and put back after it.
class FolderOpsWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    window.setStartupState(1);
    window.thumbnailData()->decoder->fetchPaused = 1;
    window.foldersController()->foldersOpened();
    folders = window.foldersData();
    ASSERT_TRUE(folders && folders->tree && window.gui().foldersWindow && window.caches().folderWatcher());
    folders->tree->setEditEnabled(true);
    // Expected paths are built by appending to `base` and compared as plain text, so it has to be
    // absolute.
    base = QDir(root.path()).absolutePath();
    savedDir = QDir::currentPath();
  }
  // Runs even when a test body stops at a failed ASSERT, and before the members are destroyed, so
  // the process has left the temporary directory by the time `root` deletes it.
  void TearDown() override { QDir::setCurrent(savedDir); }
  // Creates an empty file, closed when `f` goes out of scope. The parent folder must already
  // exist, since opening a file creates no directories.
  QString touch(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  // The tree may reach the folder only after events have run, hence the wait of up to 10 seconds.
  // On a timeout the failure is recorded and an invalid index is returned. Look the index up again
  // after the tree has changed instead of keeping an old one.
  QModelIndex shownInTree(const QString& folder) {
    window.openingController()->currentFolderChanged(folder);
    EXPECT_TRUE(kmo::test::waitFor([&] { return folders->indexOf(folder).isValid(); }, 10000)) << qPrintable(folder);
    return folders->indexOf(folder);
  }
  // Answers the texts of the boxes shown while `run` runs, each closed.
  QStringList boxesDuring(const std::function<void()>& run) {
    QStringList texts;
    // A modal box holds up `run` in its own event loop, and this timer keeps firing inside that
    // loop, which is what lets the box be closed. Boxes opened one after another are recorded in
    // order; one that appears after `run` has returned is missed.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        // Title and text are joined so that one comparison covers both.
        texts << box->windowTitle() + ": " + box->text();
        box->accept();
      }
    });
    closer.start();
    run();
    return texts;
  }
  // Paths come in row order; without a model the list is empty, so a comparison fails instead of
  // crashing.
  QStringList listedPaths() {
    QStringList paths;
    KMO_ThumbModel* model = window.context().listModel();
    for (int r = 0; model && r < model->rowCount(); ++r) paths << model->data(model->index(r, 0), TMR_PATH).toString();
    return paths;
  }

  // Members are destroyed in reverse order, so the window is gone before its folder is deleted.
  // `folders` is borrowed from the window and not freed here.
  QTemporaryDir root;
  QString base, savedDir;
  KMO_MainWindow window;
  folders_data_t* folders = nullptr;
};

// Most places are seeded with both an affected and an unrelated path, so a rename that misses an
// entry or touches too much shows up. Only the leading folder changes: `old + "/sub"` becomes
// `renamed + "/sub"`, while `other` stays.
TEST_F(FolderOpsWindow, ARenamedFolderIsFollowedByTheListsTheOpenPathsAndTheListedFiles) {
  const QString old = base + "/day", renamed = base + "/night", other = base + "/other";
  ASSERT_TRUE(QDir().mkpath(old + "/sub"));
  ASSERT_TRUE(QDir().mkpath(other));
  const QString a = touch(old + "/a.dng"), b = touch(old + "/b.dng");
  window.stateForTest().prefs.ints[pref_key::CleanupFolderLists] = 1;
  window.actions().recentFolders() = QStringList{old + "/sub", other, old};
  window.actions().recentFiles() = QStringList{a, other + "/c.dng"};
  {
    KMO_Settings settings;
    settings.setValue("recentMoveFolders", QStringList{old, other});
    settings.setValue("recentCopyFolders", QStringList{other + "/x", old + "/sub"});
    settings.sync();
  }
  window.gui().foldersWindow->favoritePanel->setFolderlist({other, old});
  deliverNewList(window, old, {a, b});
  KMO_OpeningState& state = window.openingRoad()->state();
  state.currentFile = a;
  state.currentFolder = old;
  state.openedFolder = old;
  // Emptied first so that the exact list of watched folders can be compared after the rename.
  window.caches().folderWatcher()->clearAll();
  window.caches().folderWatcher()->addPath(old);
  window.caches().folderWatcher()->addPath(other);
  const QModelIndex index = shownInTree(old);
  ASSERT_TRUE(index.isValid());
  QDir::setCurrent(old + "/sub");

  const QStringList boxes = boxesDuring(
      [&] { window.fileOpsController()->wantRenameFolder(index, QStringLiteral("night"), Qt::EditRole, old); });
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_TRUE(QFileInfo::exists(renamed + "/a.dng"));
  // The shown folder, opened again under its new name, may come first.
  const auto sorted = [](QStringList list) {
    list.sort();
    return list;
  };
  // The expected list is already in sorted order: night, night/sub, other.
  EXPECT_EQ(sorted(window.actions().recentFolders()), QStringList({renamed, renamed + "/sub", other}));
  EXPECT_EQ(window.actions().recentFiles(), QStringList({renamed + "/a.dng", other + "/c.dng"}));
  QStringList menu;
  // Reads the menu entries themselves, which shows that they were refreshed along with the list
  // behind them. Hidden entries are skipped.
  for (QAction* entry : window.actions().recentFolderActions())
    if (entry->isVisible()) menu << entry->data().toString();
  EXPECT_EQ(sorted(menu), sorted(window.actions().recentFolders()));
  EXPECT_EQ(KMO_Settings().value("recentMoveFolders").toStringList(), QStringList({renamed, other}));
  EXPECT_EQ(KMO_Settings().value("recentCopyFolders").toStringList(), QStringList({other + "/x", renamed + "/sub"}));
  EXPECT_EQ(window.gui().foldersWindow->favoritePanel->folderList(), QStringList({other, renamed}));
  EXPECT_EQ(state.currentFile, renamed + "/a.dng");
  EXPECT_EQ(state.currentFolder, renamed);
  EXPECT_EQ(state.openedFolder, renamed);
  EXPECT_EQ(listedPaths(), QStringList({renamed + "/a.dng", renamed + "/b.dng"}));
  // The process stood in `old + "/sub"` and ends in the renamed folder itself, not in its
  // subfolder.
  EXPECT_EQ(QDir(QDir::currentPath()).absolutePath(), renamed);
  // Unlike the lists, the watcher does not get the new name: the watch on `old` is dropped and the
  // unrelated one stays.
  EXPECT_EQ(window.caches().folderWatcher()->directories(), QStringList{other});

  // A name that leaves the parent folder is refused before anything moves.
  const QModelIndex again = shownInTree(renamed);
  const QStringList refused = boxesDuring(
      [&] { window.fileOpsController()->wantRenameFolder(again, QStringLiteral("../out"), Qt::EditRole, renamed); });
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused.first().startsWith("Folder rename error: The folder " + renamed + " cannot be renamed"))
      << qPrintable(refused.first());
  EXPECT_TRUE(QFileInfo::exists(renamed));
  EXPECT_FALSE(QFileInfo::exists(base + "/out"));
}

// The refused removal runs first, so the list checks at the end also prove that it left `full`
// among the recent folders.
TEST_F(FolderOpsWindow, AnEmptyFolderIsRemovedAndLeavesTheListsAFullOneIsReportedAndStays) {
  const QString empty = base + "/empty", full = base + "/full", other = base + "/other";
  ASSERT_TRUE(QDir().mkpath(empty));
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QDir().mkpath(full));
  touch(full + "/a.dng");
  window.stateForTest().prefs.ints[pref_key::CleanupFolderLists] = 1;
  window.actions().recentFolders() = QStringList{empty, other, full};
  window.gui().foldersWindow->favoritePanel->setFolderlist({empty, other});
  window.caches().folderWatcher()->clearAll();
  window.caches().folderWatcher()->addPath(empty);

  const QModelIndex fullIndex = shownInTree(full);
  const QStringList kept = boxesDuring([&] { window.fileOpsController()->wantRemoveFolder(fullIndex); });
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.first(), "Folder remove error: The folder " + full + " cannot be removed because it is not empty");
  // The file inside is checked, not just the folder, so a removal that emptied the folder before
  // giving up would be caught.
  EXPECT_TRUE(QFileInfo::exists(full + "/a.dng"));

  const QModelIndex emptyIndex = shownInTree(empty);
  const QStringList removed = boxesDuring([&] { window.fileOpsController()->wantRemoveFolder(emptyIndex); });
  EXPECT_TRUE(removed.isEmpty()) << qPrintable(removed.join('\n'));
  EXPECT_FALSE(QFileInfo::exists(empty));
  EXPECT_EQ(window.actions().recentFolders(), QStringList({other, full}));
  EXPECT_EQ(window.gui().foldersWindow->favoritePanel->folderList(), QStringList{other});
  // `empty` was the only folder watched, so dropping its watch leaves nothing.
  EXPECT_TRUE(window.caches().folderWatcher()->directories().isEmpty());
}

}  // namespace folder_ops_window_test
