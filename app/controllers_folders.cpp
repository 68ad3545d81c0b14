// The folders controller in the composition root: made over the window's
// folder parts, caches, processor and lists, and the services of the
// opening, browse-modes and thumbnails controllers, and connected to the
// listed folder's watcher.
#include "app/composition_root.h"
#include "browse/filelist/control/browse_modes_controller.h"
#include "browse/opening/control/opening_controller.h"
#include "folders/control/folders_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/control/thumbnails_controller.h"

bool composition::makeFoldersController(KMO_MainWindow& w, const kmo_window_state_t& state,
                                        kmo_controllers_t& c) {
  const kmo_folders_parts_t parts{state.prefs,
                                  state.keyact,
                                  state.gui,
                                  state.style,
                                  state.extInfo,
                                  w.initialised(),
                                  w.context(),
                                  w,
                                  w.root().caches,
                                  w.root().actions,
                                  w.root().statusTexts,
                                  w.shownFile(),
                                  w.root().rawProcessor,
                                  w.thumbnailData(),
                                  w.root().foldersData};
  const kmo_folders_services_t services{*c.openingController, *c.browseModesController,
                                        c.thumbnailsController->fileList()};
  c.foldersController = new KMO_FoldersController(parts, services);
  c.foldersController->setParent(&w);
  c.foldersController->connectSignals();
  return true;
}
