// The thumbnail list's controller: its connections, the filter commands,
// the sort and filter panel's requests and the periodic filtering pass,
// statistics recount and metadata progress, each handed to the window's
// filter or statistics host.
#include "thumbnails/control/thumbnails_controller.h"

#include <QAction>
#include <QLineEdit>
#include <QTimeLine>

#include <utility>

#include "context/kmo_context.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/metadata_progress.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumb_params.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"

namespace {

// The progress row of the sort and filter panel, fed from the window's
// thumbnail controller.
class WindowMetadataProgress : public KMO_MetadataProgressPort {
 public:
  explicit WindowMetadataProgress(const kmo_thumbnails_parts_t& parts) : w(parts) {}
  bool startupComplete() const override { return w.initialised > 0; }
  bool progressReady() const override {
    return w.gui.sortFilterWindow && w.context.listModel() && w.thumbnailData->decoder;
  }
  int fileCount() const override { return w.context.listModel()->fullList.size(); }
  int metadataPending() const override { return w.thumbnailData->decoder->pendingMetadataJobs(); }
  int thumbnailsPending() const override { return w.thumbnailData->decoder->pendingThumbnailJobs(); }
  int thumbnailsRequested() const override { return w.thumbnailData->thumbnailsRequested; }
  void setProgressData(int files, int metadata, int requested, int thumbnails) override {
    w.gui.sortFilterWindow->setProgressData(files, metadata, requested, thumbnails);
  }

 private:
  const kmo_thumbnails_parts_t& w;
};

}  // namespace

KMO_ThumbnailsController::KMO_ThumbnailsController(const kmo_thumbnails_parts_t& parts,
                                                   kmo_image_service& images)
    : QObject(&parts.window),
      kmo_thumbnails_parts_t(parts),
      images_(images),
      list_(new KMO_ThumbnailsListReceiver(parts, images, *this, this)),
      grid_(new KMO_ThumbnailsGridSwitch(parts, images, this)) {
  setObjectName(QStringLiteral("ThumbnailsController"));
  // The statistics follow the list and its check marks first: the file
  // commands, which answer the same announcements after them, read the
  // checked files' statistics.
  connect(&context, &KMO_Context::listChanged, this, [this](uint what) {
    if (statsHost_) statsHost_->listChanged(what);
  });
  connect(&context, &KMO_Context::selectionChanged, this,
          [this](int, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>& added,
                 const QSet<QString>& removed) {
            if (statsHost_) statsHost_->selectionChanged(int(flags), added, removed);
          });
}

void KMO_ThumbnailsController::connectServices(kmo_display_service& display, kmo_windows_service& windows) {
  display_ = &display;
  list_->setWindows(windows);
  grid_->setServices(display, windows);
}

void KMO_ThumbnailsController::setFilmstripParts(KMO_WindowFilmstrip* parts) {
  filmstrip_ = parts;
  list_->setFilmstrip(parts);
}

KMO_ThumbnailsController::~KMO_ThumbnailsController() = default;

void KMO_ThumbnailsController::setHosts(std::unique_ptr<KMO_WindowFilterHost> filter,
                                        std::unique_ptr<KMO_WindowStatsHost> stats) {
  filterHost_ = std::move(filter);
  statsHost_ = std::move(stats);
}

void KMO_ThumbnailsController::releaseHosts() {
  filterHost_.reset();
  statsHost_.reset();
}

void KMO_ThumbnailsController::connectSignals() {
  thumbnail_data_t* t = thumbnailData;
  if (!t) return;
  // The checked-files filter follows the marks the model itself changed,
  // after the context's listeners; a re-announcement (the filtering pass's
  // own report among them) must not apply that filter again.
  if (KMO_ThumbModel* model = context.listModel())
    connect(model, &KMO_ThumbModel::selectionChanged, this, &KMO_ThumbnailsController::selectionUpdateStats);
  for (thumb_params_t* params : {&t->gridParams, &t->filmstripParams})
    connect(params, &thumb_params_t::sizeChanged, this,
            &KMO_ThumbnailsController::thumbnailSizeChangedManual);
  connect(&t->filmstripParams, &thumb_params_t::paramsChanged, this,
          &KMO_ThumbnailsController::filmstripSizeChanged);
  if (KMO_SortFilterPanel* sort = gui.sortFilterWindow) {
    connect(sort, &KMO_SortFilterPanel::filterOptionsChanged, this,
            &KMO_ThumbnailsController::filterOptionsChanged);
    connect(sort, &KMO_SortFilterPanel::editRequested, this, &KMO_ThumbnailsController::editDateRange);
    connect(sort, &KMO_SortFilterPanel::textFilterSet, this, &KMO_ThumbnailsController::filterByNameSet);
    connect(sort, &KMO_SortFilterPanel::textFilterCleared, this,
            &KMO_ThumbnailsController::filterByNameCleared);
  }
}

void KMO_ThumbnailsController::connectTimeline(QTimeLine* periodic) {
  using C = KMO_ThumbnailsController;
  for (void (C::*slot)(int) : {&C::displayMDFetcherProgress, &C::recalculateStats, &C::doFilesFilter,
                               &C::recalculateGridSizeTimed})
    connect(periodic, &QTimeLine::frameChanged, this, slot);
}

// ---- the file filter commands ----

void KMO_ThumbnailsController::toggleFileFiltering() {
  if (filterHost_) filterHost_->pass.toggleFileFiltering();
}

void KMO_ThumbnailsController::rememberCurrentFiltering() {
  if (filterHost_) filterHost_->pass.rememberCurrentFiltering();
}

void KMO_ThumbnailsController::recallCurrentFiltering() {
  if (filterHost_) filterHost_->pass.recallCurrentFiltering();
}

// Opens the sort and filter panel on its name field, or closes the field
// when it is open; the command's text says what it does next.
void KMO_ThumbnailsController::turnFilenameFilter() {
  KMO_SortFilterPanel* panel = gui.sortFilterWindow;
  if (!panel) return;
  QAction* command = keyact.action_map.value(QStringLiteral("FolderFilterFilterByName"));
  if (panel->isVisible() && panel->searchEdit && panel->searchEdit->isVisible()) {
    panel->tfEditCanceled();
    if (command) command->setText(QStringLiteral("Filter files by name"));
    return;
  }
  if (!panel->manualVisible) panel->setManualVisible(true);
  panel->showTf(true, false);
  if (command) command->setText(QStringLiteral("Disable filename filter"));
}

// ---- the periodic timeline ----

void KMO_ThumbnailsController::displayMDFetcherProgress(int frame) {
  WindowMetadataProgress port(*this);
  ::displayMDFetcherProgress(frame, port);
}

void KMO_ThumbnailsController::doFilesFilter(int frame) {
  if (filterHost_) filterHost_->doFilesFilter(frame);
}

void KMO_ThumbnailsController::recalculateStats(int frame) {
  if (statsHost_) statsHost_->recalculateStats(frame);
}

// ---- the list shown ----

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

// ---- the sort and filter panel ----

void KMO_ThumbnailsController::editDateRange(unsigned code, const QPoint& globalPosition) {
  if (filterHost_) filterHost_->editDateRange(code, globalPosition);
}

void KMO_ThumbnailsController::filterByNameSet(const QString& text, bool invert) {
  if (filterHost_) filterHost_->pass.filterByNameSet(text, invert);
}

void KMO_ThumbnailsController::filterByNameCleared() {
  if (filterHost_) filterHost_->pass.filterByNameCleared();
}

void KMO_ThumbnailsController::filterOptionsChanged(unsigned oldOptions, unsigned newOptions) {
  if (filterHost_) filterHost_->pass.filterOptionsChanged(oldOptions, newOptions);
}

void KMO_ThumbnailsController::selectionUpdateStats(int, KMO_SELECTION_CHANGED_FLAGS, QSet<QString>,
                                                    QSet<QString>) {
  if (filterHost_) filterHost_->pass.checkMarksChanged(gui.sortFilterWindow->getSortPanelOptions());
}

// The controller's meta-object goes with its window-side code, so that
// programs linking this library without the main window never take it.
#include "moc_thumbnails_controller.cpp"
