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
#include <QStackedWidget>
#include <QDir>
#include <QDialog>
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QRegularExpression>
#include <QThread>
#include <QSet>
#include <QUrl>
#include <QOpenGLWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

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
#include "panels/kmo_gi_xmp_window.h"
#include "views/kmo_view_grid.h"
#include "panels/kmo_dnd_label.h"
#include "widgets/kmo_url_opener.h"
#include "window/shown_file.h"
#include "mainwindow/command_bindings.h"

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
    if (const KMO_GI_XMPWindow* xmp = window.gui().xmpWindow)
      lines << QStringLiteral("xmp panel rating %1 label %2 title \"%3\" description \"%4\"")
                   .arg(xmp->getRating())
                   .arg(xmp->getLabel())
                   .arg(xmp->titleText, xmp->descriptionText);
    if (const QStackedWidget* central = window.gui().centralStack)
      lines << QStringLiteral("central page %1").arg(central->currentIndex());
    if (const QStackedWidget* gridStack = window.gui().gridStack)
      lines << QStringLiteral("grid page %1").arg(gridStack->currentIndex());
    if (const QLabel* message = window.gui().gridMessageLabel)
      lines << QStringLiteral("grid message \"%1\"").arg(message->text());
    if (const KMO_ViewGrid* views = window.gui().viewGrid) {
      QStringList shown;
      for (int w = -1; w <= 2; ++w)
        shown << (views->glWidget(w) && views->glWidget(w)->isVisible() ? QStringLiteral("shown")
                                                                         : QStringLiteral("hidden"));
      lines << QStringLiteral("views %1 locked %2").arg(shown.join(QLatin1Char(','))).arg(views->lockedMask());
    }
    lines << QStringLiteral("window state %1").arg(int(window.windowState()));
    QStringList files;
    for (const QFileInfo& f : QDir(folder.path()).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                                QDir::Name))
      files << QStringLiteral("%1:%2").arg(f.fileName()).arg(f.isDir() ? -1 : f.size());
    lines << QStringLiteral("folder %1").arg(files.join(QLatin1Char(',')));
    lines << kmo::test::layoutSnapshot(window.statusBar()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString snapshotFolder = QStringLiteral("<temp>/") + QFileInfo(folder.path()).fileName();
    for (QString& line : lines) {
      line.replace(folder.path(), QStringLiteral("<folder>"));
      line.replace(snapshotFolder, QStringLiteral("<folder>"));
      // A load's time varies from run to run.
      line.replace(QRegularExpression(QStringLiteral("\"[0-9]+\\.[0-9]+s\"")), QStringLiteral("\"<time>\""));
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

  window.shownFile().setCurrentFile(path("beach.NEF"), 4);
  record("last file shown");
  EXPECT_EQ(window.context().currentFile(), path("beach.NEF"));
  window.shownFile().unsupportedImage(QStringLiteral("The file cannot be shown"), QString());
  record("file unsupported");
  window.shownFile().noFile(1, true);
  record("no file, the list's file kept active");
  EXPECT_TRUE(window.shownFile().currentFilePath().isEmpty());

  const QString name = QStringLiteral("main-window-session-%1").arg(GetParam(), 2, 16, QLatin1Char('0'));
  kmo::test::expectTextMatchesGolden(actions.text, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name + "-actions");
  kmo::test::expectTextMatchesGolden(journal, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name);
}

// The default features (the single-file keys act on the checked files), and
// the single-file keys on the shown file with the batch commands apart.
INSTANTIATE_TEST_SUITE_P(Features, MainWindowSession, testing::Values(0x1E, 0x1B));

// Every command of the action table triggered in turn in the same window, a
// file of the four listed shown (parameter 1) or none (0), against
// golden/layouts/main-window-commands-<shown|none>[-actions].txt: after each
// command what it changed on screen, in the list and in the folder, the
// dialogs it opened (closed at once) and the addresses it handed to the
// system. Commands that start other programs, reach the network, delete
// files to the system's bin, run for long or quit are not triggered.
class MainWindowCommands : public MainWindowSession {
 protected:
  void TearDown() override { kmoUrlOpener() = nullptr; }

  // Until an opening a command started has ended (its file shown or its
  // failure told) and no event waits, within a generous deadline.
  void settleOpenings() {
    QElapsedTimer clock;
    clock.start();
    int quiet = 0;
    while (quiet < 5 && clock.elapsed() < 20000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      KMO_OpeningRoad* road = window.openingRoad();
      const bool busy = road && (road->lock().isHeld() || !road->lock().pagerQueue().isEmpty());
      quiet = busy || QAbstractEventDispatcher::instance()->hasPendingEvents() ? 0 : quiet + 1;
      if (busy) QThread::msleep(2);
    }
  }

  // The folder's and the help pages' paths, written as the same words each
  // run.
  QString steady(QString text) const {
    text.replace(folder.path(), QStringLiteral("<folder>"));
    text.replace(QRegularExpression(QStringLiteral("/tmp/kelmora-help-[^/]*")), QStringLiteral("<help>"));
    return text;
  }
};

TEST_P(MainWindowCommands, EachCommandShowsWhatItChanged) {
  const bool fileShown = GetParam() == 1;
  boxCloser.stop();
  QStringList handedOver;
  kmoUrlOpener() = [&handedOver](const QUrl& url) {
    handedOver << url.toString();
    return true;
  };
  // Each modal dialog and popup a command opens is named and closed.
  QStringList opened;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&opened] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      opened << QStringLiteral("popup %1").arg(QLatin1String(popup->metaObject()->className()));
      popup->close();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      opened << QStringLiteral("dialog %1 \"%2\"")
                    .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle());
      if (auto* files = qobject_cast<QFileDialog*>(modal))
        opened.last() += QStringLiteral(" in \"%1\"").arg(files->directory().path());
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
  });
  closer.start();
  listFiles({QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0002.CR2"), QStringLiteral("IMG_0003.CR2"),
             QStringLiteral("beach.NEF")});
  if (fileShown) window.shownFile().setCurrentFile(path("IMG_0002.CR2"), 0);
  // The windows of the start (the splash of the program's first window) are
  // no command's.
  auto otherWindows = [this] {
    QList<QWidget*> tops;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window && top->isVisible() && !qobject_cast<QDockWidget*>(top) && !top->inherits("QMenu"))
        tops << top;
    return tops;
  };
  for (QWidget* top : otherWindows()) top->hide();
  record("four files listed");
  const QSet<QString> notTriggered = {
      "ExitProgram",      "OpenFileManager", "ExternalProg1",        "ExternalProg2",         "ExternalProg3",
      "ExternalProg4",    "ExternalProg5",   "ExternalProg6",        "ExternalProg7",         "ExternalProg8",
      "ExternalProg9",    "ExternalProg10",  "Batch_ExternalProg1",  "Batch_ExternalProg2",   "Batch_ExternalProg3",
      "Batch_ExternalProg4", "Batch_ExternalProg5", "Batch_ExternalProg6", "Batch_ExternalProg7",
      "Batch_ExternalProg8", "Batch_ExternalProg9", "Batch_ExternalProg10", "CheckUpdates", "BenchmarkRun",
      "SlideShowMode",    "HotfolderMode",   "DeleteFiles",          "BatchDeleteFiles",      "UnDeleteFiles",
      "BatchUnDeleteFiles", "ClearRejected", "Minimize"};
  // Beside the files, each of these commands' main effect.
  int checked = 0;
  auto dock = [this](const char* name) { return window.findChild<QDockWidget*>(QLatin1String(name)); };
  const std::map<QString, std::function<void()>> checks = {
      {"ToggleGridView", [&] { ++checked; EXPECT_TRUE(window.thumbnailsController()->gridShown()); }},
      {"ToggleSingleView", [&] { ++checked; EXPECT_FALSE(window.thumbnailsController()->gridShown()); }},
      {"Fullscreen", [&] { ++checked; EXPECT_TRUE(window.isFullScreen()); }},
      {"ReturnFromSingleFullscreen", [&] { ++checked; EXPECT_FALSE(window.isFullScreen()); }},
      {"SelectAll", [&] { ++checked; EXPECT_EQ(checkedCount(), model().rowCount()); }},
      {"DeSelectAll", [&] { ++checked; EXPECT_EQ(checkedCount(), 0); }},
      {"UnloadFile", [&] { ++checked; EXPECT_TRUE(window.shownFile().currentFilePath().isEmpty()); }},
      {"Window_Histogram", [&] { ++checked; EXPECT_FALSE(dock("Window_Histogram")->isVisible()); }},
      {"Preferences",
       [&] {
         ++checked;
         EXPECT_TRUE(opened.join(QLatin1Char('|')).contains(QLatin1String("KMO_Prefs_Dialog")));
       }},
      {"KelmoraSite", [&] { ++checked; ASSERT_EQ(handedOver.size(), 1); EXPECT_TRUE(handedOver[0].startsWith("https://")); }},
  };
  for (int i = 0; i < actionCommandCount; ++i) {
    const QString id = QLatin1String(actionCommands[i].actionId);
    if (notTriggered.contains(id)) continue;
    QAction* a = window.keyact().action_map.value(id);
    ASSERT_NE(a, nullptr) << qPrintable(id);
    const bool enabled = a->isEnabled();
    a->trigger();
    settleOpenings();
    // A reread folder opens its file again after the listing's thread ends.
    if (id == QLatin1String("RefreshFolder")) {
      QElapsedTimer clock;
      clock.start();
      while (opened.isEmpty() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
      }
      settleOpenings();
    }
    for (QWidget* top : otherWindows()) {
      opened << QStringLiteral("window %1 \"%2\"")
                    .arg(QLatin1String(top->metaObject()->className()), top->windowTitle());
      top->hide();
    }
    record(qPrintable(id + (enabled ? QString() : QStringLiteral(" (disabled)"))));
    for (const QString& line : opened) journal += QStringLiteral("  opened ") + steady(line) + QLatin1Char('\n');
    for (const QString& url : handedOver) journal += QStringLiteral("  handed over ") + steady(url) + QLatin1Char('\n');
    const auto check = checks.find(id);
    if (check != checks.end()) check->second();
    opened.clear();
    handedOver.clear();
  }
  closer.stop();
  EXPECT_EQ(checked, int(checks.size()));
  const QString name = QStringLiteral("main-window-commands-%1").arg(fileShown ? "shown" : "none");
  kmo::test::expectTextMatchesGolden(actions.text, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name + "-actions");
  kmo::test::expectTextMatchesGolden(journal, QStringLiteral(KMO_LAYOUT_GOLDEN_DIR), name);
}

INSTANTIATE_TEST_SUITE_P(States, MainWindowCommands, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(info.param ? "FileShown" : "NoFile");
                         });

}  // namespace

}  // namespace app_main_window_session_test
