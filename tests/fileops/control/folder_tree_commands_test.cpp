// A folder renamed or removed in the folder tree, as the window takes it:
// the shown file, its folder and the listed folder follow a rename, the
// list's rows too; the recent lists, the stored copy and move targets and
// the favourites are rewritten or cleaned only when the preference asks;
// and the boxes of a failed rename say why. Through the folder tree the
// folder changes on disk and leaves the window's watches; a name that
// leaves the parent, or a folder that is not empty, is refused in a box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <QUrl>
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_folder_ops.h"
#include "fileops/kmo_launcher.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/recording_launcher.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"
#include "window/window_actions.h"
#include "window/window_caches.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_folder_ops_window_test {

namespace {

// Fixture for the reactions that follow a folder change: the tests call folderRenamed,
// folderRemoved and folderRenameError directly and read the result from the window, the settings
// and the recorded boxes. On disk there is only A, with sub and a.dng in it; B and X are at first
// mere names, since a reaction is handed paths and not a folder to change.
class FolderOpsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    // The rename test checks that the process's working folder moved, so it ends up inside the
    // temporary folder. The starting one is kept for TearDown, or later tests would run in a
    // directory that has been deleted.
    workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir(root.path()).mkpath("A/sub"));
    folderA = QDir(root.path()).filePath("A");
    folderB = QDir(root.path()).filePath("B");
    other = QDir(root.path()).filePath("X");
    const QStringList written = writeBarFiles(folderA, {"a.dng"});
    ASSERT_EQ(written.size(), 1);
    file = written.first();
    // The list, the shown file and the opened folder are all set to A, so a single rename has each
    // of them to carry along.
    deliverNewList(window, folderA, {file});
    window.shownFile().setCurrentFile(file, 0);
    state().openedFolder = folderA;
    ASSERT_NE(window.gui().foldersWindow, nullptr);

    // The lists mix paths at or below A with paths at or below X. A change to one folder must
    // leave the other's entries as they are and in their order, which the full list comparisons
    // check.
    window.root().actions.recentFolders() = QStringList{folderA + "/sub", other, folderA};
    window.root().actions.recentFiles() = QStringList{file, other + "/x.dng"};
    KMO_Settings().setValue(QStringLiteral("recentCopyFolders"), QStringList{folderA + "/sub", other});
    KMO_Settings().setValue(QStringLiteral("recentMoveFolders"), QStringList{other});
    favorites()->setFolderlist({other, folderA});

    // Boxes are named and closed; the display's report that the window
    // has no OpenGL here is only closed.
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
      // A modal box runs its own event loop, in which this timer keeps firing; without it a test
      // that raises a box would wait for a click forever. With no modal box open the cast gives
      // null and the tick does nothing. Texts are kept as icon, title and text, such as "warning
      // Folder rename error: The folder ...", which the failed-rename test matches from the start.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (box->windowTitle() != QLatin1String("File display"))
          boxes << QStringLiteral("%1 %2: %3")
                       .arg(box->icon() == QMessageBox::Critical ? "critical" : "warning", box->windowTitle(),
                            box->text());
        box->close();
      }
    });
    watchdog.start(20);
  }
  void TearDown() override {
    // The settings outlive the window, so the two stored lists are removed here, or the next test
    // would start with folders of this one.
    KMO_Settings().remove(QStringLiteral("recentCopyFolders"));
    KMO_Settings().remove(QStringLiteral("recentMoveFolders"));
    QDir::setCurrent(workingFolder);
  }

  KMO_OpeningState& state() { return window.openingRoad()->state(); }
  KMO_FavoritePanel* favorites() { return window.gui().foldersWindow->favoritePanel; }
  // Reads the settings anew at each call, so a check sees what the window last stored. A key that
  // is not there gives an empty list.
  QStringList stored(const char* key) { return KMO_Settings().value(QLatin1String(key)).toStringList(); }

  // Members are destroyed from the last to the first: the timer stops before the window goes, and
  // the window goes while its temporary folder still exists.
  QTemporaryDir root;
  QString workingFolder, folderA, folderB, other, file;
  KMO_MainWindow window;
  QTimer watchdog;
  QStringList boxes;
};

// A rename asked of a tree without its file model renames nothing.
TEST(FolderOpsWithoutModel, ARenameWithoutTheTreesFileModelIsRefused) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  // The case needs a tree that exists but has no file model yet. When either condition fails the
  // test is skipped, since a refusal would then not be due to the missing model.
  KMO_FileSystemTree* tree = window.root().foldersData ? window.root().foldersData->tree : nullptr;
  if (!tree || tree->fileSystemModel()) GTEST_SKIP() << "the tree made its file model already";
  EXPECT_FALSE(window.fileOpsController()->folderTree().folderOps().retryRename(
      QModelIndex(), QStringLiteral("x"), Qt::EditRole));
}

TEST_F(FolderOpsWindow, ARenamedFolderMovesTheShownFileTheListAndTheListsThatAskForIt) {
  // The first pass renames A to B with the preference off, the second renames B back to A with it
  // on. The folder therefore ends under its first name, which the checks after the loop rely on.
  for (int cleanup : {0, 1}) {
    SCOPED_TRACE(cleanup);
    window.stateForTest().prefs.ints[pref_key::CleanupFolderLists] = cleanup;
    const QString from = cleanup ? folderB : folderA, to = cleanup ? folderA : folderB;
    // The disk is changed first, because folderRenamed reports a rename already done. The working
    // folder can only move to a folder that exists, and canonicalPath below would give an empty
    // string for a missing one.
    ASSERT_TRUE(QDir().rename(from, to));
    // The paging streak of the old paths does not carry over to the new ones.
    state().prefetchStreak = 4;
    window.fileOpsController()->folderTree().folderRenamed(from, to);

    EXPECT_EQ(state().prefetchStreak, 0);
    EXPECT_EQ(state().currentFile, to + "/a.dng");
    EXPECT_EQ(state().currentFolder, to);
    EXPECT_EQ(state().openedFolder, to);
    // The temporary folder may be reached through a symbolic link, while the system can report the
    // working folder with links resolved. The canonical form makes both sides comparable.
    EXPECT_EQ(QDir::currentPath(), QDir(to).canonicalPath());
    // Found under the new path and no longer under the old one: the row itself was renamed, not a
    // second one added.
    EXPECT_TRUE(window.thumbnailData()->model->indexOfPath(to + "/a.dng").isValid());
    EXPECT_FALSE(window.thumbnailData()->model->indexOfPath(from + "/a.dng").isValid());

    // Off, the lists keep the old names; on, they follow the folder.
    const QString listed = cleanup ? to : from;
    EXPECT_EQ(window.root().actions.recentFolders(), QStringList({listed + "/sub", other, listed}));
    EXPECT_EQ(window.root().actions.recentFiles(), QStringList({listed + "/a.dng", other + "/x.dng"}));
    EXPECT_EQ(stored("recentCopyFolders"), QStringList({listed + "/sub", other}));
    EXPECT_EQ(stored("recentMoveFolders"), QStringList({other}));
    EXPECT_EQ(favorites()->folderList(), QStringList({other, listed}));
    // Each action carries its target folder as data. CopyToSameFolder takes the first stored copy
    // folder, A/sub, and CopyToSameFolder2 the second, X; the move row takes X from the move list.
    // Only the first pair spells out its type, which fixes the element type for the braces after
    // it.
    if (cleanup) {
      // The menus' copy and move target rows show the rewritten lists.
      for (const auto& [id, target] : {std::pair<const char*, QString>{"CopyToSameFolder", listed + "/sub"},
                                       {"CopyToSameFolder2", other},
                                       {"MoveToSameFolder", other},
                                       {"BatchCopyToSameFolder", listed + "/sub"}}) {
        QAction* action = window.keyact().action_map.value(QString::fromLatin1(id));
        ASSERT_TRUE(action) << id;
        EXPECT_EQ(action->data().toString(), target) << id;
      }
    }
  }
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));

  // A folder that holds neither the shown file nor the list moves nothing.
  window.fileOpsController()->folderTree().folderRenamed(other, other + "2");
  // The preference is still on from the second pass, so X becomes X2 in the recent folders while
  // the shown file in A stays where it was.
  EXPECT_EQ(state().currentFile, folderA + "/a.dng");
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({folderA + "/sub", other + "2", folderA}));
}

TEST_F(FolderOpsWindow, ARemovedFolderLeavesTheListsOnlyWhenAsked) {
  window.stateForTest().prefs.ints[pref_key::CleanupFolderLists] = 0;
  // Only the report is made here; A/sub itself stays on disk. The same report is repeated below
  // with the preference on, so the preference alone makes the difference.
  window.fileOpsController()->folderTree().folderRemoved(folderA + "/sub");
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({folderA + "/sub", other, folderA}));
  EXPECT_EQ(stored("recentCopyFolders"), QStringList({folderA + "/sub", other}));

  window.stateForTest().prefs.ints[pref_key::CleanupFolderLists] = 1;
  window.fileOpsController()->folderTree().folderRemoved(folderA + "/sub");
  // Removing A/sub takes out that entry but not its parent A, nor the file a.dng that lies
  // directly in A.
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({other, folderA}));
  EXPECT_EQ(stored("recentCopyFolders"), QStringList({other}));
  EXPECT_EQ(window.root().actions.recentFiles(), QStringList({file, other + "/x.dng"}));
  EXPECT_EQ(favorites()->folderList(), QStringList({other, folderA}));
  window.fileOpsController()->folderTree().folderRemoved(other);
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({folderA}));
  EXPECT_EQ(stored("recentMoveFolders"), QStringList());
  EXPECT_EQ(favorites()->folderList(), QStringList({folderA}));
  // X/x.dng went with X: an entry is dropped when it lies below the removed folder, not only when
  // it names it.
  EXPECT_EQ(window.root().actions.recentFiles(), QStringList({file}));
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
}

TEST_F(FolderOpsWindow, AFailedRenameSaysWhetherTheProgramOrTheFolderStoodInTheWay) {
  // The flag selects the message: true gives the critical box about the program's own processing,
  // false the warning about permissions. Both texts are already recorded when the calls return, as
  // each call waits for its box to close.
  window.fileOpsController()->folderTree().folderRenameError(folderA, true);
  window.fileOpsController()->folderTree().folderRenameError(folderA, false);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(
      boxes[0].startsWith("critical Folder rename error: The folder " + folderA +
                          " cannot be renamed because Kelmora is unable to stop internal RAW processing"))
      << qPrintable(boxes[0]);
  EXPECT_TRUE(boxes[1].startsWith("warning Folder rename error: The folder " + folderA +
                                  " cannot be renamed because you do not have sufficient permissions"))
      << qPrintable(boxes[1]);
}

}  // namespace

namespace tree_ops {

// Fixture for commands given in the folder tree, which do change the disk. It needs the folders
// panel opened, a tree and a folder watcher, and the tests pass the tree's own indexes to the
// commands.
class FolderTreeOpsWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    window.root().startupState = 1;
    window.thumbnailData()->decoder->fetchPaused = 1;
    // The folders panel is opened before its data is read, and the check below tests the pointer
    // first so that the tree is not reached through null.
    window.foldersController()->foldersOpened();
    folders = window.root().foldersData;
    ASSERT_TRUE(folders && folders->tree && window.gui().foldersWindow &&
                window.root().caches.folderWatcher());
    folders->tree->setEditEnabled(true);
    base = QDir(root.path()).absolutePath();
    savedDir = QDir::currentPath();
  }
  void TearDown() override { QDir::setCurrent(savedDir); }
  // Makes an empty file, closed when f goes out of scope, and answers its path so that calls can
  // be nested. An empty file is enough to make a folder count as not empty.
  QString touch(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return path;
  }
  QModelIndex shownInTree(const QString& folder) {
    // The tree may list a folder only after events have run, so this waits until the index is
    // valid and then looks it up afresh. If it never is, the failure is recorded and an invalid
    // index returned, which callers can assert on.
    window.openingController()->windowSide().currentFolderChanged(folder);
    EXPECT_TRUE(kmo::test::waitFor([&] { return folders->indexOf(folder).isValid(); }, 10000))
        << qPrintable(folder);
    return folders->indexOf(folder);
  }
  // Answers the texts of the boxes shown while `run` runs, each closed.
  QStringList boxesDuring(const std::function<void()>& run) {
    QStringList texts;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        texts << box->windowTitle() + ": " + box->text();
        // The text is read before accept ends the box and lets `run` go on. No title is left out
        // here, so an empty answer means that no message box was seen.
        box->accept();
      }
    });
    closer.start();
    run();
    return texts;
  }
  QStringList listedPaths() {
    // Paths come in row order, so comparisons check the order as well; without a model the answer
    // is empty.
    QStringList paths;
    KMO_ThumbModel* model = window.context().listModel();
    for (int r = 0; model && r < model->rowCount(); ++r)
      paths << model->data(model->index(r, 0), TMR_PATH).toString();
    return paths;
  }

  QTemporaryDir root;
  QString base, savedDir;
  KMO_MainWindow window;
  folders_data_t* folders = nullptr;
};

TEST_F(FolderTreeOpsWindow, ARenameInTheTreeMovesTheFolderTheOpenPathsAndTheListAndDropsItsWatch) {
  const QString old = base + "/day", renamed = base + "/night", other = base + "/other";
  ASSERT_TRUE(QDir().mkpath(old + "/sub"));
  ASSERT_TRUE(QDir().mkpath(other));
  const QString a = touch(old + "/a.dng"), b = touch(old + "/b.dng");
  deliverNewList(window, old, {a, b});
  KMO_OpeningState& state = window.openingRoad()->state();
  state.currentFile = a;
  state.currentFolder = old;
  state.openedFolder = old;
  // Emptied first, so that the final comparison can name the exact watches left: day is dropped,
  // night is not added, and other stays.
  window.root().caches.folderWatcher()->clearAll();
  window.root().caches.folderWatcher()->addPath(old);
  window.root().caches.folderWatcher()->addPath(other);
  const QModelIndex index = shownInTree(old);
  ASSERT_TRUE(index.isValid());
  // The process stands in day/sub, below the folder to be renamed. Afterwards it is expected in
  // night itself, not in night/sub.
  QDir::setCurrent(old + "/sub");

  const QStringList boxes = boxesDuring([&] {
    window.fileOpsController()->folderTree().wantRenameFolder(index, QStringLiteral("night"), Qt::EditRole,
                                                              old);
  });
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_TRUE(QFileInfo::exists(renamed + "/a.dng"));
  EXPECT_EQ(state.currentFile, renamed + "/a.dng");
  EXPECT_EQ(state.currentFolder, renamed);
  EXPECT_EQ(state.openedFolder, renamed);
  EXPECT_EQ(listedPaths(), QStringList({renamed + "/a.dng", renamed + "/b.dng"}));
  EXPECT_EQ(QDir(QDir::currentPath()).absolutePath(), renamed);
  EXPECT_EQ(window.root().caches.folderWatcher()->directories(), QStringList{other});

  // A name that leaves the parent folder is refused before anything moves.
  const QModelIndex again = shownInTree(renamed);
  const QStringList refused = boxesDuring([&] {
    window.fileOpsController()->folderTree().wantRenameFolder(again, QStringLiteral("../out"), Qt::EditRole,
                                                              renamed);
  });
  ASSERT_EQ(refused.size(), 1);
  EXPECT_TRUE(refused.first().startsWith("Folder rename error: The folder " + renamed + " cannot be renamed"))
      << qPrintable(refused.first());
  EXPECT_TRUE(QFileInfo::exists(renamed));
  EXPECT_FALSE(QFileInfo::exists(base + "/out"));
}

TEST_F(FolderTreeOpsWindow, AnEmptyFolderIsRemovedFromTheTreeAFullOneIsReportedAndStays) {
  const QString empty = base + "/empty", full = base + "/full", other = base + "/other";
  ASSERT_TRUE(QDir().mkpath(empty));
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QDir().mkpath(full));
  touch(full + "/a.dng");
  window.stateForTest().prefs.ints[pref_key::CleanupFolderLists] = 1;
  // The full folder is listed too. Its refused removal must not clean it from the list, so {other,
  // full} is what remains at the end.
  window.root().actions.recentFolders() = QStringList{empty, other, full};
  window.gui().foldersWindow->favoritePanel->setFolderlist({empty, other});
  window.root().caches.folderWatcher()->clearAll();
  window.root().caches.folderWatcher()->addPath(empty);

  const QModelIndex fullIndex = shownInTree(full);
  const QStringList kept =
      boxesDuring([&] { window.fileOpsController()->folderTree().wantRemoveFolder(fullIndex); });
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.first(),
            "Folder remove error: The folder " + full + " cannot be removed because it is not empty");
  EXPECT_TRUE(QFileInfo::exists(full + "/a.dng"));

  const QModelIndex emptyIndex = shownInTree(empty);
  const QStringList removed =
      boxesDuring([&] { window.fileOpsController()->folderTree().wantRemoveFolder(emptyIndex); });
  EXPECT_TRUE(removed.isEmpty()) << qPrintable(removed.join('\n'));
  EXPECT_FALSE(QFileInfo::exists(empty));
  EXPECT_EQ(window.root().actions.recentFolders(), QStringList({other, full}));
  EXPECT_EQ(window.gui().foldersWindow->favoritePanel->folderList(), QStringList{other});
  EXPECT_TRUE(window.root().caches.folderWatcher()->directories().isEmpty());
}

// "Reveal" on a folder of the tree shows that folder in the file manager;
// a folder gone from the disk since shows nothing.
TEST_F(FolderTreeOpsWindow, ARevealedFolderOpensInTheFileManagerAndAGoneOneDoesNot) {
  const QString shown = base + "/shown", gone = base + "/gone";
  ASSERT_TRUE(QDir().mkpath(shown));
  ASSERT_TRUE(QDir().mkpath(gone));
  // Both indexes are taken while both folders exist; the second folder is deleted only later, so
  // its index points to something gone from the disk.
  const QModelIndex shownIndex = shownInTree(shown);
  const QModelIndex goneIndex = shownInTree(gone);
  ASSERT_TRUE(shownIndex.isValid() && goneIndex.isValid());
  kmo::test::RecordingLauncher recorder;
  // The recorder notes launches instead of starting a file manager. The launcher it replaces is
  // kept for the last line to put back, since the recorder is a local of this test.
  KMO_Launcher* previous = KMO_Launcher::setInstance(&recorder);
  emit folders->view->wantRevealFolder(shownIndex);
  // A reveal may be recorded as a started program or as a file manager call, with the folder as a
  // plain path or a file URL. Both records are joined and both spellings accepted.
  const QList<QStringList> calls = recorder.starts + recorder.fileManagerCalls;
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls.first().contains(shown) ||
              calls.first().contains(QUrl::fromLocalFile(shown).toString(QUrl::FullyEncoded)))
      << qPrintable(calls.first().join('|'));
  ASSERT_TRUE(QDir(gone).removeRecursively());
  emit folders->view->wantRevealFolder(goneIndex);
  emit folders->view->wantRevealFolder(QModelIndex());
  // The count is still the one from the first reveal: neither the deleted folder nor an invalid
  // index added a call.
  EXPECT_EQ(recorder.starts.size() + recorder.fileManagerCalls.size(), 1);
  KMO_Launcher::setInstance(previous);
}

// "Refresh subfolders" reads the shown folder's subfolders again: one made
// on disk after the tree listed the folder shows only after the command,
// and the shown folder stays the tree's current row.
TEST_F(FolderTreeOpsWindow, RefreshingSubfoldersListsAFolderMadeSinceTheTreeReadTheShownOne) {
  const QString shown = base + "/shown";
  ASSERT_TRUE(QDir().mkpath(shown + "/old"));
  window.openingRoad()->state().currentFolder = shown;
  const QModelIndex index = shownInTree(shown);
  ASSERT_TRUE(index.isValid());
  const auto subfolders = [&] {
    QStringList names;
    // The parent index is looked up at each call, since a refresh may replace the tree's rows.
    const QModelIndex at = folders->tree->fileIndex(shown);
    for (int r = 0; r < folders->tree->rowCount(at); ++r)
      names << folders->tree->index(r, 0, at).data().toString();
    return names;
  };
  ASSERT_EQ(subfolders(), QStringList{"old"});
  ASSERT_TRUE(QDir().mkpath(shown + "/new"));
  EXPECT_EQ(subfolders(), QStringList{"old"}) << "the listing is read once";
  QAction* refresh = window.keyact().action_map.value(QStringLiteral("RefreshSubfolderTree"));
  ASSERT_NE(refresh, nullptr);
  // Triggering a disabled action does nothing, so it is enabled first. The new listing is checked
  // right after the trigger, with no wait, and comes in the tree's order, "new" before "old".
  refresh->setEnabled(true);
  refresh->trigger();
  EXPECT_EQ(subfolders(), QStringList({"new", "old"}));
}

}  // namespace tree_ops
}  // namespace app_folder_ops_window_test
