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
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "folders/folders_data.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "thumbnails/base/kmo_thumb_model.h"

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
  window.foldersData()->blockSignals(false);
  const struct {
    const char* request;
    std::function<void()> ask;
    bool rootAsked;
  } cases[] = {
      {"handed over with its depth", [&] { modes.openFolderWithSubfolders_part2(base, -1, true); }, false},
      {"asked for by the folder panel", [&] { emit window.foldersData()->wantOpenWithSubfolders(base); }, true},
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

}  // namespace
}  // namespace app_browse_modes_window_test
