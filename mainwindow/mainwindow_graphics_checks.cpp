// The main window's graphics suitability checks over the platform's model
// identifier.
#include "app/base/graphics_checks.h"
#include "app/base/platform_model.h"
#include "mainwindow/kmo_mainwindow.h"

bool KMO_MainWindow::badGPU(const QString& description) { return badGPUDescription(description); }

bool KMO_MainWindow::badGraphicsModel() { return badGraphicsModelId(platformModelId()); }
