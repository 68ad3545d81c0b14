// The preferences dialog filled, as the main window fills it at start-up,
// from a view grid whose scene compiled its display shaders on the X
// server's OpenGL. Screenshots of the Image Display and GPU Processing
// sections go to KMO_SCREENSHOT_DIR (the working folder when unset).
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QOpenGLWidget>
#include <QPixmap>

#include <memory>

#include "prefs/kmo_pref_binding.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_gpu_processing.h"
#include "prefs/pages/page_image_display.h"
#include "render/kmo_scene.h"
#include "render/opengl_load_save_funcs.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/render/gl_context_choice.h"
#include "tests/support/render/widget_frame.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace gl_prefs_dialog_gl_test {

namespace {

void settle(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void screenshot(QWidget& dialog, const QString& name) {
  const QString dir = qEnvironmentVariableIsSet("KMO_SCREENSHOT_DIR")
                          ? qEnvironmentVariable("KMO_SCREENSHOT_DIR")
                          : QDir::currentPath();
  const QString path = dir + "/" + name + "-" + QString::number(kmo::test::glCompatibilityMode()) + ".png";
  EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
}

TEST(PrefsDialogGL, TheGpuSectionsShowWhatTheContextOffers) {
  KMO_Prefs prefs;
  prefs.ints[pref_key::GPUCompatibilityMode3] = kmo::test::glCompatibilityMode();
  KMO_Shortcuts shortcuts;
  auto grid = std::make_unique<KMO_ViewGrid>(0, KMO_GraphicsOpenGL, &shortcuts, &prefs, nullptr);
  grid->resize(400, 300);
  grid->show();
  ASSERT_TRUE(kmo::test::waitForContext(grid->glWidget(-1)));
  KMO_Scene* scene = grid->scene(-1);
  scene->initGL(true, 0, grid->funcs, true, false, 0, false, nullptr, nullptr, nullptr);
  const int caps = scene->getShaderCaps();
  ASSERT_NE(caps, 0);

  KMO_Prefs_Dialog dialog(nullptr);
  dialog.setGraphicsCaps(caps, grid->caps.frameBuffers, grid->caps.versionString);
  const bool programBinaries =
      opengl_load_save_funcs_t::offeredBy(grid->glWidget(-1)->context(), grid->caps.extensionFlags);
  dialog.setGraphicsFeatures(programBinaries, grid->caps.desktopGL, grid->caps.floatTextures);
  grid.reset();
  dialog.prefs.ints[pref_key::FPMode] = 14;
  dialog.prefs.ints[pref_key::ResampleAdvancedLimit] = 100;  // set at start-up from the renderer
  dialog.initControls();
  dialog.page<KMO_PrefsPageGpuProcessing>()->adjustGPUCompatibilitySettings();
  dialog.show();

  // Sharpening needs frame buffers: the notice speaks only without them.
  EXPECT_EQ(dialog.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->isHidden(),
            dialog.sharpeningSupported());
  EXPECT_EQ(dialog.page<KMO_PrefsPageImageDisplay>()->gbSharpening->isEnabled(),
            dialog.sharpeningSupported());
  EXPECT_EQ(dialog.page<KMO_PrefsPageImageDisplay>()->sharpeningNotice->text().isEmpty(),
            dialog.sharpeningSupported());
  EXPECT_EQ(kmo_combo_offered(dialog.page<KMO_PrefsPageGpuProcessing>()->comboResampleMode, 2),
            bool(caps & 16));
  EXPECT_EQ(dialog.page<KMO_PrefsPageGpuProcessing>()->cbFPDetails->isEnabled(), bool(caps & 4));
  EXPECT_EQ(dialog.page<KMO_PrefsPageGpuProcessing>()->cbFPBoth->isChecked(), bool(caps & 8));
  EXPECT_FALSE(dialog.rendererName().isEmpty());
  EXPECT_EQ(dialog.page<KMO_PrefsPageGpuProcessing>()->cbSaveCompiledShaders->isHidden(), !programBinaries);
  std::cout << "renderer: " << dialog.rendererName().toStdString() << "; shader capabilities: " << caps
            << "; frame buffers: " << dialog.sharpeningSupported() << std::endl;

  for (const auto& [section, name] : {std::pair<int, const char*>{14, "prefs-image-display"},
                                      {15, "prefs-exposure"},
                                      {17, "prefs-sharpening"},
                                      {18, "prefs-colour-management"},
                                      {19, "prefs-gpu-processing"}}) {
    dialog.sectionList->setCurrentRow(section);
    settle(100);
    screenshot(dialog, name);
  }
}

}  // namespace
}  // namespace gl_prefs_dialog_gl_test
