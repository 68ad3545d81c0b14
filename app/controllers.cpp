// The composition root of the feature controllers: each is made here with
// the objects it works through and registered under its id, so that the
// action table's rows reach its slots.
#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"

bool KMO_MainWindow::initControllers() {
  openingController_ = makeOpeningController(*this);
  return true;
}
