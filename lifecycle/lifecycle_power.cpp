// The reactions to the system's sleep and wake events and to
// application state changes. Across a sleep the graphics driver may lose
// its resources, so the primary scene gives them up before and builds them
// again after.
#include <QCoreApplication>
#include <QDebug>
#include <QMainWindow>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QWidget>

#include "app/base/shader_record.h"
#include "browse/opening/base/kmo_open_by_path.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "lifecycle/lifecycle_controller.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/shown_file.h"

namespace {
constexpr int kPowerMessageArea = 0;  // message area over the image
}

void KMO_LifecycleController::asleep() {
  qDebug() << "Received sleep signal";
  if (prefInt(parts_.prefs, pref_key::ExitOnSleep) > 0) {
    saveProgramState();
    QCoreApplication::quit();
  }
  KMO_Scene* scene = parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(-1) : nullptr;
  if (!scene || !scene->glInitialised) return;
  // The wake reopens the file; it comes back where the view showed it,
  // which only the scene still holding the image can tell.
  parts_.shownFile.rememberViewPosition();
  parts_.gui.showMessage(QStringLiteral("Received sleep signal"), kPowerMessageArea, parts_.window.font().pointSize(), true);
  parts_.gui.viewGrid->clearAllFiles();
  if (prefInt(parts_.prefs, pref_key::MultiWindowOnSleep) > 0) parts_.windows.setMultiwindowMode(0, false);
  parts_.gui.viewGrid->deinitAll();
  scene->deinitGL();
}

void KMO_LifecycleController::awake() {
  parts_.gui.hideMessage(kPowerMessageArea);
  KMO_Scene* scene = parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(-1) : nullptr;
  if (!scene || scene->glInitialised) return;
  // A view that never had a context (never shown) has nothing to rebuild.
  if (!scene->glWidget || !scene->glWidget->context() || !scene->glWidget->context()->isValid()) return;
  qDebug() << "Received wake signal";
  restoreGLAfterSleep();
  KMO_OpeningRoad* road = parts_.images.road();
  if (!road) return;
  KMO_OpeningState& state = road->state();
  if (state.currentFile.isEmpty()) {
    scene->emptyScreen();
    return;
  }
  const QString file = state.currentFile;
  state.reopenPath = file.toLower();
  road->opening().reopenClearingQueue(file);
}

void KMO_LifecycleController::restoreGLAfterSleep() {
  KMO_Scene* scene = parts_.gui.viewGrid->scene(-1);
  const shader_record_t record =
      decodeShaderRecord(prefInt(parts_.prefs, pref_key::ShaderDisableVer2),
                         prefInt(parts_.prefs, pref_key::ShaderDisable2), parts_.graphicsMode);
  scene->initGL(true, record.mask, parts_.gui.viewGrid->funcs, false,
                prefInt(parts_.prefs, pref_key::SaveCompiledShaders) > 0, 0, false, nullptr, nullptr, &parts_.window);
  // What the start-up adds after the GL set-up: the identity grading map and
  // the texture-filtering test, so that the image is drawn as before.
  scene->setColorGradingMap(parts_.gui.viewGrid->sharedBlock.colorTransform.get(), QStringLiteral("zero"), true);
  if (prefInt(parts_.prefs, pref_key::ColorManagement) > 0 ||
      prefInt(parts_.prefs, pref_key::OnScreenUSMEnable) > 0 || prefInt(parts_.prefs, pref_key::GPUProcessing2) > 0)
    scene->executeAnisoTest();
  if (prefInt(parts_.prefs, pref_key::OnScreenUSMEnable) > 0) parts_.display.setupPrimarySharpener();
  parts_.gui.viewGrid->setMultiWindowState(parts_.gui.viewGrid->shownCount, false, true, false);
  if (prefInt(parts_.prefs, pref_key::ColorManagement) > 0) {
    parts_.display.makeDisplayProfiles(true, -1, nullptr);
    ++parts_.gui.viewGrid->sharedBlock.gradingReleases;
    // The GL set-up switched grading off; as at start-up, colour management
    // takes it back, else every image after the wake is shown unmanaged.
    parts_.gui.viewGrid->sharedBlock.gradingEnabled = true;
  }
  emit wantFocusPeakingApplied();
}

void KMO_LifecycleController::aStateChanged(Qt::ApplicationState state) {
  // Activation changes need nothing here on this platform: sleep and wake
  // arrive through the power notifier.
  Q_UNUSED(state);
}
