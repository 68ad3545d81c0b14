// The main window as its constructor lays it out: the central stacks, the
// seven side panels in their dock areas, the dialogs kept for the run, and
// the interface state given back from the settings of the last run.
#include <QAction>
#include <QDockWidget>
#include <QStackedWidget>
#include <gtest/gtest.h>

#include "browse/opening/control/opening_controller.h"
#include "folders/base/home_folder.h"
#include "folders/kmo_favorite_panel.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_dock_widget.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_settings.h"
#include <QPushButton>

namespace {

// These tests build a whole KMO_MainWindow and check what its constructor made of the stored
// settings. Two helpers write single values, setPref to the "Prefs" group and setLastUsed to the
// "LastUsed" group, and a test calls them before it creates the window, because the constructor is
// the step under test. A test that stores nothing expects the defaults and so needs settings free
// of earlier values. Where several stored values are tried, each round builds a window of its own.
void setPref(const char* key, const QVariant& value) { KMO_Settings("Prefs").setValue(QLatin1String(key), value); }
void setLastUsed(const char* key, const QVariant& value) {
  KMO_Settings("LastUsed").setValue(QLatin1String(key), value);
}

}  // namespace

TEST(MainWindowLayout, SevenPanelsDockInTheirAreasAndBothStacksStartOnTheirFirstPage) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  const struct {
    const char* name;
    Qt::DockWidgetArea area;
  } panels[] = {{"Window_Histogram", Qt::RightDockWidgetArea}, {"Window_Stats", Qt::RightDockWidgetArea},
                {"Window_Filmstrip", Qt::BottomDockWidgetArea}, {"Window_XMP", Qt::RightDockWidgetArea},
                {"Window_SortFilter", Qt::RightDockWidgetArea}, {"Window_Folders", Qt::LeftDockWidgetArea},
                {"Window_EXIF", Qt::LeftDockWidgetArea}};
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.name);
    // The panel is looked up by type and object name, the name Qt also uses to recognise docks in
    // a saved window state, so renaming a panel fails here.
    auto* dock = window.findChild<KMO_DockWidget*>(QLatin1String(panel.name));
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(window.dockWidgetArea(dock), panel.area);
    EXPECT_FALSE(dock->isFloating());
    // Every panel has options worth reaching while docked.
    EXPECT_FALSE(dock->optionsButton->isHidden());
  }
  // The page order counts: the image view is shown first and the container of the grid must stay
  // at index 1, because it is fetched by index here.
  EXPECT_EQ(window.centralWidget(), window.gui().centralStack);
  EXPECT_EQ(window.gui().centralStack->currentWidget(), window.gui().viewGrid);
  EXPECT_EQ(window.gui().centralStack->widget(1)->objectName(), QStringLiteral("gridContainer"));
  EXPECT_EQ(window.gui().gridStack->currentIndex(), 0);
  EXPECT_EQ(window.gui().gridStack->currentWidget(), static_cast<QWidget*>(window.thumbnailData()->gridView));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Kelmora"));
}

TEST(MainWindowLayout, EmptyInterfaceStateGivesThreeStatisticsLinesAndNoFilterToRecall) {
  KMO_MainWindow window;
  EXPECT_EQ(window.gui().statsWindow->tableLines, 3);
  EXPECT_TRUE(window.gui().statsWindow->colorAction->isChecked());
  EXPECT_EQ(window.gui().sortFilterWindow->getSortPanelOptions(), 3u);
  EXPECT_TRUE(window.filesFilter().isEmpty());
  // A command missing from the map comes back as null, so its existence is asserted before its
  // state is read.
  QAction* recall = window.keyact().action_map.value(QStringLiteral("FolderFilterRecall"));
  ASSERT_NE(recall, nullptr);
  EXPECT_FALSE(recall->isEnabled());
  EXPECT_EQ(window.thumbnailData()->gridParams.hMargin, 10);
  // Without a stored list the favourites start with the home folder. A stored empty list is
  // different and stays empty, as the next test shows.
  EXPECT_EQ(window.gui().foldersWindow->favoritePanel->folderList(), QStringList{homeFolder()});
}

TEST(MainWindowLayout, StoredFilterMakesItsRecallAvailable) {
  // The text is split at the semicolons and an item that is no number counts as 0. The expected
  // keys match each value divided by 256: 513 lands under 2, while 0 (from "x") and 2 land under
  // 0.
  setLastUsed("FilesFilter", QStringLiteral("513;x;2"));
  setLastUsed("favoriteFoldersList", QStringList());
  KMO_MainWindow window;
  EXPECT_EQ(window.filesFilter().criteria.value(2), QSet<quint32>{513});
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
  // the single-element set above needs none.
  EXPECT_EQ(window.filesFilter().criteria.value(0), (QSet<quint32>{0, 2}));
  EXPECT_TRUE(window.keyact().action_map.value(QStringLiteral("FolderFilterRecall"))->isEnabled());
  EXPECT_TRUE(window.gui().foldersWindow->favoritePanel->folderList().isEmpty());
}

TEST(MainWindowLayout, TheStoredFavouritesChoiceShowsOrHidesTheirPanelAndChecksItsEntry) {
  for (const bool visible : {false, true}) {
    SCOPED_TRACE(visible);
    setLastUsed("favoriteFoldersVisible", visible);
    KMO_MainWindow window;
    KMO_Folders* folders = window.gui().foldersWindow;
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(folders->favouritesVisible, visible);
    // The window is never shown here, so isVisible would be false in both rounds. isVisibleTo
    // tells whether the panel would appear once the folders panel does.
    EXPECT_EQ(folders->favoritePanel->isVisibleTo(folders), visible);
    QAction* entry = window.keyact().action_map.value(QStringLiteral("Window_FavoriteFolders"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->isChecked(), visible);
  }
  // Removing the key lets later tests in this process start from an absent choice instead of the
  // last round's true.
  KMO_Settings("LastUsed").remove(QStringLiteral("favoriteFoldersVisible"));
}

TEST(MainWindowLayout, SimpleFolderHandlingHidesTheFolderTreeFilterAndTheSubfolderRefresh) {
  setPref("SimpleFoldersHandling", 1);
  KMO_MainWindow window;
  QAction* submenu = window.keyact().submenu_actions.value(112);
  ASSERT_NE(submenu, nullptr);
  EXPECT_FALSE(submenu->isVisible());
  EXPECT_FALSE(submenu->isEnabled());
  EXPECT_FALSE(window.keyact().action_map.value(QStringLiteral("RefreshSubfolderTree"))->isVisible());
}

TEST(MainWindowLayout, FullFolderHandlingKeepsTheFolderTreeFilterAndTheSubfolderRefresh) {
  KMO_MainWindow window;
  EXPECT_TRUE(window.keyact().submenu_actions.value(112)->isVisible());
  EXPECT_TRUE(window.keyact().action_map.value(QStringLiteral("RefreshSubfolderTree"))->isVisible());
}

// A start preference of 0 or below locks everything (255), 1 locks nothing, and 2 takes the stored
// mask, or 255 when none is stored. The check keeps the lowest three bits: 255 & 7 is 7 and 5 & 7
// is 5.
TEST(MainWindowLayout, InitialLockMaskFollowsTheStartPreference) {
  const struct {
    int initial;
    QVariant stored;
    unsigned mask;
  } cases[] = {{0, QVariant(), 255u}, {-3, 5u, 255u}, {1, 5u, 0u}, {2, 5u, 5u}, {2, QVariant(), 255u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial);
    setPref("MultiWindowZoomLockStateInitial", c.initial);
    // An invalid QVariant stands for an absent key. The key has to be removed then, since the
    // round before stored 5 under it.
    if (c.stored.isValid())
      setLastUsed("multiWindowLock", c.stored);
    else
      KMO_Settings("LastUsed").remove(QStringLiteral("multiWindowLock"));
    KMO_MainWindow window;
    // The grid keeps one lock per secondary window.
    EXPECT_EQ(window.gui().viewGrid->lockedMask(), c.mask & 7u);
  }
}

// Modes above zero open page 1, so both 5 and 1 lead there; zero and negative modes open page 0.
TEST(MainWindowLayout, ManualWhiteBalanceDialogShowsThePageOfTheEditMode) {
  const struct {
    int mode;
    int page;
  } cases[] = {{5, 1}, {1, 1}, {0, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    setPref("ManualWBEditMode", c.mode);
    KMO_MainWindow window;
    EXPECT_EQ(window.gui().manualWBDialog->pages->currentIndex(), c.page);
  }
}

TEST(MainWindowLayout, StoredOpacitiesReachThePanels) {
  // Opacities are stored in thousandths, so 500 is read as 0.5 and 250 as 0.25. The XMP panel has
  // the second item and the sort and filter panel the eighth, one place later than their positions
  // among the seven panels.
  setLastUsed("oxs_dockWidgetsOpacity", QStringLiteral("1000;500;1000;1000;1000;1000;1000;250"));
  KMO_MainWindow window;
  EXPECT_FLOAT_EQ(window.gui().xmpWindow->floatOpacity, 0.5f);
  EXPECT_FLOAT_EQ(window.gui().sortFilterWindow->floatOpacity, 0.25f);
}
