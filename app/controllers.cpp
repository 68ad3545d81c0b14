// The composition root of the feature controllers: each is made here with
// the objects it works through and registered under its id, so that the
// action table's rows reach its slots.
#include "app/kmo_mainwindow.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"

bool KMO_MainWindow::initControllers() {
  displayController_ = makeDisplayController(*this);
  windowsController_ = makeWindowsController(*this, *displayController_);
  displayController_->setCopySettingsButtons(windowsController_);
  return true;
}
