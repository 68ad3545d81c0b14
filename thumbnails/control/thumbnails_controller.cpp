// The thumbnail list's controller: makes the objects of its concerns, hands
// them the services made after it and connects them.
#include "thumbnails/control/thumbnails_controller.h"

#include <QTimeLine>

#include "thumbnails/control/file_filter_commands.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/grid_fitting.h"
#include "thumbnails/control/list_passes.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnail_fetch_command.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"

// Members are initialised in the order the header declares them: hosts_ comes first because the
// filter, sort and pass objects are given it, and grid_ comes before the objects that receive
// *grid_. hosts_ cannot be copied, so those objects work on this very member. Keep that order when
// adding a member.
KMO_ThumbnailsController::KMO_ThumbnailsController(const kmo_thumbnails_parts_t& parts,
                                                   kmo_image_service& images)
    : QObject(&parts.window),
      kmo_thumbnails_parts_t(parts),
      grid_(new KMO_ThumbnailsGridSwitch(parts, images, this)),
      list_(new KMO_ThumbnailsListReceiver(parts, images, *grid_, this)),
      gridCommands_(new KMO_GridCommands(parts, *grid_, images, this)),
      filter_(new KMO_FileFilterCommands(parts, hosts_, this)),
      sortFilter_(new KMO_SortFilterRequests(parts, hosts_, this)),
      fetch_(new KMO_ThumbnailFetchCommand(parts, images, this)),
      sizes_(new KMO_ThumbnailSizes(parts, *grid_, images, this)),
      gridFitting_(new KMO_GridFitting(parts, *grid_, this)),
      passes_(new KMO_ListPasses(parts, hosts_, this)),
      listShown_(context, *grid_, *list_, *passes_),
      listMetadata_(parts.thumbnailData) {
  setObjectName(QStringLiteral("ThumbnailsController"));
}

// The objects made with `this` as parent are deleted by QObject's destructor, after hosts_ and
// listShown_ are gone, so their destructors must not use either.
KMO_ThumbnailsController::~KMO_ThumbnailsController() = default;

// Until this has run, the sizes object holds a null display and skips the image repaint.
void KMO_ThumbnailsController::connectServices(kmo_display_service& display, kmo_windows_service& windows) {
  sizes_->setDisplay(display);
  list_->setWindows(windows);
  grid_->setServices(display, windows);
}

// Null is accepted by the sizes object, which then skips remembering and restoring the filmstrip's
// position.
void KMO_ThumbnailsController::setFilmstripParts(KMO_WindowFilmstrip* parts) {
  sizes_->setFilmstrip(parts);
  list_->setFilmstrip(parts);
}

void KMO_ThumbnailsController::connectSignals() {
  if (!thumbnailData) return;
  sortFilter_->connectSignals();
  sizes_->connectSignals();
}

void KMO_ThumbnailsController::connectTimeline(QTimeLine* periodic) {
  using P = KMO_ListPasses;
  // Slots run in the order they were connected, so on each frame these three passes run as listed,
  // before the grid fitting connected below.
  for (void (P::*slot)(int) : {&P::displayMDFetcherProgress, &P::recalculateStats, &P::doFilesFilter})
    connect(periodic, &QTimeLine::frameChanged, passes_, slot);
  connect(periodic, &QTimeLine::frameChanged, gridFitting_, &KMO_GridFitting::recalculateGridSizeTimed);
}

// The controller's meta-object goes with its window-side code, so that
// programs linking this library without the main window never take it.
#include "moc_thumbnails_controller.cpp"
