// The browse modes on a constructed window: a folder opened with its
// subfolders, asked for by the folder panel (through the root dialog) or
// handed over with its depth, lists the files of its subfolders in
// subfolder mode; a fixed list handed over lists its files in list mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QAction>
#include <QPushButton>
#include <QSignalSpy>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/filelist/control/window_browse_lists.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "prefs/base/kmo_interface_style.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/base/kmo_filewatcher.h"
#include "folders/control/folders_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_filesystemtree.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "window/window_caches.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_browse_modes_window_test {
namespace {

class BrowseModesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quietWindow(window));
    workingFolder = QDir::currentPath();
    ASSERT_TRUE(root.isValid());
    base = QDir(root.path()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(base + "/x") && QDir().mkpath(base + "/y"));
    ASSERT_EQ(writeBarFiles(base + "/x", {"a.dng"}).size(), 1);
    ASSERT_EQ(writeBarFiles(base + "/y", {"b.dng"}).size(), 1);
    // Every dialog the modes open (the root of the subfolders, the notice
    // of the mode) is accepted and named.
    QObject::connect(&watchdog, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialogs << dialog->windowTitle();
      auto* box = qobject_cast<QMessageBox*>(dialog);
      if (box && box->button(QMessageBox::Ok))
        box->button(QMessageBox::Ok)->click();
      else
        dialog->accept();
    });
    watchdog.start(20);
  }
  void TearDown() override { QDir::setCurrent(workingFolder); }

  QSet<QString> listed() {
    QSet<QString> names;
    KMO_ThumbModel* model = window.context().listModel();
    for (int r = 0; model && r < model->rowCount(); ++r)
      names << QFileInfo(model->data(model->index(r, 0), TMR_PATH).toString()).fileName();
    return names;
  }
  browsingMode_t mode() { return window.openingRoad()->browsing().browsingMode; }

  KMO_MainWindow window;
  QTemporaryDir root;
  QString base, workingFolder;
  QTimer watchdog;
  QStringList dialogs;
};

TEST_F(BrowseModesWindow, AFolderWithItsSubfoldersListsTheirFilesInSubfolderMode) {
  KMO_BrowseModesController& modes = *window.browseModesController();
  // The deferred start-up lets the folder panel's requests through.
  window.root().foldersData->blockSignals(false);
  const struct {
    const char* request;
    std::function<void()> ask;
    bool rootAsked;
  } cases[] = {
      {"handed over with its depth", [&] { modes.openFolderWithSubfolders_part2(base, -1, true); }, false},
      {"asked for by the folder panel", [&] { emit window.root().foldersData->wantOpenWithSubfolders(base); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    window.openingRoad()->browsing().browsingMode = BrowseFolder;
    dialogs.clear();
    c.ask();
    EXPECT_TRUE(kmo::test::waitFor([&] { return mode() == BrowseSubfolders; }, 30000)) << int(mode());
    EXPECT_TRUE(kmo::test::waitFor([&] { return listed() == QSet<QString>({"a.dng", "b.dng"}); }, 30000))
        << qPrintable(QStringList(listed().values()).join(", "));
    EXPECT_EQ(dialogs.contains(QStringLiteral("Select folder to browse in subfolder mode")), c.rootAsked)
        << qPrintable(dialogs.join(" | "));
    kmo::test::settle(50);
  }
}

TEST_F(BrowseModesWindow, AFixedListHandedOverListsItsFilesInListMode) {
  const QString a = base + "/x/a.dng";
  window.browseModesController()->openStaticFilelist_ex(base + "/list.txt", {QFileInfo(a)}, {base + "/x"},
                                                         BrowseFixedList, 0, true);
  EXPECT_TRUE(kmo::test::waitFor([&] { return mode() == BrowseFixedList; }, 30000)) << int(mode());
  EXPECT_TRUE(kmo::test::waitFor([&] { return listed() == QSet<QString>({"a.dng"}); }, 30000))
      << qPrintable(QStringList(listed().values()).join(", "));
}

// The window's browse lists answer from the window: the last-used values
// stored and read back, the dialog style only where the preferences ask for
// it, the current and opened folders, the thumbnail requests cleared, the
// opened mark set, a folder to remember passed on, and the commands' states.
TEST_F(BrowseModesWindow, TheListPartsAnswerFromTheWindow) {
  watchdog.stop();
  KMO_BrowseModesController& controller = *window.browseModesController();
  KMO_WindowBrowseLists lists(controller);
  lists.storeLastUsed(QStringLiteral("ListPartsProbe"), 41);
  EXPECT_EQ(lists.lastUsedValue(QStringLiteral("ListPartsProbe"), 0).toInt(), 41);
  EXPECT_EQ(lists.lastUsedValue(QStringLiteral("ListPartsProbeUnset"), 7).toInt(), 7);
  lists.storeLastUsed(QStringLiteral("ListPartsProbe"), QVariant());

  kmo_window_state_t state = window.stateForTest();
  state.style.dialogStyle = QStringLiteral("QDialog { margin: 3px; }");
  for (const int font : {0, 1}) {
    state.prefs.ints[pref_key::DialogsFont] = font;
    EXPECT_EQ(lists.dialogStyleSheet(), font > 0 ? state.style.dialogStyle : QString()) << font;
  }

  KMO_OpeningRoad& road = *window.openingRoad();
  road.state().openedFolder = base + "/y";
  road.state().currentFolder = base + "/x";
  EXPECT_EQ(lists.openedFolder(), base + "/y");
  EXPECT_EQ(lists.currentFolder(), base + "/x");

  window.thumbnailData()->queueFile(base + "/x/a.dng", true);
  lists.clearThumbnailRequests();
  EXPECT_TRUE(window.thumbnailData()->thumbq.isEmpty());
  window.thumbnailData()->startThumbQueue();

  road.state().somethingOpened = false;
  lists.setSomethingOpened();
  EXPECT_TRUE(road.state().somethingOpened);
  EXPECT_EQ(&lists.browsing(), &road.browsing());

  QSignalSpy remembered(&controller, &KMO_BrowseModesController::wantRememberFolder);
  lists.rememberFolder(base + "/x");
  ASSERT_EQ(remembered.count(), 1);
  EXPECT_EQ(remembered[0][0].toString(), base + "/x");

  QAction* selectAll = window.keyact().action_map.value(QStringLiteral("SelectAll"));
  ASSERT_NE(selectAll, nullptr);
  for (const bool on : {true, false}) {
    lists.setActionEnabled(QStringLiteral("SelectAll"), on);
    EXPECT_EQ(selectAll->isEnabled(), on);
    EXPECT_EQ(lists.actionEnabled(QStringLiteral("SelectAll")), on);
  }
  EXPECT_FALSE(lists.actionEnabled(QStringLiteral("NoSuchCommand")));
}

// The window's browse lists hand a fixed list over to the file-name cache
// with its source, mode and sort; they drop the folder tree's watches and
// start the caches again.
TEST_F(BrowseModesWindow, TheListPartsHandAListOverDropTheTreeWatchesAndStartTheCaches) {
  watchdog.stop();
  KMO_WindowBrowseLists lists(*window.browseModesController());
  QSignalSpy handed(&window, &KMO_Window::filecache_openFixedList);
  const QFileInfoList files = {QFileInfo(base + "/x/a.dng"), QFileInfo(base + "/y/b.dng")};
  lists.openFixedList(files, base + "/list.txt", BrowseFixedList, 5);
  ASSERT_EQ(handed.count(), 1);
  EXPECT_EQ(handed[0][0].value<QFileInfoList>(), files);
  EXPECT_EQ(handed[0][1].toString(), base + "/list.txt");
  EXPECT_EQ(handed[0][2].toUInt(), unsigned(BrowseFixedList));
  EXPECT_EQ(handed[0][3].toUInt(), 5u);

  window.foldersController()->foldersOpened();
  ASSERT_TRUE(window.root().foldersData->tree && window.root().foldersData->tree->folderMonitor);
  KMO_FileWatcher& watches = *window.root().foldersData->tree->folderMonitor;
  watches.addPath(base + "/x");
  ASSERT_FALSE(watches.directories().isEmpty());
  lists.clearFolderTreeWatcher();
  EXPECT_TRUE(watches.directories().isEmpty());

  KMO_OpeningState& state = window.openingRoad()->state();
  window.root().caches.stopAllCaches();
  ASSERT_FALSE(state.cachesRunning);
  lists.startAllCaches();
  EXPECT_TRUE(state.cachesRunning);
}

}  // namespace
}  // namespace app_browse_modes_window_test
