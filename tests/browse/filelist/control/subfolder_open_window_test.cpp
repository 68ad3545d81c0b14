// Opening a folder with its subfolders from the window's command: the
// dialog proposes the shown folder and the depth used last time; the depth
// chosen is kept for the next time and the list then holds the files of
// the folder and of its subfolders down to that depth, browsed as
// subfolders. A cancelled dialog changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "browse/filelist/base/browsing_mode.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "tests/support/wait_events.h"
#include "tests/support/window_bar_files.h"
#include "tests/support/window_lists.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "widgets/kmo_subfolder_selection_dialog.h"
#include "window/shown_file.h"

namespace app_subfolder_open_window_test {

TEST(SubfolderOpenWindow, TheDialogProposesTheShownFolderAndTheLastDepthAndTheListFollowsTheChoice) {
  KMO_MainWindow window;
  ASSERT_TRUE(quietWindow(window));
  const QString workingFolder = QDir::currentPath();
  QTemporaryDir root;
  const QString top = QDir(root.path()).absolutePath() + "/A";
  ASSERT_TRUE(QDir().mkpath(top + "/s1/s2"));
  const QStringList shown = writeBarFiles(top, {"a.dng"});
  ASSERT_EQ(shown.size(), 1);
  ASSERT_EQ(writeBarFiles(top + "/s1", {"b.dng"}).size(), 1);
  ASSERT_EQ(writeBarFiles(top + "/s1/s2", {"c.dng"}).size(), 1);
  deliverNewList(window, top, shown);
  window.shownFile().setCurrentFile(shown.first(), 0);
  KMO_Settings("LastUsed").setValue(QStringLiteral("LastUsedSubfolderDepth"), 2);

  const struct {
    const char* what;
    int chooseDepth;  // 0: cancelled
    QString proposedDepth;
    QStringList listed;  // file names afterwards
    int storedDepth;
  } cases[] = {
      {"cancelled", 0, "2 levels down", {"a.dng"}, 2},
      {"one level", 1, "2 levels down", {"a.dng", "b.dng"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QString proposedFolder, proposedDepth;
    QStringList notices;
    int dialogs = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dialog = qobject_cast<KMO_SubfolderSelectionDialog*>(modal);
      if (!dialog) {
        // The notice that the list now spans many folders.
        // The display's report that the window has no OpenGL here is only
        // closed.
        auto* notice = qobject_cast<QMessageBox*>(modal);
        if (notice && notice->button(QMessageBox::Ok) && notice->windowTitle() != QLatin1String("File display")) {
          notices << notice->windowTitle();
          notice->button(QMessageBox::Ok)->click();
        } else if (auto* other = qobject_cast<QDialog*>(modal)) {
          other->reject();
        }
        return;
      }
      ++dialogs;
      proposedFolder = dialog->chosenFolder();
      proposedDepth = dialog->depthBox->currentText();
      if (c.chooseDepth == 0) {
        dialog->reject();
        return;
      }
      dialog->depthBox->setCurrentIndex(dialog->depthBox->findData(c.chooseDepth));
      dialog->accept();
    });
    driver.start(20);
    QAction* action = window.keyact().action_map.value(QStringLiteral("OpenFolderwSubfolders"));
    ASSERT_TRUE(action);
    action->setEnabled(true);
    action->trigger();
    kmo::test::settle(30);
    EXPECT_TRUE(kmo::test::waitFor([&] { return !window.openingRoad()->lock().isHeld(); }, 30000));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(notices.size(), c.chooseDepth > 0 ? 1 : 0) << qPrintable(notices.join(", "));
    EXPECT_EQ(proposedFolder, top);
    EXPECT_EQ(proposedDepth, c.proposedDepth);
    EXPECT_EQ(KMO_Settings("LastUsed").value(QStringLiteral("LastUsedSubfolderDepth")).toInt(), c.storedDepth);
    KMO_ThumbModel* model = window.context().listModel();
    EXPECT_TRUE(kmo::test::waitFor([&] { return model->rowCount() == c.listed.size(); }, 10000));
    QStringList names;
    for (int r = 0; r < model->rowCount(); ++r)
      names << QFileInfo(model->data(model->index(r, 0), TMR_PATH).toString()).fileName();
    names.sort();
    EXPECT_EQ(names, c.listed);
    EXPECT_EQ(bool(window.openingRoad()->browsing().browsingMode & BrowseSubfolders), c.chooseDepth > 0);
    kmo::test::settle(30);
  }
  window.openingRoad()->browsing().browsingMode = BrowseFolder;
  QDir::setCurrent(workingFolder);
}

}  // namespace app_subfolder_open_window_test
