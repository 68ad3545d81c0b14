// The side panels as a group: their stored opacities and wishes, hide-all
// in its three modes, the default layout, the two message areas, the
// file-name filter command and the pause of the folder refresh.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "browse/filelist/base/kmo_filenamecache.h"
#include "browse/opening/base/kmo_clock_port.h"
#include "folders/folders_data.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_filesystemtree.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "tests/support/wait_events.h"
#include "thumbnails/control/file_filter_commands.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "window/window_caches.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_mainwindow_panel_state_test {

namespace {

using kmo::test::settle;

// The fixture gives each test a shown main window of known position and size, and the tests drive
// its panels through the layout controller, the gui object and the actions. Preferences are
// changed in the running window through stateForTest, so they take effect without a new
// construction. The window is a member and is therefore constructed before SetUp clears the
// "LastUsed" group, so nothing stored in SetUp or in a test body reaches its constructor. After a
// change that Qt finishes through events, settle has to run before the result is read.
class PanelState : public testing::Test {
 protected:
  void SetUp() override {
    KMO_Settings().remove(QStringLiteral("LastUsed"));
    // The window covers x 100 to 899 and y 100 to 699. The tests rely on this when they place
    // floating panels inside or outside it.
    window.setGeometry(100, 100, 800, 600);
    window.show();
    settle();
  }
  QVector<KMO_DockWidget*> panels() const { return window.gui().persistencePanels(); }
  QAction* action(const char* id) { return window.keyact().action_map.value(QLatin1String(id)); }
  // Which panels carry the hide-all cause, in persistence order.
  QVector<bool> hiddenByHideAll() const {
    QVector<bool> out;
    // Only the hide-all bit is tested, because hideCauses is a mask and a panel may be hidden for
    // other reasons at the same time.
    for (const KMO_DockWidget* panel : panels()) out << ((panel->hideCauses & KMO_DW_HideAll) != 0);
    return out;
  }
  void floatAt(KMO_DockWidget* panel, const QRect& geometry) {
    // Floating comes first: while a panel is docked, the main window's layout decides its geometry
    // and would override the rectangle.
    panel->setFloating(true);
    panel->setGeometry(geometry);
    settle();
  }

  KMO_MainWindow window;
};

TEST_F(PanelState, OpacityAndWishesAreStoredTruncatedAndReadBackFromShortAndEarlierLists) {
  KMO_Settings lastUsed("LastUsed");
  // The value is cut, not rounded: 0.9995 gives 999 where rounding would give 1000.
  window.gui().xmpWindow->setOpacity(0.9995f);
  // 0.7f lies slightly below 0.7. Multiplied by 1000 in float it becomes exactly 700, but in
  // double it would stay just under and be cut to 699, so the precision of the product matters.
  window.gui().exifWindow->setOpacity(0.7f);
  window.gui().statsWindow->setManualVisible(false);
  window.gui().storeOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  window.gui().storeVisibility(lastUsed, QStringLiteral("dockWidgetsVisibility"));
  EXPECT_EQ(lastUsed.value(QStringLiteral("oxs_dockWidgetsOpacity")).toString(), "1000;999;700;1000;1000;1000;1000;1000");
  // The lists have eight items for seven panels, and the first belongs to none of those checked
  // here. XMP is at index 1, EXIF at 2, histogram at 3 and statistics at 4, which is where the 0
  // stands.
  EXPECT_EQ(lastUsed.value(QStringLiteral("oxs_dockWidgetsVisibility")).toString(), "1;1;1;1;0;1;1;1");

  // A short text with an item that is no number.
  lastUsed.setValue(QStringLiteral("oxs_dockWidgetsOpacity"), "1000;500;x");
  // Index 1 hides XMP, index 2 is empty and leaves EXIF visible, and statistics at index 4 lies
  // past the end and is visible too.
  lastUsed.setValue(QStringLiteral("oxs_dockWidgetsVisibility"), "1;0;;1");
  window.stateForTest().gui.loadOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  // The last argument hides the folders panel whatever the list says; its item is missing here,
  // which alone would leave it visible.
  window.stateForTest().gui.loadVisibility(lastUsed, QStringLiteral("dockWidgetsVisibility"), true);
  EXPECT_FLOAT_EQ(window.gui().xmpWindow->floatOpacity, 0.5f);
  // An item that is no number reads as 0, while a missing item, as for the histogram below, reads
  // as fully opaque.
  EXPECT_FLOAT_EQ(window.gui().exifWindow->floatOpacity, 0.0f);
  EXPECT_FLOAT_EQ(window.gui().histogramWindow->floatOpacity, 1.0f);
  EXPECT_FALSE(window.gui().xmpWindow->manualVisible);
  EXPECT_TRUE(window.gui().exifWindow->manualVisible) << "an empty item";
  EXPECT_TRUE(window.gui().statsWindow->manualVisible) << "past the end of the list";
  EXPECT_FALSE(window.gui().foldersWindow->manualVisible) << "folders hidden at start";

  // The earlier list form wins over the text; storing the text again
  // removes it, so that what was stored last is what is read.
  lastUsed.setValue(QStringLiteral("dockWidgetsOpacity"), QVariantList{1.0, 0.25});
  // The earlier form is a list of fractions under the key without the "oxs_" prefix. XMP is again
  // at index 1, so 0.25 replaces the 0.5 read from the text.
  window.stateForTest().gui.loadOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  EXPECT_FLOAT_EQ(window.gui().xmpWindow->floatOpacity, 0.25f);
  window.gui().xmpWindow->setOpacity(0.8f);
  window.gui().storeOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  EXPECT_FALSE(lastUsed.contains(QStringLiteral("dockWidgetsOpacity")));
  // The panel is moved away from 0.8 first, so the last check passes only if loading really
  // restores the stored value.
  window.gui().xmpWindow->setOpacity(1.0f);
  window.stateForTest().gui.loadOpacity(lastUsed, QStringLiteral("dockWidgetsOpacity"));
  EXPECT_FLOAT_EQ(window.gui().xmpWindow->floatOpacity, 0.8f);
}

// Mode 0 hides every panel, mode 1 spares a floating panel outside the window, and mode 2 spares
// floating panels wherever they are. EXIF starts at x 1200, beyond the right edge at 899, so it
// stays in modes 1 and 2; the histogram lies within the window and stays only in mode 2.
TEST_F(PanelState, HideAllModesTreatFloatingPanelsInsideAndOutsideTheWindow) {
  KMO_DockWidget* inside = window.gui().histogramWindow;
  KMO_DockWidget* outside = window.gui().exifWindow;
  floatAt(inside, QRect(200, 200, 200, 200));
  floatAt(outside, QRect(1200, 100, 200, 200));
  // If the histogram were still docked, mode 2 would hide it and the third case would fail for the
  // wrong reason.
  ASSERT_TRUE(inside->isFloating());
  QAction* hideAll = action("HideAll");
  ASSERT_NE(hideAll, nullptr);
  // Persistence order: XMP, EXIF, histogram, statistics, filmstrip, folders, sort and filter.
  const struct {
    int mode;
    QVector<bool> hidden;
  } cases[] = {{0, {true, true, true, true, true, true, true}},
               {1, {true, false, true, true, true, true, true}},
               {2, {true, false, false, true, true, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    window.stateForTest().prefs.ints[pref_key::DoNotHideOutsideWindows] = c.mode;
    // hideAllWindows follows the checked state of the action, so that is set first. setChecked
    // does not emit triggered, hence the direct call.
    hideAll->setChecked(true);
    window.layoutController()->hideAllWindows();
    EXPECT_EQ(hiddenByHideAll(), c.hidden);
    hideAll->setChecked(false);
    window.layoutController()->hideAllWindows();
    EXPECT_EQ(hiddenByHideAll(), QVector<bool>(7, false));
    EXPECT_TRUE(outside->isVisible()) << "the user still wants it";
  }
}

// Hide-all through the bottom bar's button: the button turns the command
// over (it is no toggle of its own), shows the icon of the next step, and
// takes the status bar along only under its preference; showing the panels
// again always brings the status bar back.
TEST_F(PanelState, TheHideAllButtonTurnsTheCommandAndTakesTheStatusBarOnlyWhenAsked) {
  QAction* hideAll = action("HideAll");
  KMO_BB_SVGIconButton* button = window.gui().bottomBar.hidePanels;
  ASSERT_TRUE(hideAll && button);
  for (const int withStatusBar : {0, 1}) {
    SCOPED_TRACE(withStatusBar);
    // Mode 0 spares no panel, which the expectation of seven hidden panels depends on.
    window.stateForTest().prefs.ints[pref_key::DoNotHideOutsideWindows] = 0;
    window.stateForTest().prefs.ints[pref_key::HideStatusBarWithWindows] = withStatusBar;
    ASSERT_FALSE(hideAll->isChecked());
    button->click();
    settle();
    EXPECT_TRUE(hideAll->isChecked());
    EXPECT_EQ(hiddenByHideAll(), QVector<bool>(7, true));
    EXPECT_EQ(button->iconFile, QStringLiteral(":/svg/dock-show.svg"));
    EXPECT_EQ(window.statusBar()->isHidden(), withStatusBar == 1);
    button->click();
    settle();
    EXPECT_FALSE(hideAll->isChecked());
    EXPECT_EQ(hiddenByHideAll(), QVector<bool>(7, false));
    EXPECT_EQ(button->iconFile, QStringLiteral(":/svg/dock-hide.svg"));
    EXPECT_FALSE(window.statusBar()->isHidden());
  }
}

// The reset starts from several disturbances at once: one panel floating inside the window, one
// outside, one hidden by the user, and hide-all on top.
TEST_F(PanelState, ResetLeavesNoPanelFloatingAndHideAllOff) {
  floatAt(window.gui().histogramWindow, QRect(200, 200, 200, 200));
  floatAt(window.gui().filmstripWindow, QRect(1200, 100, 300, 200));
  window.gui().statsWindow->setManualVisible(false);
  action("HideAll")->setChecked(true);
  window.layoutController()->hideAllWindows();

  window.layoutController()->resetDockPositions();
  settle();
  EXPECT_FALSE(action("HideAll")->isChecked());
  for (KMO_DockWidget* panel : panels()) {
    SCOPED_TRACE(panel->objectName().toStdString());
    EXPECT_FALSE(panel->isFloating());
    // This is stricter than hiddenByHideAll: no cause at all may remain, so the user's own hiding
    // of the statistics panel must be undone as well.
    EXPECT_EQ(panel->hideCauses, 0u);
  }
  EXPECT_TRUE(window.gui().statsWindow->manualVisible);
  EXPECT_EQ(window.dockWidgetArea(window.gui().histogramWindow), Qt::RightDockWidgetArea);
  EXPECT_EQ(window.dockWidgetArea(window.gui().filmstripWindow), Qt::BottomDockWidgetArea);
  EXPECT_EQ(window.dockWidgetArea(window.gui().foldersWindow), Qt::LeftDockWidgetArea);
  EXPECT_EQ(window.dockWidgetArea(window.gui().sortFilterWindow), Qt::RightDockWidgetArea);
}

// The reset shows the favourite folders again and gives a squeezed list a
// third of the tree's height; the rating panel's command follows whether
// XMP is in use, and without XMP the panel stays away.
TEST_F(PanelState, ResetBringsTheFavouritesBackWithRoomAndTheRatingPanelWithXmp) {
  KMO_Folders* folders = window.gui().foldersWindow;
  ASSERT_TRUE(folders && folders->favoritePanel && folders->splitter && folders->favouritesAction);
  QAction* xmpToggle = action("Window_XMP");
  ASSERT_NE(xmpToggle, nullptr);
  // Running without XMP first means the second round also shows that the reset enables a command
  // which an earlier reset disabled.
  for (const int useXmp : {0, 1}) {
    SCOPED_TRACE(useXmp);
    window.stateForTest().prefs.ints[pref_key::UseXMP] = useXmp;
    // The panel is wanted before the reset, so finding it unwanted in the round without XMP is the
    // work of the reset.
    window.gui().xmpWindow->setManualVisible(true);
    // Panel, flag and menu entry are switched off separately, because the reset has to bring all
    // three back into agreement.
    folders->favoritePanel->hide();
    folders->favouritesVisible = false;
    folders->favouritesAction->setChecked(false);
    settle();
    folders->splitter->setSizes({folders->splitter->height(), 0});
    settle();
    // The list must really start squeezed, or the share measured after the reset would prove
    // nothing.
    ASSERT_LE(folders->splitter->sizes().last(), 9);
    window.layoutController()->resetDockPositions();
    settle();
    EXPECT_FALSE(folders->favoritePanel->isHidden());
    EXPECT_TRUE(folders->favouritesVisible);
    EXPECT_TRUE(folders->favouritesAction->isChecked());
    // The tree comes first and the favourites last. With a tree of 300 and a list of 0, a third
    // moves over and leaves 200 and 100, and 100 of 300 is the expected share; the tolerance
    // allows for whole pixels.
    const QList<int> sizes = folders->splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // A third of the tree's share moved over, whatever height the docked
    // panel has now.
    EXPECT_NEAR(double(sizes.last()) / (sizes.first() + sizes.last()), 1.0 / 3, 0.03)
        << sizes.first() << " " << sizes.last();
    EXPECT_EQ(xmpToggle->isEnabled(), useXmp == 1);
    EXPECT_EQ(window.gui().xmpWindow->manualVisible, useXmp == 1);
    EXPECT_EQ(window.dockWidgetArea(window.gui().exifWindow), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window.dockWidgetArea(window.gui().xmpWindow), Qt::RightDockWidgetArea);
    EXPECT_EQ(window.dockWidgetArea(window.gui().statsWindow), Qt::RightDockWidgetArea);
  }
}

// Area 0 is the message label of the image view and area 1 that of the thumbnail grid. In both,
// page 0 is the normal content and page 1 the message.
TEST_F(PanelState, LongMessageNeedsForceAndHidingTwiceIsHarmless) {
  kmo_gui_t& gui = window.stateForTest().gui;
  QStackedWidget* pages = gui.viewGrid->container(-1)->pages;
  // To fit into the 800 pixel wide window, each of the 400 letters would have to be at most two
  // pixels wide, so the text is too wide in either area.
  const QString longText(400, QLatin1Char('W'));
  for (int area : {0, 1}) {
    SCOPED_TRACE(area);
    QLabel* label = area == 0 ? static_cast<QLabel*>(gui.viewGrid->messageLabel) : gui.gridMessageLabel;
    QStackedWidget* stack = area == 0 ? pages : gui.gridStack;
    // Without force a text that does not fit is refused: the label stays empty and the page does
    // not change.
    gui.showMessage(longText, area, 12, false);
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(stack->currentIndex(), 0);
    gui.showMessage(longText, area, 12, true);
    EXPECT_EQ(label->text(), longText);
    EXPECT_EQ(stack->currentIndex(), 1);
    gui.hideMessage(area);
    // The second call finds nothing to hide and must leave the empty label and page 0 as they are.
    gui.hideMessage(area);
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(stack->currentIndex(), 0);
    gui.showMessage(QStringLiteral("No files"), area, 12, false);
    EXPECT_EQ(label->text(), QStringLiteral("No files"));
    // A message too wide to show leaves none of the one before.
    gui.showMessage(longText, area, 12, false);
    EXPECT_TRUE(label->text().isEmpty());
    gui.hideMessage(area);
  }
}

TEST_F(PanelState, FileNameFilterCommandAlternates) {
  QAction* command = action("FolderFilterFilterByName");
  ASSERT_NE(command, nullptr);
  KMO_SortFilterPanel* panel = window.gui().sortFilterWindow;
  // The panel is hidden first, since turning the filter on must also bring up the panel that holds
  // the search field.
  panel->setManualVisible(false);
  window.thumbnailsController()->filterCommands().turnFilenameFilter();
  settle();
  EXPECT_TRUE(panel->manualVisible);
  EXPECT_TRUE(panel->searchEdit->isVisible());
  // The command's text names what the next use will do, so it offers to disable the filter once
  // the filter is on.
  EXPECT_EQ(command->text(), QStringLiteral("Disable filename filter"));
  window.thumbnailsController()->filterCommands().turnFilenameFilter();
  settle();
  EXPECT_EQ(command->text(), QStringLiteral("Filter files by name"));
  // A third call shows that the command keeps alternating and does not stop after one round.
  window.thumbnailsController()->filterCommands().turnFilenameFilter();
  EXPECT_EQ(command->text(), QStringLiteral("Disable filename filter"));
}

// A clock that stands still: nowUs turns the milliseconds set by the test into microseconds, and
// sleepMs returns at once, so expected times can be computed exactly.
class FixedClock : public KMO_ClockPort {
 public:
  qint64 ms = 0;
  qint64 nowUs() const override { return ms * 1000; }
  void sleepMs(int) override {}
};

TEST_F(PanelState, FolderRefreshPauseIsThreeTimesThePeriodPastThirtyTwoBits) {
  ASSERT_NE(window.root().caches.fileNameCache(), nullptr);
  FixedClock clock;
  // The time is 4294968530 ms, more than 32 bits can hold; cut to 32 bits it would be 1234 and the
  // deadline far too early. The one is widened before the shift because shifting a 32-bit int by
  // 32 is undefined.
  clock.ms = (qint64(1) << 32) + 1234;
  window.root().caches.refreshClock() = &clock;
  // The period is in seconds: three times 2.5 s is the 7500 ms added to the clock below.
  window.stateForTest().prefs.floats[pref_key::DirectoryRefreshPeriod] = 2.5f;
  window.root().caches.supressFolderRefresh();
  EXPECT_EQ(window.root().caches.fileNameCache()->noRefreshUntilMs.load(), clock.ms + 7500);
  // The folder tree is checked only if it exists, and it must get the same deadline as the file
  // name cache.
  if (window.root().foldersData && window.root().foldersData->tree) {
    EXPECT_EQ(window.root().foldersData->tree->noRefreshUntilMs.load(), clock.ms + 7500);
  }
  // The clock is a local object while the window belongs to the fixture and outlives it, so the
  // pointer must be taken back before the test returns. The checks in between use EXPECT, since a
  // failing ASSERT would leave before this line.
  window.root().caches.refreshClock() = nullptr;
}

}  // namespace
}  // namespace app_mainwindow_panel_state_test
