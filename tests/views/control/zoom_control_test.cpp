// The real window's zoom commands and bottom bar: the zoom actions and the
// bottom bar's buttons reach the zoom commands, which step as "ZoomStep"
// says only for the actions; the fit marks and the zoom-ratio button
// follow; the opening road's bottom-bar answers reach the bar.
#include <gtest/gtest.h>
#include <QAction>
#include <QStatusBar>

#include "browse/opening/control/opened_file_interface.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_controller.h"
#include "views/control/zoom_control.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_road_host.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace views_control_zoom_control_test {

namespace {

class ZoomWindow : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(window.constructionFailed());
    // The zoom controls are off while no image is shown; the tests drive
    // them as they are once one is.
    for (const char* id : {"ZoomIn", "ZoomOut", "ActualPixels", "FitToScreen", "FitToWidth"})
      action(id)->setEnabled(true);
    window.displayController()->zoom().statusPort().enableZoomButtons();
  }
  QAction* action(const char* id) { return window.keyact().action_map.value(QLatin1String(id)); }
  bool checked(const char* id) { return action(id)->isChecked(); }
  KMO_View& view() { return *window.gui().viewGrid->view(-1); }
  const kmo_bottom_bar_t& bar() { return window.gui().bottomBar; }

  KMO_MainWindow window;
};

TEST_F(ZoomWindow, FitActionsAndTheRatioButtonSetTheFitModeAndItsMarks) {
  action("FitToWidth")->trigger();
  EXPECT_EQ(view().fitMode, KMO_FIT_WIDTH);
  EXPECT_TRUE(checked("FitToWidth"));
  EXPECT_FALSE(checked("FitToScreen"));
  EXPECT_TRUE(bar().zoomRatio->isChecked());

  view().zoom(0.5);
  action("ActualPixels")->trigger();
  EXPECT_EQ(view().fitMode, KMO_FIT_NONE);
  EXPECT_TRUE(checked("ActualPixels"));
  EXPECT_FALSE(checked("FitToWidth"));
  EXPECT_FALSE(bar().zoomRatio->isChecked());
  EXPECT_DOUBLE_EQ(view().currentZoom(), 1.0);

  bar().zoomRatio->click();
  EXPECT_EQ(view().fitMode, KMO_FIT_SCREEN);
  EXPECT_TRUE(checked("FitToScreen"));
  EXPECT_FALSE(checked("ActualPixels"));
  EXPECT_TRUE(bar().zoomRatio->isChecked());

  action("FitToScreen")->trigger();
  EXPECT_EQ(view().fitMode, KMO_FIT_SCREEN);
  action("ZoomOut")->trigger();
  EXPECT_FALSE(checked("FitToScreen"));
  EXPECT_FALSE(bar().zoomRatio->isChecked());
}

// "ZoomStep" 1 multiplies by 1.2 per step of the actions; the bottom-bar
// buttons walk the zoom ladder (1, 1.5, 2, ...).
TEST_F(ZoomWindow, ActionsStepAsZoomStepSaysAndTheBarButtonsWalkTheLadder) {
  window.stateForTest().prefs.ints[pref_key::ZoomStep] = 1;
  view().zoom(1.0);
  action("ZoomIn")->trigger();
  EXPECT_NEAR(view().currentZoom(), 1.2, 1e-4);
  bar().zoomIn->click();
  EXPECT_NEAR(view().currentZoom(), 1.5, 1e-4);
  action("ZoomOut")->trigger();
  EXPECT_NEAR(view().currentZoom(), 1.25, 1e-4);
  bar().zoomOut->click();
  EXPECT_NEAR(view().currentZoom(), 1.0, 1e-4);
}

TEST(MainWindowRoadHost, BottomBarAnswersReachTheBar) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_ZoomStatusPort& zoom = window.displayController()->zoom().statusPort();
  KMO_AfterDisplayWindowPort& display = window.displayController()->afterDisplay().port();
  const kmo_bottom_bar_t& bar = window.gui().bottomBar;

  // Disabled while no image is shown; the zoom display enables all three.
  for (QWidget* button : {static_cast<QWidget*>(bar.zoomRatio), static_cast<QWidget*>(bar.zoomIn),
                          static_cast<QWidget*>(bar.zoomOut)})
    EXPECT_FALSE(button->isEnabled());
  zoom.enableZoomButtons();
  zoom.setZoomRatioText(QStringLiteral("33.3%"));
  zoom.setZoomRatioChecked(true);
  for (QWidget* button : {static_cast<QWidget*>(bar.zoomRatio), static_cast<QWidget*>(bar.zoomIn),
                          static_cast<QWidget*>(bar.zoomOut)})
    EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(bar.zoomRatio->text(), QStringLiteral("33.3%"));
  EXPECT_TRUE(bar.zoomRatio->isChecked());
  display.setZoomRatioButtonChecked(false);
  EXPECT_FALSE(bar.zoomRatio->isChecked());

  // The EXIF label's length, and the bar's repaints held back and let go.
  bar.exifData->setText(QStringLiteral("1/250 f/8 ISO100"));
  EXPECT_EQ(display.infoLabelLength(), 16);
  window.openingController()->openedFile().setStatusBarUpdatesEnabled(false);
  EXPECT_FALSE(window.statusBar()->updatesEnabled());
  display.setStatusBarUpdates(true);
  EXPECT_TRUE(window.statusBar()->updatesEnabled());
}

}  // namespace
}  // namespace views_control_zoom_control_test
