// The browse-modes controller in the composition root: made over the
// window and connected to the hot-folder
// watch and the folder panel.
#include "mainwindow/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"

bool KMO_MainWindow::makeBrowseModesController() {
  browseModesController_ = new KMO_BrowseModesController(*this);
  browseModesController_->connectSignals();
  return true;
}
