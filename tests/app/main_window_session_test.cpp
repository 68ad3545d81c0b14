// The shown main window through a short culling session over a listed folder
// (a file shown, the grid, files checked, a name filter, panels switched
// off and on, full screen and back, no file again), once for each way the single-file keys can act,
// against golden/layouts/main-window-session-<features>[-actions].txt: after
// each step what a user can see changed since the step before (every
// action's text, key, enabled and checked state; the title, the shown file,
// the list's rows, the checked count, the grid's header, the panels shown,
// the return steps and the bottom bar). Checks of their own beside it hold
// the steps' main effects. KMO_UPDATE_LAYOUT_GOLDEN=1 writes the files again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/app/shown_main_window.h"
#include "mainwindow/layout_controller.h"
#include "tests/support/layout_snapshot.h"
#include "tests/widgets/action_table_lines.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "metadata/kmo_metadata_decoder.h"
#include "vocab/dual_file_info.h"
#include "services/layout_ports.h"
#include "window/shown_file.h"

namespace app_main_window_session_test {

namespace {

void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// The lines of `now` not in `before`, marked "+", and those gone, marked "-".
QString changedLines(const QStringList& before, const QStringList& now) {
  QString out;
  QStringList left = before;
  QStringList added;
  for (const QString& line : now) {
    const int at = left.indexOf(line);
    if (at >= 0)
      left.removeAt(at);
    else
      added << line;
  }
  for (const QString& line : left) out += QStringLiteral("- ") + line + QLatin1Char('\n');
  for (const QString& line : added) out += QStringLiteral("+ ") + line + QLatin1Char('\n');
  return out;
}

class MainWindowSession : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_FALSE(window.constructionFailed());
    kmo::test::showStartedWindow(window, boxCloser);
  }

  QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }
  QAction* action(const char* id) const { return window.keyact().action_map.value(QLatin1String(id)); }
  KMO_ThumbModel& model() const { return *window.thumbnailData()->model; }

  void listFiles(const QStringList& names) {
    thumbnail_data_t* thumbs = window.thumbnailData();
    thumbs->decoder->fetchPaused = 1;
    DualFileInfoList files;
    for (const QString& name : names) {
      QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
      files << DualFileInfo(QFileInfo(folder.filePath(name)));
    }
    QList<DualFileInfo> sortMissing, filterMissing;
    thumbs->model->setDataList(files, true, thumbs->decoder, 1, sortMissing, filterSettings(), filterMissing,
                               dateRangeFilter(), false, false);
    window.openingRoad()->state().currentFolder = folder.path();
  }

  int checkedCount() const {
    int count = 0;
    for (int row = 0; row < model().rowCount(); ++row)
      if (model().fileSelectedNoLock(model().index(row, 0).data(TMR_PATH).toString())) ++count;
    return count;
  }

  // Everything but the action table, one line each; the folder's path
  // written as "<folder>".
  QStringList sight() const {
    QStringList lines;
    lines << QStringLiteral("title \"%1\"").arg(window.windowTitle());
    lines << QStringLiteral("shown file \"%1\"").arg(window.shownFile().currentFilePath());
    lines << QStringLiteral("context file \"%1\"").arg(window.context().currentFile());
    QStringList rows;
    for (const fileInfoData& f : model().displayedList) rows << f.name;
    lines << QStringLiteral("rows %1").arg(rows.join(QLatin1Char(',')));
    lines << QStringLiteral("checked %1").arg(checkedCount());
    lines << QStringLiteral("grid %1").arg(window.thumbnailsController()->gridShown() ? "shown" : "hidden");
    lines << QStringLiteral("full screen %1").arg(window.isFullScreen() ? "yes" : "no");
    QStringList steps;
    for (int step : window.returnSteps().returnSteps()) steps << QString::number(step);
    lines << QStringLiteral("return steps %1").arg(steps.join(QLatin1Char(',')));
    if (QLabel* header = window.gui().gridHeaderLabel2) lines << QStringLiteral("grid header \"%1\"").arg(header->text());
    QList<QDockWidget*> docks = window.findChildren<QDockWidget*>();
    std::sort(docks.begin(), docks.end(),
              [](const QDockWidget* a, const QDockWidget* b) { return a->objectName() < b->objectName(); });
    for (const QDockWidget* dock : docks)
      lines << QStringLiteral("panel %1 %2%3")
                   .arg(dock->objectName(), dock->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                        dock->isFloating() ? QStringLiteral(" floating") : QString());
    lines << kmo::test::layoutSnapshot(window.statusBar()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString snapshotFolder = QStringLiteral("<temp>/") + QFileInfo(folder.path()).fileName();
    for (QString& line : lines) {
      line.replace(folder.path(), QStringLiteral("<folder>"));
      line.replace(snapshotFolder, QStringLiteral("<folder>"));
    }
    return lines;
  }

  void record(const char* step) {
    settle();
    actions.record(window.keyact(), step);
    const QStringList now = sight();
    journal += QStringLiteral("== %1\n").arg(QLatin1String(step)) + changedLines(seen, now);
    seen = now;
  }

  QTemporaryDir folder;
  QTimer boxCloser;
  KMO_MainWindow window;
  kmo::test::ActionTableSteps actions;
  QStringList seen;
  QString journal;
};

TEST_P(MainWindowSession, ACullingSessionShowsWhatEachStepChanged) {
  window.setFeatureSet(quint32(GetParam()));
  record("started");
  listFiles({QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0002.CR2"), QStringLiteral("IMG_0003.CR2"),
             QStringLiteral("beach.NEF")});
  record("four files listed");
  EXPECT_EQ(model().rowCount(), 4);

  window.shownFile().setCurrentFile(path("IMG_0002.CR2"), 0);
  record("second file shown");
  EXPECT_EQ(window.context().currentFile(), path("IMG_0002.CR2"));
  EXPECT_TRUE(action("DeleteFiles")->isEnabled());

  window.thumbnailsController()->switchGrid(true, false);
  record("grid shown");
  ASSERT_TRUE(window.thumbnailsController()->gridShown());

  model().setSelectionByPaths({path("IMG_0001.CR2"), path("IMG_0003.CR2"), path("beach.NEF")}, true, false);
  record("three files checked");
  EXPECT_EQ(checkedCount(), 3);
  EXPECT_TRUE(action("DeSelectAll")->isEnabled());

  window.thumbnailsController()->filterByNameSet(QStringLiteral("IMG"), false);
  window.thumbnailsController()->doFilesFilter(5);
  record("names with IMG only");
  EXPECT_EQ(model().rowCount(), 3);

  window.thumbnailsController()->filterByNameCleared();
  window.thumbnailsController()->doFilesFilter(10);
  record("name filter cleared");
  EXPECT_EQ(model().rowCount(), 4);

  model().setSelectionByPaths({}, true, false);
  record("checks cleared");
  EXPECT_FALSE(action("DeSelectAll")->isEnabled());

  for (const char* panel : {"Window_Histogram", "Window_EXIF", "Window_SortFilter"}) {
    QDockWidget* dock = window.findChild<QDockWidget*>(QLatin1String(panel));
    ASSERT_NE(dock, nullptr) << panel;
    const bool shown = dock->isVisible();
    action(panel)->trigger();
    record(qPrintable(QStringLiteral("%1 switched").arg(QLatin1String(panel))));
    EXPECT_NE(dock->isVisible(), shown) << panel;
    action(panel)->trigger();
    record(qPrintable(QStringLiteral("%1 switched back").arg(QLatin1String(panel))));
    EXPECT_EQ(dock->isVisible(), shown) << panel;
  }
  action("HideAll")->trigger();
  record("all panels hidden");
  EXPECT_FALSE(window.findChild<QDockWidget*>(QStringLiteral("Window_Folders"))->isVisible());
  action("HideAll")->trigger();
  record("panels back");
  EXPECT_TRUE(window.findChild<QDockWidget*>(QStringLiteral("Window_Folders"))->isVisible());

  window.layoutController()->fullScreen();
  record("full screen");
  EXPECT_TRUE(window.isFullScreen());

  window.thumbnailsController()->switchGrid(false, true);
  record("single image in full screen");
  EXPECT_FALSE(window.thumbnailsController()->gridShown());

  window.layoutController()->returnFromSomething();
  record("returned once");
  window.layoutController()->returnFromSomething();
  record("returned twice");
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_TRUE(window.returnSteps().returnSteps().isEmpty());

  window.shownFile().noFile(0, false);
  record("no file");
  EXPECT_FALSE(action("DeleteFiles")->isEnabled());

  const QString name = QStringLiteral("main-window-session-%1").arg(GetParam(), 2, 16, QLatin1Char('0'));
  kmo::test::expectTextMatchesGolden(actions.text, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name + "-actions");
  kmo::test::expectTextMatchesGolden(journal, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name);
}

// The default features (the single-file keys act on the checked files), and
// the single-file keys on the shown file with the batch commands apart.
INSTANTIATE_TEST_SUITE_P(Features, MainWindowSession, testing::Values(0x1E, 0x1B));

}  // namespace

}  // namespace app_main_window_session_test
