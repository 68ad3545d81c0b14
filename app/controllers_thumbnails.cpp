// The thumbnails controller in the composition root, made over the window;
// its connections are made once the thumbnail views, the sort and filter
// panel and the periodic timeline exist.
#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "thumbnails/thumbnails_controller.h"

bool KMO_MainWindow::makeThumbnailsController() {
  thumbnailsController_ = new KMO_ThumbnailsController(*this, *openingController_);
  return true;
}
