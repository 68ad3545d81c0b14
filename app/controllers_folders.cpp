// The folders controller in the composition root: made over the window's
// folder parts and the services of the opening, browse-modes and
// thumbnails controllers, and connected to the listed folder's watcher.
#include "mainwindow/kmo_mainwindow.h"
#include "browse/filelist/browse_modes_controller.h"
#include "browse/opening/opening_controller.h"
#include "folders/folders_controller.h"
#include "thumbnails/thumbnails_controller.h"

bool KMO_MainWindow::makeFoldersController() {
  const kmo_folders_parts_t parts{prefs,         foldersData,      thumbnailData, folderWatcher, openingRoad,
                                  fileNameCache, threadController, rawProcessor,  keyact,        gui,
                                  style,         extInfo,          initialised};
  const kmo_folders_services_t services{*openingController_, *browseModesController_, *thumbnailsController_};
  foldersController_ = new KMO_FoldersController(*this, parts, services);
  foldersController_->setParent(this);
  foldersController_->connectSignals();
  return true;
}
