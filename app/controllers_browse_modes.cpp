// The browse-modes controller in the composition root: made over the
// window, registered for its commands and connected to the hot-folder
// watch and the folder panel.
#include "app/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"

bool KMO_MainWindow::makeBrowseModesController() {
  browseModesController_ = new KMO_BrowseModesController(*this);
  if (!made(browseModesController_, "browse modes controller")) return false;
  addController(kmo_controller_t::BrowseModes, browseModesController_);
  browseModesController_->connectSignals();
  return true;
}
