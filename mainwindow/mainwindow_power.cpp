// The main window's reactions to the system's sleep and wake events and to
// application state changes. Across a sleep the graphics driver may lose
// its resources, so the primary scene gives them up before and builds them
// again after.
#include <QCoreApplication>
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include "app/base/shader_record.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "render/kmo_scene.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_values.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"
#include "vocab/pref_keys.h"

namespace {
constexpr int kPowerMessageArea = 0;  // message area over the image
}

void KMO_MainWindow::asleep() {
  qDebug() << "Received sleep signal";
  if (prefInt(prefs, pref_key::ExitOnSleep) > 0) {
    saveProgramState();
    QCoreApplication::quit();
  }
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (!scene || !scene->glInitialised) return;
  gui.showMessage(QStringLiteral("Received sleep signal"), kPowerMessageArea, font().pointSize(), true);
  gui.viewGrid->clearAllFiles();
  if (prefInt(prefs, pref_key::MultiWindowOnSleep) > 0) windowsController_->setMultiwindowMode(0, false);
  gui.viewGrid->deinitAll();
  scene->deinitGL();
}

void KMO_MainWindow::awake() {
  gui.hideMessage(kPowerMessageArea);
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (!scene || scene->glInitialised) return;
  // A view that never had a context (never shown) has nothing to rebuild.
  if (!scene->glWidget || !scene->glWidget->context() || !scene->glWidget->context()->isValid()) return;
  qDebug() << "Received wake signal";
  restoreGLAfterSleep();
  if (!openingRoad) return;
  KMO_OpeningState& state = openingRoad->state();
  if (state.currentFile.isEmpty()) {
    scene->emptyScreen();
    return;
  }
  const QString file = state.currentFile;
  state.reopenPath = file.toLower();
  openingController_->openDroppedFile(file, 0, 1);
}

void KMO_MainWindow::restoreGLAfterSleep() {
  KMO_Scene* scene = gui.viewGrid->scene(-1);
  const shader_record_t record =
      decodeShaderRecord(prefInt(prefs, pref_key::ShaderDisableVer2), prefInt(prefs, pref_key::ShaderDisable2), graphicsMode);
  scene->initGL(true, record.mask, gui.viewGrid->funcs, false, prefInt(prefs, pref_key::SaveCompiledShaders) > 0, 0, false,
                nullptr, nullptr, this);
  // What the start-up adds after the GL set-up: the identity grading map and
  // the texture-filtering test, so that the image is drawn as before.
  scene->setColorGradingMap(gui.viewGrid->sharedBlock.colorTransform.get(), QStringLiteral("zero"), true);
  if (prefInt(prefs, pref_key::ColorManagement) > 0 || prefInt(prefs, pref_key::OnScreenUSMEnable) > 0 ||
      prefInt(prefs, pref_key::GPUProcessing2) > 0)
    scene->executeAnisoTest();
  if (prefInt(prefs, pref_key::OnScreenUSMEnable) > 0) displayController_->setupPrimarySharpener();
  gui.viewGrid->setMultiWindowState(gui.viewGrid->shownCount, false, true, false);
  if (prefInt(prefs, pref_key::ColorManagement) > 0) {
    displayController_->makeDisplayProfiles(true, -1, nullptr);
    ++gui.viewGrid->sharedBlock.gradingReleases;
    // The GL set-up switched grading off; as at start-up, colour management
    // takes it back, else every image after the wake is shown unmanaged.
    gui.viewGrid->sharedBlock.gradingEnabled = true;
  }
  displayController_->setFP();
}

void KMO_MainWindow::aStateChanged(Qt::ApplicationState state) { Q_UNUSED(state); }
