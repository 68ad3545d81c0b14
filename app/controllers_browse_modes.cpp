// The browse-modes controller in the composition root: made over the
// window and the file operations and connected to the hot-folder
// watch and the folder panel.
#include "app/composition_root.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"

bool composition::makeBrowseModesController(KMO_MainWindow& w, kmo_controllers_t& c) {
  c.browseModesController = new KMO_BrowseModesController(w, {w, w.foldersData()}, *c.openingController);
  c.browseModesController->connectSignals();
  return true;
}
