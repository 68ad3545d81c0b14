// The real window on a real OpenGL context: screen sharpening is offered
// while the view fits the GPU's limit, and with "sharpen RAW only" it is off
// for a shown preview.
#include <gtest/gtest.h>
#include <QAction>
#include <QOpenGLWidget>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_bb_fixed_text_button.h"
#include "panels/kmo_bottom_bar.h"
#include "processing/raw_processor.h"
#include "processing/sub_image_data.h"
#include "render/kmo_scene.h"
#include "tests/app/gl/shown_gl_window.h"
#include "views/kmo_view.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "window/image_controls.h"

namespace gl_mainwindow_sharpening_gl_test {

namespace {

TEST(ScreenSharpening, FollowsTheViewSizeTheShownImageAndTheRawOnlyChoice) {
  KMO_MainWindow window;
  ASSERT_TRUE(kmo::test::showWithGL(window));
  KMO_ViewGrid& grid = *window.gui().viewGrid;
  KMO_Scene& scene = *grid.scene(-1);
  window.stateForTest().prefs.ints[pref_key::OnScreenUSMEnable] = 1;
  grid.caps.frameBuffers = true;
  grid.caps.maxRenderSize = 8192;
  grid.glWidget(-1)->makeCurrent();
  scene.sharpener.setupSharpener(&grid.caps, 1.0f, 0.5f, -1.0f, 0.0f, &scene);
  grid.glWidget(-1)->doneCurrent();
  ASSERT_TRUE(scene.glInitialised && scene.sharpener.sharpenProgram);

  KMO_RawProcessor& p = *window.root().rawProcessor;
  KMO_OpeningState& state = window.openingRoad()->state();
  QAction* sharpening = window.keyact().action_map.value("ScreenSharpening");
  KMO_BB_FixedTextButton* button = window.gui().bottomBar.usm;
  ASSERT_TRUE(sharpening && button);
  struct Case {
    int shown, rawOnly, largest;
    bool enabled;
  } cases[] = {
      {1, 1, 8192, false},  // a preview with raw-only: off
      {1, 0, 8192, true},   // a preview without it: on
      {0, 1, 8192, true},   // the raw data: on
      {0, 1, 64, false},    // the view beyond the GPU's limit: off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shown << " " << c.rawOnly << " " << c.largest);
    p.images[c.shown].flags = SUBIMAGE_DECODED;
    state.currentImageIndex = c.shown;
    window.stateForTest().prefs.ints[pref_key::SharpenRawOnly] = c.rawOnly;
    grid.caps.maxRenderSize = c.largest;
    window.imageControls().checkUSMPossible();
    EXPECT_EQ(sharpening->isEnabled(), c.enabled);
    EXPECT_EQ(button->isEnabled(), c.enabled);
    EXPECT_EQ(scene.sharpener.enabled, c.enabled);
    p.images[c.shown].flags = 0;
  }
  window.hide();
}

}  // namespace

}  // namespace gl_mainwindow_sharpening_gl_test
