// The composition root of the feature controllers: each is made here with
// the objects it works through and registered under its id, so that the
// action table's rows reach its slots.
#include "app/kmo_mainwindow.h"
#include "fileops/fileops_controller.h"

bool KMO_MainWindow::initControllers() {
  fileOpsController_ = makeFileOpsController(*this);
  addController(kmo_controller_t::FileOps, fileOpsController_);
  return true;
}
