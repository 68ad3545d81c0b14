// The deferred start-up of the real window takes what the last run stored
// and what the preferences ask: the hidden panels, the benchmark's
// settings, the thumbnail caches' sizes, the rating panel without XMP.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QMutexLocker>
#include <QPointer>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QWindow>

#include "browse/opening/control/benchmark_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "fileops/base/external_program_catalogue.h"
#include "fileops/control/fileops_controller.h"
#include "fileops/control/window_external_programs.h"
#include "fileops/kmo_external_progs_dialog.h"
#include "folders/folders_data.h"
#include "folders/kmo_dirview.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_stats_window.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/fileops/scripted_program_boxes.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/wait_events.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/external_program_keys.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_splash.h"
#include "window/kmo_window_state.h"
#include "window/shown_file.h"

namespace gl_mainwindow_startup_state_gl_test {

namespace {

// The titles of the dialogs shown while it lives.
struct ShownDialogs : QObject {
  ShownDialogs() { qApp->installEventFilter(this); }
  ~ShownDialogs() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QDialog*>(watched)) titles << dialog->windowTitle();
    return false;
  }
  QStringList titles;
};

TEST(MainWindowStartupStateGL, TheStartTakesTheStoredStateAndThePreferences) {
  KMO_LifecycleController::initCPU();
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    {
      KMO_Settings lastUsed("LastUsed");
      lastUsed.setValue(QStringLiteral("AllPanelsHidden"), true);
      lastUsed.setValue(QStringLiteral("BenchmarkSettings"), 0x2b);
      lastUsed.setValue(QStringLiteral("lastImageIndex"), 7);
    }
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::RestoreHiddenPanelsState] = restore ? 1 : 0;
    prefs.ints[pref_key::UseXMP] = restore ? 0 : 1;
    prefs.ints[pref_key::ThumbnailCacheSize2] = restore ? 150 : 260;
    prefs.ints[pref_key::MetadataCacheSize] = restore ? 4000 : 12000;
    prefs.ints[pref_key::DefaultFileView] = restore ? 0 : 1;
    // The splash of the start, without its button, becomes the About box.
    window.makeSplash(false, KMO_MainWindow::OpenGL21, false);
    auto* splash = qobject_cast<KMO_splash*>(window.root().splash);
    ASSERT_NE(splash, nullptr);
    splash->show();
    ASSERT_TRUE(splash->dismissButton->isHidden());
    ASSERT_TRUE(kmo::test::runQuietStartup(window));
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->dismissButton->isHidden());
    // The last run's image index is taken only where the default view asks for it.
    EXPECT_EQ(window.shownFile().rememberedImageIndex(), restore ? 7 : -1);

    QAction* hideAll = window.keyact().action_map.value(QStringLiteral("HideAll"));
    ASSERT_NE(hideAll, nullptr);
    EXPECT_EQ(hideAll->isChecked(), restore);
    EXPECT_EQ(window.openingController()->benchmark().settings(), 0x2bu);

    QAction* xmp = window.keyact().action_map.value(QStringLiteral("Window_XMP"));
    ASSERT_NE(xmp, nullptr);
    EXPECT_EQ(xmp->isEnabled(), !restore);
    if (restore) EXPECT_FALSE(window.gui().xmpWindow->manualVisible);

    ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->decoder);
    KMO_MetadataCache& cache = window.thumbnailData()->decoder->metadataCache();
    EXPECT_EQ(cache.budgetKB.load(), prefClamped(prefs, pref_key::ThumbnailCacheSize2) * 1024);
    EXPECT_EQ(cache.maxEntries.load(), prefClamped(prefs, pref_key::MetadataCacheSize));
    EXPECT_NE(cache.maxEntries.load(), 10000);
    // The folder tree starts folded down to the file system's root, opened
    // one level, with no folder marked, and tells its changes again.
    folders_data_t* folders = window.root().foldersData;
    ASSERT_TRUE(folders && folders->view);
    const QModelIndex top = folders->indexOf(QStringLiteral("/"));
    ASSERT_TRUE(top.isValid());
    EXPECT_TRUE(folders->view->isExpanded(top));
    EXPECT_FALSE(folders->view->currentIndex().isValid());
    EXPECT_FALSE(folders->signalsBlocked());
    kmo::test::closeEndingTheRun(window);
  }
}


// A start with two actions on one trigger asks whether to fix it, naming
// the trigger and both actions; a window stored maximised starts so.
TEST(MainWindowStartupStateGL, DuplicateTriggersAreNamedAndAMaximisedWindowStartsMaximised) {
  KMO_LifecycleController::initCPU();
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_Settings("LastUsed").setValue(QStringLiteral("MainWindowMaximized"), true);
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_Shortcuts& registry = window.stateForTest().keyact.shortcuts;
  ASSERT_TRUE(registry.findDuplicateKeys(window.root().featureSet).isEmpty());
  // The first trigger of one action given to another as well.
  QString first, second;
  for (const QString& id : registry.ids) {
    if (registry.items[id].events.isEmpty()) continue;
    if (first.isEmpty()) {
      first = id;
      continue;
    }
    registry.items[id].events.append(registry.items[first].events.first());
    if (!registry.findDuplicateKeys(window.root().featureSet).isEmpty()) {
      second = id;
      break;
    }
    registry.items[id].events.removeLast();
  }
  ASSERT_FALSE(second.isEmpty());
  // The splash shown while the program starts makes way for the question,
  // and a Yes opens the shortcut editor.
  window.makeSplash(false, KMO_MainWindow::OpenGL21, false);
  ASSERT_NE(window.root().splash, nullptr);
  window.root().splash->show();
  QStringList asked;
  bool splashShownAtQuestion = true;
  // The editor is seen when it is shown and closed while it waits.
  ShownDialogs editors;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  closer.start(20);
  ASSERT_TRUE(kmo::test::runQuietStartup(window, [&](const QString& title, const QString& text) {
    asked << title << text;
    splashShownAtQuestion = window.root().splash->isVisible();
    return true;
  }));
  closer.stop();
  EXPECT_FALSE(splashShownAtQuestion);
  EXPECT_EQ(editors.titles, QStringList{QStringLiteral("Keyboard Shortcuts editor")});

  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked.at(0), QStringLiteral("Duplicate shortcut assignments"));
  const QString trigger = registry.items[first].events.first().toString(QKeySequence::NativeText);
  EXPECT_TRUE(asked.at(1).contains(QStringLiteral("<b>%1</b> assigned to: ").arg(trigger))) << asked.at(1).toStdString();
  EXPECT_TRUE(asked.at(1).contains(registry.items[first].description));
  EXPECT_TRUE(asked.at(1).contains(registry.items[second].description));
  EXPECT_TRUE(asked.at(1).contains(QStringLiteral("Do you want to run keyboard shortcut editor")));
  EXPECT_TRUE(window.isMaximized());
  kmo::test::closeEndingTheRun(window);
}


// The dock layout the last run stored comes back in a start of a window
// that was neither maximised nor full screen.
TEST(MainWindowStartupStateGL, TheStoredDockLayoutComesBack) {
  KMO_LifecycleController::initCPU();
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  Qt::DockWidgetArea builtIn = Qt::NoDockWidgetArea, moved = Qt::NoDockWidgetArea;
  {
    KMO_MainWindow first;
    first.show();
    kmo::test::settle(100);
    KMO_DockWidget* stats = first.gui().statsWindow;
    ASSERT_NE(stats, nullptr);
    builtIn = first.dockWidgetArea(stats);
    moved = builtIn == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    first.addDockWidget(moved, stats);
    kmo::test::settle(100);
    first.lifecycleController()->saveProgramState();
  }
  KMO_MainWindow window;
  ASSERT_EQ(window.dockWidgetArea(window.gui().statsWindow), builtIn);
  ASSERT_TRUE(kmo::test::runQuietStartup(window));
  EXPECT_EQ(window.dockWidgetArea(window.gui().statsWindow), moved);
  kmo::test::closeEndingTheRun(window);
}

// A window closed ends its run only: the dialogs of the window made after it
// are shown and wait for their answer, the same dialog each time again.
TEST(MainWindowStartupStateGL, TheNextWindowsDialogsWaitForTheirAnswer) {
  KMO_LifecycleController::initCPU();
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  {
    KMO_MainWindow first;
    ASSERT_TRUE(kmo::test::runQuietStartup(first));
    kmo::test::closeEndingTheRun(first);
  }
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::runQuietStartup(window));
  QStringList answered;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      answered << dialog->windowTitle();
      dialog->reject();
    }
  });
  closer.start(20);
  for (const char* id : {"Preferences", "ExternalCustomize", "Preferences"}) {
    QAction* command = window.keyact().action_map.value(QLatin1String(id));
    ASSERT_NE(command, nullptr) << id;
    command->trigger();
  }
  closer.stop();
  const QString title = QStringLiteral("Kelmora Preferences");
  EXPECT_EQ(answered, (QStringList{title, title, title}));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  kmo::test::closeEndingTheRun(window);
}

// With the start-up progress shown, its dialog tells of the GPU code being
// prepared and is gone once the start has finished, with colour management
// on or off; the splash makes way for it before it shows.
TEST(MainWindowStartupStateGL, TheStartupProgressIsGoneWhenTheStartEnds) {
  KMO_LifecycleController::initCPU();
  for (const int colorManagement : {0, 1}) {
    SCOPED_TRACE(colorManagement);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    struct ShownProgress : QObject {
      ShownProgress() { qApp->installEventFilter(this); }
      ~ShownProgress() override { qApp->removeEventFilter(this); }
      bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
          if (auto* dialog = qobject_cast<QProgressDialog*>(watched)) {
            dialogs << dialog;
            labels << dialog->labelText();
            if (splash && splash->isVisible()) splashShownBeside++;
          }
        return false;
      }
      QList<QPointer<QProgressDialog>> dialogs;
      QStringList labels;
      QPointer<QWidget> splash;
      int splashShownBeside = 0;
    } shown;
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::StartupProgressDisplay] = 1;
    prefs.ints[pref_key::ColorManagement] = colorManagement;
    ASSERT_NE(window.root().splash, nullptr);
    window.root().splash->show();
    shown.splash = window.root().splash;
    ASSERT_TRUE(kmo::test::runQuietStartup(window));
    // Images are drawn through the colour grading only under colour management.
    EXPECT_EQ(window.gui().viewGrid->sharedBlock.gradingEnabled, colorManagement > 0);
    EXPECT_TRUE(shown.labels.contains(QStringLiteral("Preparing GPU code for the first run")));
    EXPECT_EQ(shown.splashShownBeside, 0) << "the splash stayed over the progress";
    for (const QPointer<QProgressDialog>& dialog : shown.dialogs)
      if (dialog) EXPECT_FALSE(dialog->isVisible()) << qPrintable(dialog->labelText());
    kmo::test::closeEndingTheRun(window);
  }
}

// A file of another folder has its folder watched: at once when the
// primary view draws no frames (hidden in a shown window), else after the
// view's next frame reached the screen.
TEST(MainWindowStartupStateGL, TheShownFilesFolderIsWatchedAtOnceWhenThePrimaryViewIsHidden) {
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::showWithGL(window));
  QOpenGLWidget* view = window.gui().viewGrid->glWidget(-1);
  ASSERT_TRUE(view && window.windowHandle() && window.windowHandle()->isExposed());
  LogCapture log;
  const auto watched = [](const QString& folder) {
    return LogCapture::contains(QStringLiteral("dir monitor for \"%1\"").arg(folder)) ||
           LogCapture::contains(QStringLiteral("dir monitor for %1").arg(folder));
  };
  view->hide();
  window.shownFile().setCurrentFile(QStringLiteral("/kmo-hidden/a.dng"), 0);
  EXPECT_TRUE(watched(QStringLiteral("/kmo-hidden"))) << qPrintable(LogCapture::lines().join('\n'));

  view->show();
  kmo::test::settle(100);
  window.shownFile().setCurrentFile(QStringLiteral("/kmo-shown/b.dng"), 0);
  EXPECT_FALSE(watched(QStringLiteral("/kmo-shown")));
  EXPECT_TRUE(kmo::test::waitFor([&] { return watched(QStringLiteral("/kmo-shown")); }));
  kmo::test::closeEndingTheRun(window);
}

// At its end the start looks for programs that develop raw files while no
// search was recorded yet ("ProgramsSearchDate" 0) and offers those found;
// after a recorded search it checks the configured programs only when
// "ExtProgCheckStart" asks, and names those missing.
TEST(MainWindowStartupStateGL, TheStartSearchesForProgramsOnceThenChecksTheConfiguredOnesWhenAsked) {
  KMO_LifecycleController::initCPU();
  QTemporaryDir programs;
  ASSERT_TRUE(programs.isValid());
  ASSERT_TRUE(QDir().mkpath(programs.filePath(QStringLiteral("Tarnfield.app"))));
  const kmo_program_catalogue_env_t system = setProgramCatalogueEnv(
      {programs.path(), [](const QString& path) { return path.endsWith(".app") && QFileInfo(path).isDir(); }, {}, {}});
  const struct {
    int searchDate;
    int checkAtStart;
    const char* dialog;  // the title of the dialog shown, if any
  } cases[] = {
      {0, 0, "External programs found"},
      {0, 1, "External programs found"},
      {1, 1, "Some external programs are missing"},
      {1, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "search date " << c.searchDate << ", check at start " << c.checkAtStart);
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    QStringList titles;
    kmo::test::ScriptedProgramBoxes boxes(window.fileOpsController()->programs());
    boxes.dialog = [&](KMO_ExternalProgsDialog& dialog) {
      titles << dialog.windowTitle();
      return int(QDialog::Rejected);
    };
    ASSERT_TRUE(kmo::test::runQuietStartup(window, {}, [&](KMO_Prefs& prefs) {
      prefs.ints[pref_key::ProgramsSearchDate] = c.searchDate;
      prefs.ints[pref_key::ExtProgCheckStart] = c.checkAtStart;
      prefs.strings[external_program_key(1)] = programs.filePath(QStringLiteral("Gone.app"));
    }));
    // The check is queued behind the start, which has processed its events.
    if (c.dialog) EXPECT_TRUE(kmo::test::waitFor([&] { return !titles.isEmpty(); }, 30000));
    EXPECT_EQ(titles, c.dialog ? QStringList{QString::fromLatin1(c.dialog)} : QStringList());
    kmo::test::closeEndingTheRun(window);
  }
  setProgramCatalogueEnv(system);
}

}  // namespace

}  // namespace gl_mainwindow_startup_state_gl_test
