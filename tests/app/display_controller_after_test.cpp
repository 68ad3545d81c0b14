// The display controller's answers to the end of a display, on a
// constructed window: the answers other features own reach them through
// what the composition root handed over.
#include <QStringList>
#include <gtest/gtest.h>

#include "mainwindow/kmo_mainwindow.h"
#include "render/kmo_scene.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "culling/control/culling_controller.h"
#include "views/control/display_controller.h"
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

}  // namespace
}  // namespace display_controller_after_test
