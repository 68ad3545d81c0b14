// The interface state saved by the main window and its closing sequence.
#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimeLine>

#include <QStackedWidget>
#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "fileops/kmo_rename_dialog.h"
#include "folders/folders_data.h"
#include "folders/kmo_folders.h"
#include "help/help_controller.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_keyact.h"
#include "tests/support/log_capture.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/stats_proxy_filter.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/control/display_controller.h"
#include "views/control/sharpening_commands.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_slideshow_dialog.h"
#include "widgets/kmo_subfolder_dialog.h"
#include "widgets/settings_bytes.h"
#include "window/kmo_logger.h"
#include "window/kmo_window_filter_host.h"
#include "window/run_statistics.h"
#include "window/window_actions.h"
#include "window/window_caches.h"
#include "window/window_dialogs.h"

namespace {

// Five passes, so that work queued while one pass runs, such as a layout or repaint that follows a
// show, is handled by a later one. No time is waited for: a timer that is not yet due stays
// pending after this returns.
void settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

}  // namespace

TEST(MainWindowClosing, MaximisedWindowKeepsItsStateAndStoresItsNormalGeometry) {
  // Emptying the group first means that whatever is read back below was written by the save in
  // this test and not by an earlier run.
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_MainWindow window;
  window.setGeometry(40, 50, 900, 600);
  window.show();
  settle();
  // Read back after the events have settled instead of assumed to be 40, 50, 900 x 600, because
  // the window system may place or size the window differently. It has to be taken before
  // showMaximized(), after which geometry() gives the maximised rectangle.
  const QRect normal = window.geometry();
  window.showMaximized();
  settle();
  ASSERT_TRUE(window.isMaximized());
  // The save is called directly, without closing the window, so the next line can check that
  // reading the normal geometry did not take the window out of its maximised state.
  window.lifecycleController()->saveProgramState();
  EXPECT_TRUE(window.isMaximized());

  KMO_Settings lastUsed("LastUsed");
  EXPECT_TRUE(lastUsed.value(QStringLiteral("MainWindowMaximized")).toBool());
  EXPECT_EQ(lastUsed.value(QStringLiteral("MainWinNormalGeometry")).toRect(), normal);
  EXPECT_TRUE(lastUsed.contains(QStringLiteral("oxs_dockWidgets")));
  const QStringList flags = lastUsed.value(QStringLiteral("oxs_dockWidgetsVisibility")).toString().split(';');
  // The flags are one string joined by semicolons, so eight parts mean exactly seven separators. A
  // trailing semicolon would give a ninth, empty part and fail here. The size is asserted because
  // first() needs a list that is not empty.
  ASSERT_EQ(flags.size(), 8);
  EXPECT_EQ(flags.first(), QStringLiteral("1"));
  // Compared with the live grid's mask instead of a fixed number, so the test holds whatever locks
  // a new window starts with.
  EXPECT_EQ(lastUsed.value(QStringLiteral("multiWindowLock")).toUInt(), window.gui().viewGrid->lockedMask());
}

TEST(MainWindowClosing, PanelsGoAndTheFoldersPanelStays) {
  KMO_MainWindow window;
  window.show();
  settle();
  // Only this one step of the shut-down is run; the window itself stays open, so its gui structure
  // can still be read.
  window.lifecycleController()->closeDockWindows();
  // A reference and not a copy: the pointers checked below are the ones the window holds after the
  // call.
  const kmo_gui_t& gui = window.gui();
  // The panels are of different classes, so their pointers are cast to one common type to share a
  // list. They are only compared with null and not followed.
  for (const void* panel :
       {static_cast<const void*>(gui.xmpWindow), static_cast<const void*>(gui.sortFilterWindow),
        static_cast<const void*>(gui.exifWindow), static_cast<const void*>(gui.statsWindow),
        static_cast<const void*>(gui.histogramWindow), static_cast<const void*>(gui.filmstripWindow)})
    EXPECT_EQ(panel, nullptr);
  EXPECT_NE(gui.foldersWindow, nullptr);
}

TEST(MainWindowClosing, AnOpeningThatHoldsTheLockDoesNotStopTheClose) {
  // Declared outside the window's scope, so lines logged while the window is being destroyed are
  // caught too and can still be read after it is gone.
  LogCapture log;
  {
    KMO_Settings store;
    // The version code expected at the end can then only come from the close in this test, not
    // from a value left by an earlier one.
    store.setValue(QStringLiteral("LastRunWasClosed"), 0);
  }
  {
    KMO_MainWindow window;
    ASSERT_TRUE(window.openingRoad());
    // An opening in progress: the processing lock is held.
    ASSERT_TRUE(window.openingRoad()->lock().waitForProcessing(1, 25, QString(), false, false));
    // The lock was taken on this same thread and nothing here gives it back, so close() can return
    // only by giving up the wait or by passing the lock by force. A wait without a limit would
    // hang the test at this line.
    window.close();
    EXPECT_TRUE(log.contains(QStringLiteral("closeEvent: waiting for processing mutex")));
    // A hundred and fifty tries: the first, then fifty-one more after an
    // event pass each, unless the held lock was passed by force first.
    if (!log.contains(QStringLiteral("Forcing waitForProcessing")))
      EXPECT_EQ(log.count(QStringLiteral("closeEvent: waiting for processing mutex")), 52);
  }
  // Joined after the window's scope has ended, so whatever its destructor does is over before the
  // stored values are looked at.
  KMO_Logger::joinThread();
  logger_set_mode(1);
  // The state and the run were still recorded, and the caches were left
  // to the opening rather than deleted under it.
  EXPECT_EQ(KMO_Settings().value(QStringLiteral("LastRunWasClosed")).toInt(), run_stats::versionCode);
  EXPECT_TRUE(KMO_Settings("LastUsed").contains(QStringLiteral("oxs_dockWidgets")));
  EXPECT_TRUE(log.contains(QStringLiteral("Closing without the processing lock")));
}

// The Exit command closes the window through the closing sequence, which
// runs once however often the window is asked to close: the run is counted
// once.
TEST(MainWindowClosing, ExitCommandRunsTheClosingSequenceOnce) {
  const QString runs = QStringLiteral("SuccessfulRunCount");
  {
    KMO_Settings store;
    // Both values are planted so that the outcome is unmistakable: the marker must change from 0
    // to the version code, and the count of 4 must become 5.
    store.setValue(QStringLiteral("LastRunWasClosed"), 0);
    store.setValue(runs, 4);
  }
  {
    KMO_MainWindow window;
    window.show();
    settle();
    // Looking up a missing name in the map gives a null pointer and no error, which is why the
    // action is asserted before it is triggered.
    QAction* exit = window.keyact().action_map.value(QStringLiteral("ExitProgram"));
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    // No event pass is run between the trigger and this check: the closing must be complete when
    // trigger() returns, not queued for later.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.initialised(), -1);
    // Two more requests, one straight to the window and one through the command. If either ran the
    // sequence again, the count read below would be 6 or 7 instead of 5. The window is a local
    // object, so it and its action still exist after the first close.
    window.close();
    exit->trigger();
  }
  KMO_Logger::joinThread();
  logger_set_mode(1);
  // Opened only after the window has been destroyed, so a second count made by the destructor
  // would be noticed as well.
  KMO_Settings store;
  EXPECT_EQ(store.value(QStringLiteral("LastRunWasClosed")).toInt(), run_stats::versionCode);
  EXPECT_EQ(store.value(runs).toInt(), 5);
}

TEST(MainWindowClosing, StoresThePrimaryWindowsSharpeningState) {
  KMO_MainWindow window;
  // The preferences are set in the window's own state and not in the stored settings, so they
  // count for this window at once. They must be in place before the first turn, since they are
  // what the turning has to work with.
  window.stateForTest().prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  window.stateForTest().prefs.ints[pref_key::OnScreenUSMMode] = 0;
  window.stateForTest().prefs.ints[pref_key::OnScreenUSM2Enable] = 1;
  KMO_Sharpener& sharpener = window.gui().viewGrid->scene(-1)->sharpener;
  // A sharpener with both settings, as the GL set-up leaves it.
  sharpener.lastSettingIndex = 1;
  // Each pass makes one turn and expects the next state of the cycle, 0, then 1, then -1, so the
  // order of the list matters. The save follows every turn, which shows that the stored number
  // keeps up with the sharpener, including the negative state, and is not written just once.
  for (int state : {0, 1, -1}) {
    SCOPED_TRACE(state);
    window.displayController()->sharpening().turnUSMEX(-2);
    EXPECT_EQ(sharpener.state, state);
    window.lifecycleController()->saveProgramState();
    EXPECT_EQ(KMO_Settings("LastUsed").value(QStringLiteral("ScreenSharpening2")).toInt(), state);
  }
}

// A shown window whose last run stored nothing.
class ClosingFreshWindow : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the window already exists here and only has to
  // be shown.
  ClosingFreshWindow() {
    window.show();
    settle();
  }
  // Static, because it runs while the fixture is still being built. It returns a value only so
  // that it can serve as the initialiser of a member.
  static bool clearLastUsed() {
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    return true;
  }
  // Members are initialised in the order of their declaration, so this line has to stay above the
  // window. Below it, the window would start from the state left by an earlier test and only then
  // have that state removed.
  const bool cleared = clearLastUsed();  // before the window is made
  KMO_MainWindow window;
};

// Every switch of the view, the panels and the folder tree reaches its own
// key when the state is saved: all off, then each turned on alone.
TEST_F(ClosingFreshWindow, EachSwitchOfTheInterfaceIsStoredUnderItsOwnKey) {
  const kmo_gui_t& gui = window.gui();
  ASSERT_NE(gui.statsWindow, nullptr);
  ASSERT_NE(gui.foldersWindow, nullptr);
  ASSERT_TRUE(window.root().foldersData && window.root().foldersData->tree);
  // An unknown name gives a null pointer. It is not checked here but in setAll, where the failure
  // can name the key it belongs to.
  const auto action = [&](const char* name) { return window.keyact().action_map.value(QLatin1String(name)); };
  const KMO_Folders& folders = *gui.foldersWindow;
  // Each row ties a settings key to the action whose state it should hold. The two names can
  // differ, as with OEShow and OverExposure. The pointers are taken once, so the actions must live
  // through all the saves below. A new switch needs only a new row.
  const std::pair<const char*, QAction*> switches[] = {
      {"AllPanelsHidden", action("HideAll")},
      {"BoostShadows", action("BoostShadows")},
      {"BoostHighlights", action("BoostHighlights")},
      {"LinearMode", action("LinearModeDisplay")},
      {"ExposureCorrection", action("ExposureCorrection")},
      {"OEShow", action("OverExposure")},
      {"UEShow", action("UnderExposure")},
      {"GridRawRead", action("GridRawRead")},
      {"AlwaysOEPlusCorr", gui.statsWindow->alwaysCorrAction},
      {"StatsInColor", gui.statsWindow->colorAction},
      {"StatsDisplayCount", gui.statsWindow->countsAction},
      {"FoldersEnableDrop", folders.enableDropAction},
      {"FoldersEnableEdit", folders.enableEditAction},
      {"FoldersEnableExpand", folders.enableExpandAction},
      {"FoldersSystemFiles", folders.showAllAction},
      {"FoldersIcons", folders.showIconsAction},
      {"FoldersCutNames", folders.cutNamesAction},
      {"FoldersUseHScrollBar", folders.hScrollBarAction},
      {"MediaMonitoring", folders.monitoringAction},
      {"FoldersNaturalSort", folders.naturalSortAction},
      {"FoldersReverseSort", folders.reverseSortAction},
  };
  // The switches are set without their signals: only what is stored is
  // looked at, not what each would do to the window.
  const auto setAll = [&](const char* on) {
    // An ASSERT leaves only the function it stands in, here the lambda, which must therefore
    // return nothing. After such a failure the test itself goes on to the save.
    for (const auto& [key, a] : switches) {
      ASSERT_NE(a, nullptr) << key;
      ASSERT_TRUE(a->isCheckable()) << key;
      // The blocker ends with each turn of the loop, so an action is silent only while it is being
      // set and has its signals back before the save.
      const QSignalBlocker blocker(a);
      // A null name switches every action off, and the test for null also keeps qstrcmp from
      // deciding that case. With "LinearMode", only the action in that row is checked and the
      // other twenty are unchecked.
      a->setChecked(on && qstrcmp(on, key) == 0);
    }
  };
  // Stands for the turn in which nothing is on. That turn would show a key that is stored as true
  // whatever its switch says.
  const char* const allOff = nullptr;
  std::vector<const char*> turns{allOff};
  for (const auto& s : switches) turns.push_back(s.first);
  // Twenty-one switches and the all-off turn make 22 saves. If LinearMode and OEShow were stored
  // under each other's keys, the LinearMode turn would read false for LinearMode and true for
  // OEShow, and both would be reported.
  for (const char* on : turns) {
    SCOPED_TRACE(on ? on : "all off");
    setAll(on);
    window.lifecycleController()->saveProgramState();
    // Opened anew for each turn, after the save, so the values compared are those of this turn.
    KMO_Settings lastUsed("LastUsed");
    for (const auto& s : switches)
      EXPECT_EQ(lastUsed.value(QLatin1String(s.first)).toBool(), on && qstrcmp(on, s.first) == 0) << s.first;
  }
}

// The numbers of the thumbnail views and the panels are stored as they
// stand, each under its own key.
TEST_F(ClosingFreshWindow, ThumbnailViewAndPanelNumbersAreStoredUnderTheirKeys) {
  const kmo_gui_t& gui = window.gui();
  ASSERT_NE(window.thumbnailData(), nullptr);
  ASSERT_NE(gui.filmstripWindow, nullptr);
  ASSERT_NE(gui.statsWindow, nullptr);
  ASSERT_NE(gui.histogramWindow, nullptr);
  // Distinct values, so that one field stored under another's key shows.
  const auto fill = [](thumb_params_t& p, int base) {
    // Each number is the base plus its own offset: with base 100 the width is 101, the file name
    // mode 102 and the margin 107. A value found under the wrong key then tells which field it
    // came from.
    p.thumbnailWidth = base + 1;
    p.square = true;
    p.filenamesMode = base + 2;
    p.ratingMode = base + 3;
    p.tooltipFlags = uint32_t(base + 4);
    p.showIcons = false;
    p.exifFields = base + 5;
    p.exifDisplay = base + 6;
    p.showLocked = true;
    p.hMargin = base + 7;
  };
  // The bases lie 100 apart and the offsets go no higher than 7, so no number of the grid can be
  // mistaken for one of the filmstrip.
  fill(window.thumbnailData()->gridParams, 100);
  fill(window.thumbnailData()->filmstripParams, 200);
  gui.statsWindow->tableLines = 6;
  gui.histogramWindow->lockedHeight = 137;
  ASSERT_NE(gui.xmpWindow, nullptr);
  gui.xmpWindow->setTitleLines(2);
  gui.xmpWindow->setDescriptionLines(0);
  // One call sets two things that are stored apart: the switch, read back as MoveAfterSet, and the
  // position 2, read back as MoveAfterIndex.
  gui.xmpWindow->restoreMoveAfter(true, 2);
  window.lifecycleController()->saveProgramState();

  KMO_Settings lastUsed("LastUsed");
  // Both views use the same key endings behind their own prefix, so one loop covers both:
  // GridThumbnailWidth must be 101 and FilmstripThumbnailWidth 201.
  for (const auto& [prefix, base] : {std::pair<const char*, int>{"Grid", 100}, {"Filmstrip", 200}}) {
    SCOPED_TRACE(prefix);
    const auto value = [&](const char* name) {
      return lastUsed.value(QLatin1String(prefix) + QLatin1String(name));
    };
    EXPECT_EQ(value("ThumbnailWidth").toInt(), base + 1);
    EXPECT_TRUE(value("ThumbnailSquare").toBool());
    EXPECT_EQ(value("Filenames").toInt(), base + 2);
    EXPECT_EQ(value("Rating").toInt(), base + 3);
    EXPECT_EQ(value("TooltipMode").toInt(), base + 4);
    EXPECT_FALSE(value("ShowIcons").toBool());
    EXPECT_EQ(value("ExifFields").toInt(), base + 5);
    EXPECT_EQ(value("ExifDisplay").toInt(), base + 6);
    EXPECT_TRUE(value("ShowLocked").toBool());
  }
  // The margin is looked up for the grid alone, outside the loop: 100 + 7. The filmstrip's 207
  // would show here if the wrong view's margin were stored.
  EXPECT_EQ(lastUsed.value(QStringLiteral("GridHMargin")).toInt(), 107);
  EXPECT_EQ(lastUsed.value(QStringLiteral("StatsWindowLines")).toInt(), 6);
  EXPECT_EQ(lastUsed.value(QStringLiteral("LockedHistogramHeight")).toInt(), 137);
  EXPECT_EQ(lastUsed.value(QStringLiteral("XMPWTitleLines")).toInt(), 2);
  EXPECT_EQ(lastUsed.value(QStringLiteral("XMPWDescr")).toInt(), 0);
  EXPECT_TRUE(lastUsed.value(QStringLiteral("MoveAfterSet")).toBool());
  EXPECT_EQ(lastUsed.value(QStringLiteral("MoveAfterIndex")).toInt(), 2);
}

// The recent lists, the filters, the sort order, the grid mode, the working
// folder, the shown image's slot and the primary view's channel and grid
// are stored as they stand, each under its own key.
TEST_F(ClosingFreshWindow, TheListsFiltersAndViewModesAreStoredAsTheyStand) {
  const kmo_gui_t& gui = window.gui();
  ASSERT_TRUE(gui.sortFilterWindow && gui.gridContainer && gui.centralStack &&
              window.thumbnailsController()->hosts().filter() && window.openingRoad());
  window.root().actions.recentFiles() = QStringList{QStringLiteral("/p/a.cr2"), QStringLiteral("/p/b.cr2")};
  window.root().actions.recentFolders() = QStringList{QStringLiteral("/p"), QStringLiteral("/q")};
  // A reference to the filter the window itself uses, so codes added here are what the save sees,
  // and the same object serves for the expected values later.
  KMO_FilesFilterPass& pass = window.thumbnailsController()->hosts().filter()->pass;
  // A different code goes into each of the three filters, so that two of them stored under each
  // other's keys would not compare equal.
  pass.currentFilter.addCode(513);
  pass.toggledFilter.addCode(1025);
  pass.rememberedFilter.addCode(2049);
  gui.sortFilterWindow->setSortOrder(0x102u);
  KMO_Scene* scene = gui.viewGrid->scene(-1);
  scene->channel = CHANNEL_GREEN;
  scene->overlayIndex = 3;
  window.displayController()->controls().setFocusPeaking(4);
  // With no current image, the save has to fall back on the slot chosen last, which is 2. The last
  // part of this test covers the other case.
  window.openingRoad()->state().currentImageIndex = -1;
  window.openingRoad()->state().lastChosenImageIndex = 2;
  window.stateForTest().prefs.ints[pref_key::TipsShowAtStartup] = 7;
  QTemporaryDir working;
  // The working folder belongs to the whole process, so the old one is kept to be put back once
  // the save has read the temporary one.
  const QString before = QDir::currentPath();
  QDir::setCurrent(working.path());
  // Page 1 of the stack is the grid. The events are run before the save because the check below
  // needs the grid to be really visible.
  gui.centralStack->setCurrentIndex(1);
  settle();
  ASSERT_TRUE(gui.gridContainer->isVisible());
  window.lifecycleController()->saveProgramState();
  // Put back before the temporary folder is deleted at the end of the test, so the process is not
  // left in a folder that is gone.
  QDir::setCurrent(before);

  KMO_Settings top;
  EXPECT_EQ(top.value(QStringLiteral("recentFileList")).toStringList(),
            QStringList({QStringLiteral("/p/a.cr2"), QStringLiteral("/p/b.cr2")}));
  EXPECT_EQ(top.value(QStringLiteral("recentFolderList")).toStringList(),
            QStringList({QStringLiteral("/p"), QStringLiteral("/q")}));
  KMO_Settings lastUsed("LastUsed");
  // The expected list comes from the same conversion function, so these three checks are about
  // which filter lands under which key, not about how a code is written as text.
  EXPECT_EQ(lastUsed.value(QStringLiteral("folderFilterActive")).toStringList(),
            filterSettingsToStringList(pass.currentFilter));
  EXPECT_EQ(lastUsed.value(QStringLiteral("folderFilterDisabled")).toStringList(),
            filterSettingsToStringList(pass.toggledFilter));
  EXPECT_EQ(lastUsed.value(QStringLiteral("folderFilterSaved")).toStringList(),
            filterSettingsToStringList(pass.rememberedFilter));
  // The code of the remembered filter, 2049, also appears alone as text under this key; neither
  // the current filter's 513 nor the toggled filter's 1025 may be found here.
  EXPECT_EQ(lastUsed.value(QStringLiteral("FilesFilter")).toString(), QStringLiteral("2049"));
  // Compared with what the panel reports and not with the number passed in. As a missing key would
  // read as 0, the next line makes sure that the expected order is not 0 itself.
  EXPECT_EQ(lastUsed.value(QStringLiteral("FileSortOrder")).toUInt(), gui.sortFilterWindow->getSortOrder());
  EXPECT_NE(gui.sortFilterWindow->getSortOrder(), 0u);
  EXPECT_TRUE(lastUsed.value(QStringLiteral("MainWindowMode")).toBool());
  // Both paths are made canonical first, since a temporary folder can be reached through a
  // symbolic link and the same folder may then be spelled in two ways.
  EXPECT_EQ(QDir(lastUsed.value(QStringLiteral("WorkingFolder")).toString()).canonicalPath(),
            QDir(working.path()).canonicalPath());
  EXPECT_EQ(lastUsed.value(QStringLiteral("ChannelMask")).toInt(), int(CHANNEL_GREEN));
  EXPECT_EQ(lastUsed.value(QStringLiteral("OverlayGrid")).toInt(), 3);
  EXPECT_EQ(lastUsed.value(QStringLiteral("FocusPeakMode")).toInt(), 4);
  EXPECT_EQ(lastUsed.value(QStringLiteral("lastImageIndex")).toInt(), 2) << "the slot chosen last";
  // Read through the top-level store: the preferences have their own group and are not part of
  // LastUsed.
  EXPECT_EQ(top.value(QStringLiteral("Prefs/TipsShowAtStartup")).toInt(), 7);

  // The sort panel's options and open groups, the made dialogs' switches.
  gui.sortFilterWindow->setSortPanelOptions(STATS_SHOW_ZERO);
  gui.sortFilterWindow->loadExpanded({QStringLiteral("2"), QStringLiteral("4")});
  KMO_RenameDialog* rename = window.root().dialogs.renameDialog();
  KMO_subfolderDialog* subfolder = window.root().dialogs.subfolderDialog();
  ASSERT_TRUE(rename && subfolder);
  for (QCheckBox* box :
       {rename->historyCheck, rename->useLastCheck, rename->useLastSingleCheck, rename->extendedCheck})
    box->setChecked(true);
  subfolder->setCompleterEnabled(true);
  window.lifecycleController()->saveProgramState();
  {
    KMO_Settings stored("LastUsed");
    EXPECT_EQ(stored.value(QStringLiteral("SortPanelOptions")).toUInt(), unsigned(STATS_SHOW_ZERO));
    QStringList open = stored.value(QStringLiteral("SortPanelExpanded")).toStringList();
    // Sorted because only the set of open groups matters here, not the order in which the panel
    // lists them.
    open.sort();
    EXPECT_EQ(open, QStringList({QStringLiteral("2"), QStringLiteral("4")}));
    for (const char* key : {"RenameCompleterEnabled", "RenameUseLastUsed", "RenameUseLastUsedSinge",
                            "RenameExtendedEnabled", "FastCopyCompleterEnabled"})
      EXPECT_TRUE(stored.value(QLatin1String(key)).toBool()) << key;
  }
  // The single-file box counts only beside its use-last box.
  rename->useLastCheck->setChecked(false);
  rename->extendedCheck->setChecked(false);
  subfolder->setCompleterEnabled(false);
  window.lifecycleController()->saveProgramState();
  {
    KMO_Settings stored("LastUsed");
    for (const char* key :
         {"RenameUseLastUsed", "RenameUseLastUsedSinge", "RenameExtendedEnabled", "FastCopyCompleterEnabled"})
      EXPECT_FALSE(stored.value(QLatin1String(key)).toBool()) << key;
    // The history box was left checked. Its key staying true shows that the second save follows
    // each box and does not simply clear the whole dialog's settings.
    EXPECT_TRUE(stored.value(QStringLiteral("RenameCompleterEnabled")).toBool());
  }

  // The single view shown, an image slot in use: both are stored anew.
  gui.centralStack->setCurrentIndex(0);
  settle();
  // The slot chosen last is still 2, so finding 1 below shows that a current image takes
  // precedence over it.
  window.openingRoad()->state().currentImageIndex = 1;
  window.lifecycleController()->saveProgramState();
  KMO_Settings again("LastUsed");
  EXPECT_FALSE(again.value(QStringLiteral("MainWindowMode")).toBool());
  EXPECT_EQ(again.value(QStringLiteral("lastImageIndex")).toInt(), 1);
  // The next window of this run starts without these.
  for (const char* key : {"recentFileList", "recentFolderList", "Prefs/TipsShowAtStartup", "LastUsed"})
    top.remove(QLatin1String(key));
}

// The close stops the window's timers, puts away the small dialogs a user
// left open, shows the status bar again for the next start and marks the
// thumbnails as closing, so that nothing starts under the shut-down.
TEST(MainWindowClosing, TheCloseStopsTheTimersAndPutsAwayTheOpenDialogs) {
  {
    KMO_Settings store;
    store.setValue(QStringLiteral("LastRunWasClosed"), 0);
  }
  {
    KMO_MainWindow window;
    window.show();
    settle();
    const kmo_gui_t& gui = window.gui();
    ASSERT_NE(gui.manualWBDialog, nullptr);
    ASSERT_NE(gui.dateRangeEdit, nullptr);
    ASSERT_NE(window.thumbnailData(), nullptr);
    gui.manualWBDialog->show();
    gui.dateRangeEdit->show();
    KMO_Slideshow_dialog* slideshow = window.root().dialogs.slideshowDialog();
    KMO_subfolderDialog* subfolder = window.root().dialogs.subfolderDialog();
    ASSERT_TRUE(slideshow && subfolder);
    slideshow->show();
    subfolder->show();
    // Hidden on purpose, so that the check after the close can tell whether the closing brought it
    // back.
    window.statusBar()->hide();
    ASSERT_TRUE(window.root().caches.fileNameCache() && window.root().foldersData);
    window.root().foldersData->blockSignals(false);  // as the end of the start-up leaves it
    QTimeLine* const timelines[] = {window.root().periodicTimeline, window.root().animatedWBTimeline,
                                    window.thumbnailData()->cleanupTimeline,
                                    window.root().caches.fileNameCache()->timeline()};
    // A timeline may not have been made in this window, so null entries are passed over here and
    // again in the check after the close.
    for (QTimeLine* timeline : timelines) {
      if (!timeline) continue;
      // A loop count of 0 makes a QTimeLine run until it is stopped. With a finite count it could
      // end by itself, and the check below would pass without the close having done anything.
      timeline->setLoopCount(0);
      timeline->start();
    }
    // The update check's timeline runs from construction; the bottom bar
    // holds its items.
    QTimeLine* updateCheck = window.help().updateCheckTimeline();
    ASSERT_NE(updateCheck, nullptr);
    EXPECT_EQ(updateCheck->state(), QTimeLine::Running);
    QList<QWidget*> shownItems;
    // Only the items not hidden at this point are collected, as those hidden already would prove
    // nothing. The list must not be empty, or the loop after the close would check nothing.
    for (QWidget* item : gui.bottomBar.items())
      if (item && !item->isHidden()) shownItems << item;
    ASSERT_FALSE(shownItems.isEmpty());
    window.close();
    EXPECT_TRUE(window.thumbnailData()->closing);
    // Any state but Running will do, so a paused timeline passes as well as a stopped one.
    for (QTimeLine* timeline : timelines)
      if (timeline) EXPECT_NE(timeline->state(), QTimeLine::Running);
    EXPECT_NE(updateCheck->state(), QTimeLine::Running);
    // isHidden() tells whether the item itself was hidden. isVisible() would be false for every
    // child of a closed window and so could not show that the item was taken out.
    for (QWidget* item : shownItems) EXPECT_TRUE(item->isHidden()) << "the bottom bar's items are taken out";
    EXPECT_FALSE(gui.manualWBDialog->isVisible());
    EXPECT_FALSE(gui.dateRangeEdit->isVisible());
    EXPECT_EQ(gui.dateRangeEdit->result(), QDialog::Rejected);
    for (QDialog* dialog : {static_cast<QDialog*>(slideshow), static_cast<QDialog*>(subfolder)}) {
      EXPECT_FALSE(dialog->isVisible()) << qPrintable(dialog->metaObject()->className());
      EXPECT_EQ(dialog->result(), QDialog::Rejected) << qPrintable(dialog->metaObject()->className());
    }
    // The caches' late answers are handed back unshown; the folder tree
    // sends nothing more.
    EXPECT_TRUE(window.openingRoad()->state().closing);
    // The signals were unblocked before the close, so a block found here was set by the closing.
    EXPECT_TRUE(window.root().foldersData->signalsBlocked());
    // Again the bar's own hidden flag is asked: with its window closed the bar cannot be visible,
    // yet it must no longer be marked as hidden.
    EXPECT_FALSE(window.statusBar()->isHidden());
    EXPECT_EQ(window.initialised(), -1);
  }
  KMO_Logger::joinThread();
  logger_set_mode(1);
}
