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
#include <QDir>
#include <QTimer>

#include <algorithm>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "services/layout_ports.h"
#include "tests/app/shown_main_window.h"
#include "tests/app/window_steps.h"
#include "tests/support/layout_snapshot.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/dual_file_info.h"
#include "window/kmo_controllers.h"
#include "window/shown_file.h"

namespace app_main_window_session_test {

namespace {

void settle() {
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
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

  int checkedCount() const { return kmo::test::checkedCount(model()); }

  void record(const char* step) {
    settle();
    steps.record(step);
  }

  QTemporaryDir folder;
  QTimer boxCloser;
  KMO_MainWindow window;
  kmo::test::WindowSteps steps{window, folder.path()};
  const kmo::test::ActionTableSteps& actions = steps.actions;
  QString& journal = steps.journal;
};

TEST_P(MainWindowSession, ACullingSessionShowsWhatEachStepChanged) {
  window.root().featureSet = quint32(GetParam());
  record("started");
  listFiles({QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0002.CR2"), QStringLiteral("IMG_0003.CR2"),
             QStringLiteral("beach.NEF")});
  record("four files listed");
  EXPECT_EQ(model().rowCount(), 4);

  window.shownFile().setCurrentFile(path("IMG_0002.CR2"), 0);
  record("second file shown");
  EXPECT_EQ(window.context().currentFile(), path("IMG_0002.CR2"));
  EXPECT_TRUE(action("DeleteFiles")->isEnabled());

  window.services().fileList->switchGrid(true, false);
  record("grid shown");
  ASSERT_TRUE(window.services().fileList->gridShown());

  model().setSelectionByPaths({path("IMG_0001.CR2"), path("IMG_0003.CR2"), path("beach.NEF")}, true, false);
  record("three files checked");
  EXPECT_EQ(checkedCount(), 3);
  EXPECT_TRUE(action("DeSelectAll")->isEnabled());

  window.thumbnailsController()->sortFilter().filterByNameSet(QStringLiteral("IMG"), false);
  window.services().fileList->doFilesFilter(5);
  record("names with IMG only");
  EXPECT_EQ(model().rowCount(), 3);

  window.thumbnailsController()->sortFilter().filterByNameCleared();
  window.services().fileList->doFilesFilter(10);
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

  window.services().fileList->switchGrid(false, true);
  record("single image in full screen");
  EXPECT_FALSE(window.services().fileList->gridShown());

  window.layoutController()->returnFromSomething();
  record("returned once");
  window.layoutController()->returnFromSomething();
  record("returned twice");
  EXPECT_FALSE(window.isFullScreen());
  EXPECT_TRUE(window.layoutController()->returnSteps().isEmpty());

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
class MainWindowCommands : public MainWindowSession {};

TEST_P(MainWindowCommands, EachCommandShowsWhatItChanged) {
  const bool fileShown = GetParam() == 1;
  boxCloser.stop();
  listFiles({QStringLiteral("IMG_0001.CR2"), QStringLiteral("IMG_0002.CR2"), QStringLiteral("IMG_0003.CR2"),
             QStringLiteral("beach.NEF")});
  if (fileShown) window.shownFile().setCurrentFile(path("IMG_0002.CR2"), 0);
  record("four files listed");
  // Beside the files, each of these commands' main effect.
  auto dock = [this](const char* name) { return window.findChild<QDockWidget*>(QLatin1String(name)); };
  using kmo::test::CommandOutcome;
  const std::map<QString, kmo::test::CommandCheck> checks = {
      {"ToggleGridView",
       [&](const CommandOutcome&) { EXPECT_TRUE(window.services().fileList->gridShown()); }},
      {"ToggleSingleView",
       [&](const CommandOutcome&) { EXPECT_FALSE(window.services().fileList->gridShown()); }},
      {"Fullscreen", [&](const CommandOutcome&) { EXPECT_TRUE(window.isFullScreen()); }},
      {"ReturnFromSingleFullscreen", [&](const CommandOutcome&) { EXPECT_FALSE(window.isFullScreen()); }},
      {"UnloadFile",
       [&](const CommandOutcome&) { EXPECT_TRUE(window.shownFile().currentFilePath().isEmpty()); }},
      {"Window_Histogram",
       [&](const CommandOutcome&) { EXPECT_FALSE(dock("Window_Histogram")->isVisible()); }},
      {"Preferences",
       [](const CommandOutcome& out) {
         EXPECT_TRUE(out.opened.join(QLatin1Char('|')).contains(QLatin1String("KMO_Prefs_Dialog")));
       }},
      {"KelmoraSite",
       [](const CommandOutcome& out) {
         ASSERT_EQ(out.handedOver.size(), 1);
         EXPECT_TRUE(out.handedOver[0].startsWith(QLatin1String("https://")));
       }},
  };
  // The reread folder's file fails to open again, after the listing.
  const std::map<QString, std::function<bool(const CommandOutcome&)>> awaits = {
      {"RefreshFolder", [](const CommandOutcome& out) { return !out.opened.isEmpty(); }}};
  kmo::test::runEveryCommand(window, steps, kmo::test::commandsNotTriggered(), checks, awaits);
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
