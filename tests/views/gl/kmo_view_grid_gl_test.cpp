#include <QOpenGLWidget>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>

#include "app/base/kmo_prefs.h"
#include "render/kmo_scene.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/render/gl_context_choice.h"
#include "tests/support/render/widget_frame.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"

namespace {

// A view grid on screen whose primary scene initialised GL as the main
// window does at start-up.
struct ShownGrid {
  KMO_Prefs prefs;
  KMO_Shortcuts shortcuts;
  std::unique_ptr<KMO_ViewGrid> grid;

  ShownGrid() {
    prefs.ints["GPUCompatibilityMode3"] = kmo::test::glCompatibilityMode();
    grid = std::make_unique<KMO_ViewGrid>(0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
    grid->resize(1000, 700);
    grid->show();
    kmo::test::waitForContext(grid->glWidget(-1));
    grid->scene(-1)->initGL(true, 0, grid->funcs, true, false, 0, false, nullptr, nullptr, nullptr);
  }

  // Shows `count` secondary windows and lets their GL widgets make their
  // contexts.
  void showWindows(unsigned count, bool force = false) {
    grid->setMultiWindowState(count, false, force, false);
    for (unsigned i = 0; i < count && i < 3; ++i) kmo::test::waitForContext(grid->glWidget(int(i)));
    QElapsedTimer clock;  // past the grid's 60 ms follow-up
    clock.start();
    while (clock.elapsed() < 80) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

}  // namespace

TEST(ViewGridGL, EveryShownSecondarySceneHasInitialisedGL) {
  for (unsigned count : {1u, 3u}) {
    SCOPED_TRACE(count);
    ShownGrid g;
    ASSERT_TRUE(g.grid->scene(-1)->glInitialised);
    g.showWindows(count);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const bool shown = i < int(count);
      EXPECT_EQ(g.grid->container(i)->isVisible(), shown);
      EXPECT_EQ(g.grid->scene(i)->glInitialised, shown);
      if (shown) {
        EXPECT_EQ(g.grid->scene(i)->currentShader, g.grid->scene(-1)->currentShader);
      }
    }
  }
}

TEST(ViewGridGL, InitialisesOnceAndAgainAfterDeinit) {
  ShownGrid g;
  g.showWindows(2);
  EXPECT_FALSE(g.grid->initGroup(0));
  g.grid->deinitAll();
  EXPECT_FALSE(g.grid->scene(0)->glInitialised);
  EXPECT_FALSE(g.grid->scene(2)->glInitialised);
  g.showWindows(2, true);
  EXPECT_TRUE(g.grid->scene(0)->glInitialised);
  EXPECT_TRUE(g.grid->scene(1)->glInitialised);
  EXPECT_FALSE(g.grid->scene(2)->glInitialised);
}

TEST(ViewGridGL, SecondarySharpenersFollowThePreferencesAndThePrimaryState) {
  ShownGrid g;
  g.prefs.ints["OnScreenUSMEnable"] = 1;
  g.prefs.ints["OnScreenUSM2Enable"] = 1;
  g.prefs.ints["OnScreenUSMAmount"] = 100;
  g.prefs.ints["OnScreenUSM2Amount"] = 150;
  g.prefs.floats["OnScreenUSMRadius"] = 1.0f;
  g.prefs.floats["OnScreenUSM2Radius"] = 2.0f;
  g.grid->scene(-1)->sharpener.state = 1;
  g.showWindows(2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const KMO_Sharpener& s = g.grid->scene(i)->sharpener;
    EXPECT_NE(s.sharpenProgram, nullptr);
    EXPECT_EQ(s.lastSettingIndex, 1);
    EXPECT_FLOAT_EQ(s.amounts[1], 1.5f);
    // A window that appears shows the primary window's sharpening.
    EXPECT_EQ(s.state, 1);
  }
  EXPECT_EQ(g.grid->scene(2)->sharpener.sharpenProgram, nullptr);

  // Without the second setting every shown window falls back to the first.
  g.prefs.ints["OnScreenUSM2Enable"] = 0;
  g.grid->setupUSMAll();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.grid->scene(i)->sharpener.lastSettingIndex, 0);
    EXPECT_EQ(g.grid->scene(i)->sharpener.state, 0);
  }
}
