// The browse-modes controller in the composition root: made over the
// window and the file operations and connected to the hot-folder
// watch and the folder panel.
#include "mainwindow/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"
#include "browse/opening/opening_controller.h"

bool KMO_MainWindow::makeBrowseModesController() {
  browseModesController_ = new KMO_BrowseModesController(*this, *openingController_);
  browseModesController_->connectSignals();
  return true;
}
