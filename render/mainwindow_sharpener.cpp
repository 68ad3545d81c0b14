// The primary window's on-screen sharpener, set up from the preferences.
#include <QOpenGLWidget>
#include <algorithm>

#include "mainwindow/kmo_mainwindow.h"
#include "render/kmo_scene.h"
#include "render/opengl_caps.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

// Reads radius and amount for one or two sharpening passes from the preferences and hands them to
// the scene's sharpener with the GL context current. It returns without a change until the scene
// is initialised and frame buffers are available.
void KMO_MainWindow::setupPrimarySharpener() {
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (!scene || !scene->glInitialised || !scene->glWidget || !scene->caps || !scene->caps->frameBuffers) return;
  const float radius = prefs.floats.value(pref_key::OnScreenUSMRadius, 1.0f);
  // The preference is a percentage: 150 becomes 1.5.
  const float amount = float(prefClamped(prefs, pref_key::OnScreenUSMAmount)) / 100.0f;
  const bool second = prefInt(prefs, pref_key::OnScreenUSM2Enable) >= 1;
  // A radius of -1 stands for a second pass that is switched off; its amount is passed all the
  // same.
  const float radius2 = second ? prefs.floats.value(pref_key::OnScreenUSM2Radius, 1.0f) : -1.0f;
  const float amount2 = float(prefClamped(prefs, pref_key::OnScreenUSM2Amount)) / 100.0f;
  scene->glWidget->makeCurrent();
  scene->sharpener.setupSharpener(scene->caps, radius, amount, radius2, amount2, scene);
  scene->glWidget->doneCurrent();
  // The state stays within the settings that exist.
  scene->sharpener.state = std::min(scene->sharpener.state, scene->sharpener.lastSettingIndex);
}
