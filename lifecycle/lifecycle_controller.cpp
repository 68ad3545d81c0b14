// The start-up and shut-down controller: what it is made with, the command
// that ends the program, and the processor and graphics checks of the
// start-up.
#include "lifecycle/lifecycle_controller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include "app/base/graphics_checks.h"
#include "app/base/platform_model.h"
#include "lifecycle/startup_prompts.h"
#include "vocab/cpu_features.h"
#include "vocab/feature_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// The copied parts hold references and pointers, not the objects, so a change to a preference or
// the start-up state is seen here at once. The pointers themselves stay as they were at
// construction, because parts_ is const.
KMO_LifecycleController::KMO_LifecycleController(const kmo_lifecycle_parts_t& parts, QObject* parent)
    : QObject(parent), startupPrompts(std::make_shared<KMO_StartupMessageBoxes>()), parts_(parts) {
  setObjectName(QStringLiteral("lifecycleController"));
}

KMO_LifecycleController::~KMO_LifecycleController() = default;

// Saves and stops nothing itself: the window's close event leads to closeEvent, which runs the
// whole sequence.
void KMO_LifecycleController::close() { parts_.window.close(); }

void KMO_LifecycleController::startupLog(const char* line) const {
  if (parts_.prefs.ints.value(pref_key::StartupLogging) > 0) qDebug() << line;
}

void KMO_LifecycleController::initCPU() { kmo_detect_cpu(); }

// The SSE3 flag alone decides; a processor with SSE3 also has SSE2, so the message can name both.
void KMO_LifecycleController::checkCPU() {
  if (cpuFeatures.HW_SSE3) return;
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Unsupported CPU"),
                  QStringLiteral("<p><font color=red size=+1>The processor of your computer does not support "
                                 "SSE2 and SSE3 instruction sets</font><p>You can not use Kelmora on this "
                                 "computer.<p>The program will now be terminated"),
                  QMessageBox::Ok, &parts_.window);
  box.setDefaultButton(static_cast<QPushButton*>(nullptr));
  box.exec();
  // This only asks the event loop to end with code 1. Control returns to the caller, which must
  // not take a return from here as a passed check.
  QCoreApplication::exit(1);
}

bool KMO_LifecycleController::isFC16() { return kmo_isFC16(); }

bool KMO_LifecycleController::isAVX2() { return kmo_isAVX2(); }

void KMO_LifecycleController::setAVX2Switch(int value) { kmo_setAVX2Switch(value); }

bool KMO_LifecycleController::badGPU(const QString& description) { return badGPUDescription(description); }

// Needs no renderer description, unlike badGPU.
bool KMO_LifecycleController::badGraphicsModel() { return badGraphicsModelId(platformModelId()); }

#include "moc_lifecycle_controller.cpp"
