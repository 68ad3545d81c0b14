// The interface style put on the window's parts: each part wears the sheet
// of its own entry in the style table.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "folders/kmo_folders.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/control/prefs_controller.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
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
QString sheetOf(const char* entry) {
  return QStringLiteral("QWidget { margin: 0px; } /* %1 */").arg(QLatin1String(entry));
}

TEST(PrefsControllerInterface, EveryPartOfTheGridAreaWearsItsOwnSheet) {
  KMO_MainWindow window;
  const kmo_gui_t& gui = window.gui();
  ASSERT_TRUE(gui.gridContainer && gui.gridMessageLabel && gui.gridHeader && gui.gridParamsButton);
  ASSERT_TRUE(gui.gridHeaderLabel1 && gui.gridHeaderLabel2);
  ASSERT_TRUE(window.thumbnailData() && window.thumbnailData()->gridView &&
              window.thumbnailData()->filmstripView);
  ASSERT_NE(gui.statsWindow, nullptr);
  QHash<QString, QString>& table = window.stateForTest().style.styleTable;
  for (const char* entry :
       {"gridContainerStyle", "gridMessageStyle", "gridTitleStyle", "gridButtonStyle", "filmgridStyle",
        "gridTitileWidgetStyle", "gridFolderStyle", "mainWindowStyle", "secondaryViewStyle"})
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
  for (const KMO_ThumbView* view :
       {window.thumbnailData()->gridView, window.thumbnailData()->filmstripView}) {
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

  const std::pair<const char*, KMO_DockWidget*> panels[] = {{"histogram", gui.histogramWindow},
                                                            {"stats", gui.statsWindow},
                                                            {"xmp", gui.xmpWindow},
                                                            {"exif", gui.exifWindow},
                                                            {"sort filter", gui.sortFilterWindow},
                                                            {"folders", gui.foldersWindow}};
  for (const auto& [name, panel] : panels) {
    SCOPED_TRACE(name);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->styleSheet(), sheetOf("DockWidgetBg"));
    EXPECT_EQ(panel->titleLabel->styleSheet(), sheetOf("DockWidgetTitle"));
    EXPECT_EQ(panel->optionsMenu->styleSheet(), sheetOf("menuStyle"));
  }
}

// Running the style factory makes the style from the preferences; once the
// window has started, the frame around the image also takes the
// background, the focus-peaking colours and the exposure-mark opacity at
// once (clamped at zero); before that, the scenes are left alone.
TEST(PrefsControllerInterface, TheImageFrameFollowsTheBackgroundOnlyOnceStarted) {
  KMO_MainWindow window;
  ASSERT_TRUE(window.gui().viewGrid && window.gui().viewGrid->scene(-1));
  KMO_Prefs& prefs = window.stateForTest().prefs;
  prefs.ints[pref_key::BackgroundTone] = 40;
  prefs.ints[pref_key::FP_EdgeColor] = -3;
  prefs.ints[pref_key::FP_DetailColor] = 4;
  prefs.floats[pref_key::OeUeOpacity] = 0.5f;
  KMO_Scene_SharedBlock& block = window.gui().viewGrid->sharedBlock;
  for (const int state : {0, 1, -1}) {
    SCOPED_TRACE(state);
    window.root().startupState = state;
    block.backgroundGrey = 7;
    block.edgeColorIndex = 7;
    block.detailColorIndex = 7;
    block.exposureMarkOpacity = 0.25f;
    window.stateForTest().style.styleTable.clear();
    window.prefsController()->runStyleFactory();
    EXPECT_FALSE(window.stateForTest().style.styleTable.isEmpty());
    const bool started = state == 1;
    EXPECT_EQ(block.backgroundGrey, started ? 40 : 7);
    EXPECT_EQ(block.edgeColorIndex, started ? 0 : 7);
    EXPECT_EQ(block.detailColorIndex, started ? 4 : 7);
    EXPECT_FLOAT_EQ(block.exposureMarkOpacity, started ? 0.5f : 0.25f);
  }
  // Without a stored opacity the marks are opaque.
  window.root().startupState = 1;
  prefs.floats.remove(pref_key::OeUeOpacity);
  window.prefsController()->runStyleFactory();
  EXPECT_FLOAT_EQ(block.exposureMarkOpacity, 1.0f);
  window.root().startupState = 0;
}

// A preference apply redisplays the image from rebuilt textures and brings
// the information panels up to date: with no image held the histogram is
// shown disabled at once.
TEST(PrefsControllerInterface, TheRedisplayAfterAnApplyRebuildsTheImageAndRefreshesTheHistogram) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_HistogramWindow* histogram = window.gui().histogramWindow;
  ASSERT_TRUE(histogram && window.gui().viewGrid && window.gui().viewGrid->scene(-1));
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    histogram->disabled = false;
    scene->texturesValid = true;
    window.prefsController()->redisplayForPreferences();
    EXPECT_TRUE(histogram->disabled);
    EXPECT_FALSE(scene->texturesValid);
    EXPECT_FALSE(scene->imageShown);
  }
}

}  // namespace

}  // namespace prefs_controller_interface_test
