// The interface style put on the window's parts: each part wears the sheet
// of its own entry in the style table.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "mainwindow/kmo_mainwindow.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/control/prefs_controller.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "widgets/kmo_gui.h"

namespace prefs_controller_interface_test {

namespace {

// A sheet that names its entry, so that one part given another's sheet shows.
QString sheetOf(const char* entry) { return QStringLiteral("QWidget { margin: 0px; } /* %1 */").arg(QLatin1String(entry)); }

TEST(PrefsControllerInterface, EveryPartOfTheGridAreaWearsItsOwnSheet) {
  KMO_MainWindow window;
  const kmo_gui_t& gui = window.gui();
  ASSERT_TRUE(gui.gridContainer && gui.gridMessageLabel && gui.gridHeader && gui.gridParamsButton);
  ASSERT_TRUE(gui.gridHeaderLabel1 && gui.gridHeaderLabel2);
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->gridView && window.thumbnailData()->filmstripView);
  ASSERT_NE(gui.statsWindow, nullptr);
  QHash<QString, QString>& table = window.stateForTest().style.styleTable;
  for (const char* entry : {"gridContainerStyle", "gridMessageStyle", "gridTitleStyle", "gridButtonStyle",
                            "filmgridStyle", "gridTitileWidgetStyle", "gridFolderStyle", "mainWindowStyle",
                            "secondaryViewStyle"})
    table[QLatin1String(entry)] = sheetOf(entry);
  window.thumbnailData()->gridView->checkIndicatorSize = QSize(-1, -1);
  window.thumbnailData()->filmstripView->checkIndicatorSize = QSize(-1, -1);
  gui.gridParamsButton->setIcon(QIcon());
  window.stateForTest().prefs.ints[pref_key::StatsPanelExtraHeight] = 5;

  window.prefsController()->applyInterface(false);

  EXPECT_EQ(gui.gridContainer->styleSheet(), sheetOf("gridContainerStyle"));
  EXPECT_EQ(gui.gridMessageLabel->styleSheet(), sheetOf("gridMessageStyle"));
  // The header's sheet of the thumbnail grid comes last.
  EXPECT_EQ(gui.gridHeader->styleSheet(), sheetOf("gridTitileWidgetStyle"));
  EXPECT_EQ(gui.gridParamsButton->styleSheet(), sheetOf("gridButtonStyle"));
  EXPECT_FALSE(gui.gridParamsButton->icon().isNull());
  EXPECT_EQ(gui.gridHeaderLabel1->styleSheet(), sheetOf("gridFolderStyle"));
  EXPECT_EQ(gui.gridHeaderLabel2->styleSheet(), sheetOf("gridFolderStyle"));
  EXPECT_EQ(window.thumbnailData()->gridView->styleSheet(), sheetOf("filmgridStyle"));
  // Both thumbnail views size their check-mark hot spot by the style's box.
  for (const KMO_ThumbView* view : {window.thumbnailData()->gridView, window.thumbnailData()->filmstripView}) {
    EXPECT_GT(view->checkIndicatorSize.width(), 0);
    EXPECT_GT(view->checkIndicatorSize.height(), 0);
  }
  EXPECT_EQ(gui.statsWindow->extraHeight, 5);
  // The window and every image view with its message take theirs too.
  EXPECT_EQ(window.styleSheet(), sheetOf("mainWindowStyle"));
  ASSERT_NE(gui.viewGrid, nullptr);
  for (int view = -1; view < 3; ++view) {
    ASSERT_NE(gui.viewGrid->view(view), nullptr) << view;
    EXPECT_EQ(gui.viewGrid->view(view)->styleSheet(), sheetOf("secondaryViewStyle")) << view;
  }
  EXPECT_EQ(gui.viewGrid->messageLabel->styleSheet(), sheetOf("gridMessageStyle"));
}

// Every dock panel of the window wears the panel entries of the info
// table and the menu sheet once the interface is applied.
TEST(PrefsControllerInterface, EveryDockPanelWearsThePanelEntries) {
  KMO_MainWindow window;
  const kmo_gui_t& gui = window.gui();
  kmo_interface_style_t& style = window.stateForTest().style;
  for (const char* entry : {"DockWidgetBg", "DockWidgetTitle"})
    style.infoStyleTable[QLatin1String(entry)] = sheetOf(entry);
  style.menuStyle = sheetOf("menuStyle");

  window.prefsController()->applyInterface(false);

  const std::pair<const char*, KMO_DockWidget*> panels[] = {
      {"histogram", gui.histogramWindow}, {"stats", gui.statsWindow},         {"xmp", gui.xmpWindow},
      {"exif", gui.exifWindow},           {"sort filter", gui.sortFilterWindow}, {"folders", gui.foldersWindow}};
  for (const auto& [name, panel] : panels) {
    SCOPED_TRACE(name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->styleSheet(), sheetOf("DockWidgetBg"));
    EXPECT_EQ(panel->titleLabel->styleSheet(), sheetOf("DockWidgetTitle"));
    EXPECT_EQ(panel->optionsMenu->styleSheet(), sheetOf("menuStyle"));
  }
}

}  // namespace

}  // namespace prefs_controller_interface_test
