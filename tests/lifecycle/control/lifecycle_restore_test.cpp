// What one run stored of its window comes back in the next: the panels'
// dock areas and floating panels where they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "context/kmo_context.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/kmo_folders.h"
#include "lifecycle/lifecycle_controller.h"
#include "lifecycle/startup_prompts.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "tests/support/wait_events.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_scroll_dialog.h"
#include "widgets/kmo_tips.h"
#include "widgets/settings_bytes.h"
#include "window/window_dialogs.h"

namespace lifecycle_restore_test {

namespace {

void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(LifecycleRestore, PanelsComeBackInTheDockAreaAndFloatingWhereTheyWere) {
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  Qt::DockWidgetArea startArea = Qt::NoDockWidgetArea;
  {
    KMO_MainWindow first;
    first.show();
    settle();
    KMO_StatsWindow* stats = first.gui().statsWindow;
    ASSERT_NE(stats, nullptr);
    startArea = first.dockWidgetArea(stats);
    const Qt::DockWidgetArea other =
        startArea == Qt::LeftDockWidgetArea ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea;
    first.addDockWidget(other, stats);
    settle();
    ASSERT_EQ(first.dockWidgetArea(stats), other);
    first.lifecycleController()->saveProgramState();
  }
  KMO_MainWindow next;
  next.show();
  settle();
  KMO_StatsWindow* stats = next.gui().statsWindow;
  ASSERT_EQ(next.dockWidgetArea(stats), startArea) << "a new window starts with the built-in layout";
  next.lifecycleController()->restoreStateSlot();
  settle();
  EXPECT_NE(next.dockWidgetArea(stats), startArea);

  // Floating panels take their stored places once floating restores are asked for.
  KMO_HistogramWindow* histogram = next.gui().histogramWindow;
  ASSERT_NE(histogram, nullptr);
  histogram->setFloating(true);
  settle();
  const QRect stored(130, 140, 260, 190);
  {
    KMO_Settings lastUsed("LastUsed");
    writeSettingsRectMap(lastUsed, QStringLiteral("floatingDockWidgets"),
                         {{histogram->objectName(), stored}});
  }
  next.stateForTest().prefs.ints[pref_key::ForceRestoreFloatingPanels] = 0;
  next.lifecycleController()->restorePanelsSlot();
  EXPECT_NE(histogram->geometry(), stored);
  next.stateForTest().prefs.ints[pref_key::ForceRestoreFloatingPanels] = 1;
  next.lifecycleController()->restorePanelsSlot();
  EXPECT_EQ(histogram->geometry(), stored);
  histogram->setGeometry(200, 210, 260, 190);
  next.lifecycleController()->restorePanelsSlot2();
  EXPECT_EQ(histogram->geometry(), stored);
}

// The end of the start-up without a file or folder to open: the grid or the
// single view as the settings and the last run say, and the folders panel
// opened when it is wanted.
TEST(LifecycleRestore, TheStartWithoutAPathShowsTheRememberedModeAndTheWantedFoldersPanel) {
  const struct {
    int startInGrid, rememberGrid;
    bool lastWasGrid;
    int disableFolders, openFolders;
    bool grid, foldersShown;
  } cases[] = {
      {1, 0, false, 0, 1, true, true}, {0, 1, true, 0, 0, true, false},   {0, 1, false, 1, 1, false, false},
      {0, 0, true, 0, 1, false, true}, {0, 0, false, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startInGrid << c.rememberGrid << c.lastWasGrid << c.disableFolders
                                    << c.openFolders);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    KMO_Settings("LastUsed").setValue(QStringLiteral("MainWindowMode"), c.lastWasGrid);
    KMO_MainWindow window;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::StartInGridMode] = c.startInGrid;
    prefs.ints[pref_key::RememberGridMode] = c.rememberGrid;
    prefs.ints[pref_key::DisableFoldersOnStart] = c.disableFolders;
    prefs.ints[pref_key::OpenFoldersIfNoFilePassed] = c.openFolders;
    prefs.ints[pref_key::TipsShowAtStartup] = 0;
    window.show();
    settle();
    ASSERT_NE(window.gui().foldersWindow, nullptr);
    window.gui().foldersWindow->setManualVisible(false);
    window.lifecycleController()->afterProgramInit(false, 0);
    settle();
    EXPECT_EQ(window.gui().gridContainer->isVisible(), c.grid);
    // (An opened folder brings the folders panel by itself.)
    if (c.foldersShown) EXPECT_TRUE(window.gui().foldersWindow->manualVisible);
  }
}

// A folder opened while the start was under way (a file handed over by the
// desktop) stands: the end of the start-up neither switches the view to the
// grid nor opens the folders panel over it.
TEST(LifecycleRestore, AFolderOpenedDuringTheStartIsNotReplaced) {
  for (const bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    KMO_MainWindow window;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::StartInGridMode] = 1;
    prefs.ints[pref_key::DisableFoldersOnStart] = 0;
    prefs.ints[pref_key::OpenFoldersIfNoFilePassed] = 1;
    prefs.ints[pref_key::TipsShowAtStartup] = 0;
    window.show();
    settle();
    ASSERT_NE(window.gui().foldersWindow, nullptr);
    window.gui().foldersWindow->setManualVisible(false);
    ASSERT_FALSE(window.gui().gridContainer->isVisible());
    if (opened) window.openingController()->openCommands().markFolderOpened();
    window.lifecycleController()->afterProgramInit(false, 0);
    settle();
    EXPECT_EQ(window.gui().gridContainer->isVisible(), !opened);
    EXPECT_EQ(window.gui().foldersWindow->manualVisible, !opened);
  }
}

// A start that ends with the grid on screen gives the grid the keys.
TEST(LifecycleRestore, TheStartEndingOnTheGridGivesItTheKeyboard) {
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_MainWindow window;
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::TipsShowAtStartup] = 0;
  prefs.ints[pref_key::OpenFoldersIfNoFilePassed] = 0;
  prefs.ints[pref_key::StartInGridMode] = 1;
  window.show();
  window.gui().centralStack->setCurrentIndex(1);
  settle();
  QWidget* grid = window.thumbnailData()->gridView;
  ASSERT_TRUE(grid->isVisible());
  window.gui().bottomBar.bar->setFocus(Qt::OtherFocusReason);
  ASSERT_FALSE(grid->hasFocus());
  window.lifecycleController()->afterProgramInit(false, 0);
  settle();
  EXPECT_TRUE(grid->hasFocus());
}

// The end of the start-up offers the tips once: offered when wanted and not
// seen before (and noted as seen), turned off for later starts once seen,
// and left alone when not wanted.
TEST(LifecycleRestore, TheTipsAreOfferedOnceAtTheEndOfTheStart) {
  const struct {
    const char* name;
    int wanted;
    bool seenBefore;
    bool offered;
    int wantedAfter;
  } cases[] = {
      {"due", 1, false, true, 1},
      {"seen before", 1, true, false, 0},
      {"not wanted", 0, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    if (c.seenBefore) KMO_Settings("LastUsed").setValue(QStringLiteral("TipsWasOpened"), 1);
    // A run after one of a later version than any the notices know of.
    KMO_Settings("").setValue(QStringLiteral("LastRunVersion"), 3000000);
    KMO_MainWindow window;
    if (window.root().loadReport & (KMO_Prefs::FirstRun | KMO_Prefs::Version104To105 |
                                    KMO_Prefs::Version104To106 | KMO_Prefs::Version104To200))
      GTEST_SKIP() << "this run's settings report a first run or a version change: "
                   << window.root().loadReport;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::TipsShowAtStartup] = c.wanted;
    ASSERT_NE(window.gui().tips, nullptr);
    window.show();
    settle();
    window.lifecycleController()->afterProgramInit(false, 0);
    settle();
    EXPECT_EQ(prefs.ints.value(pref_key::TipsShowAtStartup), c.wantedAfter);
    EXPECT_EQ(KMO_Settings("LastUsed").contains(QStringLiteral("TipsWasOpened")), c.seenBefore || c.offered);
  }
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_Settings("").remove(QStringLiteral("LastRunVersion"));
}

// A start after a run of a version before 2.0 (up to 2097152) shows what is
// new instead of offering the tips; after a later version the tips are
// offered as usual.
TEST(LifecycleRestore, AStartAfterAnOlderVersionShowsWhatIsNewInsteadOfTheTips) {
  const struct {
    quint32 lastRun;
    bool whatsNew;
  } cases[] = {{2097152, true}, {2097153, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lastRun);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    KMO_Settings("").setValue(QStringLiteral("LastRunVersion"), c.lastRun);
    KMO_MainWindow window;
    ASSERT_NE(window.gui().tips, nullptr);
    window.stateForTest().prefs.ints[pref_key::TipsShowAtStartup] = 1;
    window.show();
    settle();
    int pages = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || !modal->findChild<QTextBrowser*>()) return;
      ++pages;
      qobject_cast<QDialog*>(modal)->reject();
    });
    closer.start(20);
    window.lifecycleController()->afterProgramInit(false, 0);
    settle();
    closer.stop();
    EXPECT_EQ(pages, c.whatsNew ? 1 : 0);
    EXPECT_EQ(KMO_Settings("LastUsed").contains(QStringLiteral("TipsWasOpened")), !c.whatsNew);
  }
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_Settings("").remove(QStringLiteral("LastRunVersion"));
}

// The start-up's own questions: a Yes/No box that answers the button
// pressed, and the shader errors shown with their title, message and text
// (with save and copy buttons) until OK.
TEST(LifecycleRestore, TheStartupQuestionsShowTheirTextsAndAnswerTheButtonPressed) {
  KMO_StartupMessageBoxes prompts;
  QTimer poll;
  std::function<void(QWidget*)> answer;
  QObject::connect(&poll, &QTimer::timeout, [&answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !answer) return;
    auto run = std::move(answer);
    answer = nullptr;
    run(modal);
  });
  poll.start(10);
  for (const auto& [button, yes] :
       {std::pair<QMessageBox::StandardButton, bool>{QMessageBox::Yes, true}, {QMessageBox::No, false}}) {
    QString title, text;
    answer = [&, button = button](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      title = box->windowTitle();
      text = box->text();
      box->button(button)->click();
    };
    EXPECT_EQ(prompts.askYesNo(QStringLiteral("Duplicate shortcut assignments"), QStringLiteral("Fix them?")),
              yes);
    EXPECT_EQ(title, QStringLiteral("Duplicate shortcut assignments"));
    EXPECT_EQ(text, QStringLiteral("Fix them?"));
  }
  QString title, header, shown;
  bool save = false, copy = false;
  answer = [&](QWidget* modal) {
    auto* dialog = qobject_cast<KMO_ScrollDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    header = dialog->headerLabel ? dialog->headerLabel->text() : QString();
    shown = dialog->plainText();
    save = dialog->saveButton && !dialog->saveButton->isHidden();
    copy = dialog->copyTextButton && !dialog->copyTextButton->isHidden();
    dialog->okButton->click();
  };
  prompts.showShaderErrors(QStringLiteral("line 3: bad token"),
                           QStringLiteral("Kelmora: OpenGL compile error"),
                           QStringLiteral("GPU shader compile error."));
  EXPECT_EQ(title, QStringLiteral("Kelmora: OpenGL compile error"));
  EXPECT_EQ(header, QStringLiteral("GPU shader compile error."));
  EXPECT_TRUE(shown.contains(QStringLiteral("line 3: bad token")));
  EXPECT_TRUE(save);
  EXPECT_TRUE(copy);
}

// The end of the start-up with a path: a folder opens (in the grid when
// folders are browsed there); a path that is gone opens the folders panel
// instead, when it is wanted.
TEST(LifecycleRestore, TheStartWithAPathOpensItsFolderOrTheFoldersPanel) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const struct {
    QString path;
    int gridBrowse;
    bool grid, foldersShown;
  } cases[] = {{folder.path(), 1, true, false},
               {folder.path(), 0, false, false},
               {folder.path() + QStringLiteral("/gone"), 0, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path.toStdString() << " " << c.gridBrowse);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    KMO_MainWindow window;
    KMO_Prefs& prefs = window.stateForTest().prefs;
    prefs.ints[pref_key::GridFolderBrowse] = c.gridBrowse;
    prefs.ints[pref_key::StartInGridMode] = 0;
    prefs.ints[pref_key::RememberGridMode] = 0;
    prefs.ints[pref_key::DisableFoldersOnStart] = 0;
    prefs.ints[pref_key::OpenFoldersIfNoFilePassed] = 1;
    window.show();
    settle();
    window.gui().foldersWindow->setManualVisible(false);
    window.lifecycleController()->setStartupPath(c.path);
    window.lifecycleController()->afterProgramInit(false, 0);
    EXPECT_TRUE(window.lifecycleController()->startupPath().isEmpty());
    if (!c.foldersShown)
      EXPECT_TRUE(kmo::test::waitFor([&] {
        return window.context().currentFolder() == QDir(c.path).absolutePath();
      })) << window.context().currentFolder().toStdString();
    settle();
    EXPECT_EQ(window.gui().gridContainer->isVisible(), c.grid);
    // (An opened folder brings the folders panel by itself.)
    if (c.foldersShown) EXPECT_TRUE(window.gui().foldersWindow->manualVisible);
  }
}

// A rename dialog the run made stores its boxes as the user left them; the
// single-file box counts only with the use-last box on.
TEST(LifecycleRestore, AMadeRenameDialogStoresItsBoxes) {
  const struct {
    bool history, extended, useLast, single;
  } cases[] = {
      {true, false, true, true},
      {false, true, true, false},
      {true, true, false, true},
      {false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.history << c.extended << c.useLast << c.single);
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    KMO_MainWindow window;
    KMO_RenameDialog* dialog = window.root().dialogs.renameDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->historyCheck->setChecked(c.history);
    dialog->extendedCheck->setChecked(c.extended);
    dialog->useLastCheck->setChecked(c.useLast);
    dialog->useLastSingleCheck->setChecked(c.single);
    window.lifecycleController()->saveProgramState();
    KMO_Settings lastUsed("LastUsed");
    EXPECT_EQ(lastUsed.value(QStringLiteral("RenameCompleterEnabled")).toBool(), c.history);
    EXPECT_EQ(lastUsed.value(QStringLiteral("RenameExtendedEnabled")).toBool(), c.extended);
    EXPECT_EQ(lastUsed.value(QStringLiteral("RenameUseLastUsed")).toBool(), c.useLast);
    EXPECT_EQ(lastUsed.value(QStringLiteral("RenameUseLastUsedSinge")).toBool(), c.useLast && c.single);
  }
  KMO_Settings().remove(QStringLiteral("LastUsed"));
}

}  // namespace

}  // namespace lifecycle_restore_test
