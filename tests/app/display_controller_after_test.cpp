// The display controller's answers to the end of a display, on a
// constructed window: the answers other features own reach them through
// what the composition root handed over.
#include <QStringList>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStatusBar>

#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_container.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "panels/kmo_set_manual_wb.h"
#include "render/kmo_scene.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "culling/control/culling_controller.h"
#include "views/control/display_controller.h"
#include "views/control/kmo_display_controls_host.h"
#include "window/window_actions.h"

namespace display_controller_after_test {
namespace {

TEST(DisplayControllerAfter, AnswersOwnedByOtherFeaturesReachThem) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayController& display = *window.displayController();

  // Whether the shown file's XMP can be written is the culling feature's
  // answer, following the XMP settings.
  const struct {
    int useXmp, readOnly;
    bool writable;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.useXmp << " " << c.readOnly);
    window.stateForTest().prefs.ints[QStringLiteral("UseXMP")] = c.useXmp;
    window.stateForTest().prefs.ints[QStringLiteral("XMPReadonly")] = c.readOnly;
    EXPECT_EQ(display.xmpWritable(), c.writable);
    EXPECT_EQ(display.xmpWritable(), window.cullingController()->xmpWritable());
  }

  // The shown file goes to the top of the recent files.
  const QString shown = QStringLiteral("/photos/day1/a.dng");
  display.rememberCurrentFile(shown);
  ASSERT_FALSE(window.actions().recentFiles().isEmpty());
  EXPECT_EQ(window.actions().recentFiles().first(), shown);
}

// The shown orientation reaches the primary window's scene, whose image is
// fitted to the view again.
TEST(DisplayControllerAfter, AShownOrientationTurnsThePrimaryScene) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  KMO_DisplayController& display = *window.displayController();
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  KMO_View* view = window.gui().viewGrid->view(-1);
  scene->slices.width = 3000;
  scene->slices.height = 2000;
  view->setImageItem(scene->addItemIfNeeded());
  view->resize(600, 400);
  for (int orientation : {6, 3, 8, 1}) {
    SCOPED_TRACE(orientation);
    view->zoom(2.0);
    view->fitMode = KMO_FIT_SCREEN;
    display.showOrientation(orientation);
    EXPECT_EQ(scene->orientation, orientation);
    EXPECT_LT(view->currentZoom(), 1.0) << "fitted to the view again";
  }
}

// The white-balance tuning panel opens just above its bar button, moved
// left where it would pass the window's right edge.
TEST(DisplayControllerAfter, TheTuningPanelSitsAboveItsButtonInsideTheWindow) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.resize(1200, 800);
  window.show();
  QCoreApplication::processEvents();
  KMO_SetManualWB* panel = window.gui().manualWBDialog;
  const kmo_bottom_bar_t& bb = window.gui().bottomBar;
  ASSERT_TRUE(panel && bb.bar && bb.wbTune && bb.wbTuneButton);
  const QPoint origin = bb.bar->pos() + window.pos() + bb.wbTune->pos() + bb.wbTuneButton->pos();
  const int right = window.pos().x() + window.width();
  panel->show();
  for (int width : {100, right - origin.x() + 50}) {
    SCOPED_TRACE(width);
    panel->setFixedWidth(width);
    panel->move(3, 4);
    window.displayController()->setManualWBpos();
    EXPECT_EQ(panel->y() + panel->height(), origin.y()) << "just above the button";
    if (origin.x() + width > right)
      EXPECT_EQ(panel->x() + width, right + 1) << "moved left to the window's edge";
    else
      EXPECT_EQ(panel->x(), origin.x()) << "at the button";
  }
  panel->hide();
  panel->move(3, 4);
  window.displayController()->setManualWBpos();
  EXPECT_EQ(panel->pos(), QPoint(3, 4)) << "a hidden panel stays where it is";
}

// The display controls see the white-balance tuning panel through the
// host: its visibility, its marks and values are the panel's own.
TEST(DisplayControllerAfter, TheHostShowsThePanelsOwnStateAndValues) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  window.show();
  KMO_DisplayControlsHost& host = *window.displayController()->displayHost();
  KMO_SetManualWB* panel = window.gui().manualWBDialog;
  ASSERT_NE(panel, nullptr);
  host.show();
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(host.shown());
  host.hide();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(host.shown());

  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    panel->accepted = on;
    panel->changedByUser = !on;
    EXPECT_EQ(host.okAccepted(), on);
    EXPECT_EQ(host.userChanged(), !on);
  }
  panel->accepted = panel->changedByUser = true;
  host.clearOkAccepted();
  EXPECT_FALSE(panel->accepted);
  EXPECT_TRUE(panel->changedByUser);
  host.clearUserChanged();
  EXPECT_FALSE(panel->changedByUser);

  panel->wbMode = 4;
  panel->multipliers = {2.0f, 1.0f, 1.5f, 1.0f};
  panel->restoreMultipliers = {1.8f, 1.0f, 1.4f, 1.0f};
  panel->channelMultipliers = {1.1f, 1.0f, 1.2f, 1.0f};
  EXPECT_EQ(host.savedTableIndex(), 4);
  EXPECT_EQ(host.workingCoefficients(), panel->multipliers);
  EXPECT_EQ(host.savedMultipliers(), panel->restoreMultipliers);
  EXPECT_EQ(host.savedChannelCoefficients(), panel->channelMultipliers);
  EXPECT_EQ(host.temperatureValue(), panel->temperatureValue());
  EXPECT_EQ(host.tintValue(), panel->tintValue());
}

}  // namespace
}  // namespace display_controller_after_test
