// The thumbnail list's controller: makes the objects of its concerns, hands
// them the services made after it, connects them, and answers the other
// features as the list shown.
#include "thumbnails/control/thumbnails_controller.h"

#include <QTimeLine>

#include "context/kmo_context.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/file_filter_commands.h"
#include "thumbnails/control/grid_commands.h"
#include "thumbnails/control/grid_fitting.h"
#include "thumbnails/control/list_passes.h"
#include "thumbnails/control/sort_filter_requests.h"
#include "thumbnails/control/thumbnail_fetch_command.h"
#include "thumbnails/control/thumbnail_sizes.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"

KMO_ThumbnailsController::KMO_ThumbnailsController(const kmo_thumbnails_parts_t& parts,
                                                   kmo_image_service& images)
    : QObject(&parts.window),
      kmo_thumbnails_parts_t(parts),
      list_(new KMO_ThumbnailsListReceiver(parts, images, *this, this)),
      grid_(new KMO_ThumbnailsGridSwitch(parts, images, this)),
      gridCommands_(new KMO_GridCommands(parts, *grid_, images, this)),
      filter_(new KMO_FileFilterCommands(parts, hosts_, this)),
      sortFilter_(new KMO_SortFilterRequests(parts, hosts_, this)),
      fetch_(new KMO_ThumbnailFetchCommand(parts, images, this)),
      sizes_(new KMO_ThumbnailSizes(parts, *grid_, images, this)),
      gridFitting_(new KMO_GridFitting(parts, *grid_, this)),
      passes_(new KMO_ListPasses(parts, hosts_, this)) {
  setObjectName(QStringLiteral("ThumbnailsController"));
}

KMO_ThumbnailsController::~KMO_ThumbnailsController() = default;

void KMO_ThumbnailsController::connectServices(kmo_display_service& display, kmo_windows_service& windows) {
  sizes_->setDisplay(display);
  list_->setWindows(windows);
  grid_->setServices(display, windows);
}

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
  for (void (P::*slot)(int) : {&P::displayMDFetcherProgress, &P::recalculateStats, &P::doFilesFilter})
    connect(periodic, &QTimeLine::frameChanged, passes_, slot);
  connect(periodic, &QTimeLine::frameChanged, gridFitting_, &KMO_GridFitting::recalculateGridSizeTimed);
}

// ---- the list shown ----

bool KMO_ThumbnailsController::gridShown() const {
  return grid_->gridShown();
}

void KMO_ThumbnailsController::switchGrid(bool grid, bool keepFile) {
  grid_->switchGrid(grid, keepFile);
}

QStringList KMO_ThumbnailsController::listedPaths() const {
  QStringList paths;
  const KMO_ThumbModel* model = context.listModel();
  if (!model) return paths;
  for (int row = 0; row < model->rowCount(); ++row) paths << model->index(row, 0).data(TMR_PATH).toString();
  return paths;
}

int KMO_ThumbnailsController::rowOfPath(const QString& path) const {
  const KMO_ThumbModel* model = context.listModel();
  if (!model) return -1;
  const QModelIndex index = model->indexOfPath(path);
  return index.isValid() ? index.row() : -1;
}

void KMO_ThumbnailsController::setFolderCaption(const QString& text) {
  list_->setFolderCaption(text);
}

void KMO_ThumbnailsController::enableFilesSelectionActions(bool on) {
  list_->enableFilesSelectionActions(on);
}

void KMO_ThumbnailsController::recalculateStats(int frame) {
  passes_->recalculateStats(frame);
}

void KMO_ThumbnailsController::doFilesFilter(int frame) {
  passes_->doFilesFilter(frame);
}

// The controller's meta-object goes with its window-side code, so that
// programs linking this library without the main window never take it.
#include "moc_thumbnails_controller.cpp"
