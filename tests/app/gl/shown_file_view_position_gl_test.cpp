// The real window on a real OpenGL context: the view centre remembered for
// a file opened again in place comes back only in an unfitted view, only
// when it lies inside the image, and is forgotten once used.
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/open_commands.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "render/kmo_scene.h"
#include "tests/app/gl/shown_gl_window.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "tests/support/wait_events.h"
#include "views/control/after_display_answers.h"
#include "views/control/display_controller.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"

namespace gl_shown_file_view_position_gl_test {

namespace {

using kmo::test::waitFor;

bool near(QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 0.005 && std::abs(a.y() - b.y()) < 0.005; }

}  // namespace

// An image shown at twice its size is far larger than the view, so every
// centre between the edges' clamps is reachable and a wrongly used centre
// shows as a move.
TEST(ShownFileGL, TheRememberedCentreComesBackOnlyInAnUnfittedViewAndInsideTheImage) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  kmo::test::ColourBarLayout layout;
  layout.width = 1600;
  layout.height = 1200;
  ASSERT_TRUE(kmo::test::writeColourBarDng(QDir(folder.path()).filePath("big.dng").toStdString(), layout));
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::showWithGL(window));
  window.openingController()->openCommands().openDroppedFolder(folder.path(), 0x2);
  ASSERT_TRUE(waitFor(
      [&] {
        return window.openingRoad()->state().currentFile.endsWith(QLatin1String("big.dng")) &&
               !window.openingRoad()->lock().isHeld();
      },
      60000));
  KMO_View* view = window.gui().viewGrid->view(-1);
  KMO_Scene* scene = window.gui().viewGrid->scene(-1);
  ASSERT_TRUE(view && scene);
  const QPointF middle(0.5, 0.5);
  const struct {
    const char* what;
    KMO_View_Fitmode mode;
    double x, y;
    QPointF expected;
  } cases[] = {
      {"unfitted, inside", KMO_FIT_NONE, 0.3, 0.6, QPointF(0.3, 0.6)},
      {"unfitted, other place", KMO_FIT_NONE, 0.65, 0.35, QPointF(0.65, 0.35)},
      {"unfitted, left edge", KMO_FIT_NONE, 0.01, 0.6, middle},
      {"unfitted, top edge", KMO_FIT_NONE, 0.3, 0.01, middle},
      {"unfitted, nothing kept", KMO_FIT_NONE, -1.0, -1.0, middle},
      {"fitted to the screen", KMO_FIT_SCREEN, 0.3, 0.6, middle},
      {"fitted to the width", KMO_FIT_WIDTH, 0.3, 0.6, middle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view->reposition(KMO_FIT_NONE, 2.0, QPointF());
    scene->setCenter(middle);
    ASSERT_TRUE(near(scene->viewCenter(), middle));
    view->fitMode = c.mode;
    kmo_gui_t& gui = window.stateForTest().gui;
    gui.rememberedViewCenter[0] = c.x;
    gui.rememberedViewCenter[1] = c.y;
    window.displayController()->afterDisplay().port().restoreViewPosition();
    EXPECT_TRUE(near(scene->viewCenter(), c.expected))
        << scene->viewCenter().x() << " " << scene->viewCenter().y();
    EXPECT_DOUBLE_EQ(window.gui().rememberedViewCenter[0], -1.0);
    EXPECT_DOUBLE_EQ(window.gui().rememberedViewCenter[1], -1.0);
  }
  // Kept once, used once: a second restore leaves a moved view where it is.
  view->fitMode = KMO_FIT_NONE;
  scene->setCenter(QPointF(0.4, 0.4));
  window.displayController()->afterDisplay().port().restoreViewPosition();
  EXPECT_TRUE(near(scene->viewCenter(), QPointF(0.4, 0.4)));
}

}  // namespace gl_shown_file_view_position_gl_test
