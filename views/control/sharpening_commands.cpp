// The on-screen sharpening command and the primary scene's sharpener.
#include "views/control/sharpening_commands.h"

#include <algorithm>

#include <QOpenGLWidget>

#include "render/kmo_scene.h"
#include "render/opengl_caps.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"

// Passes the sharpening level commands on to the display controls and sets up the primary scene's
// sharpener from the preferences. No level is kept here: each level call goes through the display
// controller to its controls. The setup follows a fixed order: read the preferences, set the
// sharpener up under the scene's GL context, then bound its state.
KMO_SharpeningCommands::KMO_SharpeningCommands(KMO_DisplayController& display,
                                               const kmo_display_parts_t& parts, QObject* parent)
    : QObject(parent), display_(display), parts_(parts) {}

void KMO_SharpeningCommands::turnUSM() {
  display_.controls().turnUSMEX(-2);
}

void KMO_SharpeningCommands::turnUSMEX(int state) {
  display_.controls().turnUSMEX(state);
}

int KMO_SharpeningCommands::minUSMState() {
  return display_.controls().minUSMState();
}

int KMO_SharpeningCommands::maxUSMState() {
  return display_.controls().maxUSMState();
}

void KMO_SharpeningCommands::setupPrimarySharpener() {
  KMO_Scene* scene = parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(-1) : nullptr;
  if (!scene || !scene->glInitialised || !scene->glWidget || !scene->caps || !scene->caps->frameBuffers)
    return;
  const float radius = parts_.prefs.floats.value(pref_key::OnScreenUSMRadius, 1.0f);
  // The preference counts in hundredths, so a clamped value of 50 reaches the sharpener as 0.5.
  const float amount = float(prefClamped(parts_.prefs, pref_key::OnScreenUSMAmount)) / 100.0f;
  const bool second = prefInt(parts_.prefs, pref_key::OnScreenUSM2Enable) >= 1;
  // With the second setting off, the radius is passed as -1; its amount is still read and passed.
  const float radius2 = second ? parts_.prefs.floats.value(pref_key::OnScreenUSM2Radius, 1.0f) : -1.0f;
  const float amount2 = float(prefClamped(parts_.prefs, pref_key::OnScreenUSM2Amount)) / 100.0f;
  // OpenGL calls need a current context, so the setup stays between makeCurrent() and
  // doneCurrent().
  scene->glWidget->makeCurrent();
  scene->sharpener.setupSharpener(scene->caps, radius, amount, radius2, amount2, scene);
  scene->glWidget->doneCurrent();
  // The state stays within the settings that exist.
  scene->sharpener.state = std::min(scene->sharpener.state, scene->sharpener.lastSettingIndex);
}

#include "moc_sharpening_commands.cpp"
