// The thumbnail sizes the metadata decoder makes for the grid and the
// filmstrip, and the grid's fitting pass, which widens the cell margin so
// that the columns fill the grid's width.
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

#include "services/kmo_image_service.h"
#include "context/kmo_context.h"
#include "thumbnails/control/thumbnails_controller.h"

#include "browse/opening/base/filmstrip_position_memory.h"
#include "thumbnails/base/grid_fit.h"
#include "thumbnails/base/thumbnail_size_pair.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "services/kmo_display_service.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/kmo_window_filmstrip.h"
#include "window/window_caches.h"

// Recomputes both thumbnail sizes from the current parameters and brings decoder, cache, views and
// filmstrip dock in line. Without a decoder nothing happens, not even to the dock.
void KMO_ThumbnailsController::thumbnailSizeChanged() {
  if (!thumbnailData || !thumbnailData->decoder) return;
  KMO_MetadataDecoder& decoder = *thumbnailData->decoder;
  thumb_params_t& grid = thumbnailData->gridParams;
  thumb_params_t& strip = thumbnailData->filmstripParams;
  if (filmstrip_) filmstrip_->memory().rememberCurrentFilmstripPosition();
  // Queued requests are dropped and the workers stopped before the sizes are written, as the
  // workers would otherwise go on with requests made for the old sizes.
  decoder.clearQueues();
  if (caches.threadController()) caches.threadController()->stopThreads(THR_WORKER);
  const kmo_thumb_size_pair_t pair =
      kmo_thumbSizePair(kmo_requestedThumbBox(grid.thumbnailWidth, grid.square, grid.showIcons),
                        kmo_requestedThumbBox(strip.thumbnailWidth, strip.square, strip.showIcons));
  if (pair.larger != decoder.thumbSize || pair.smaller != decoder.secondSize) {
    decoder.thumbSize = pair.larger;
    decoder.secondSize = pair.smaller;
    decoder.setIcons();
    decoder.cancelThumbnailJobs();
    KMO_MetadataCache& cache = decoder.metadataCache();
    // Thumbnails made at other sizes would be painted scaled: they go.
    if (cache.thumbSize != pair.larger || cache.secondSize != pair.smaller) cache.purgeCacheThumbs();
    cache.thumbSize = pair.larger;
    cache.secondSize = pair.smaller;
  }
  grid.useSecondThumbnail = pair.gridUsesSmaller ? 1 : 0;
  strip.useSecondThumbnail = pair.filmstripUsesSmaller ? 1 : 0;
  if (gridShown() && thumbnailData->gridView) thumbnailData->gridView->shrinkMe();
  // Resumed only after the sizes, the cache and both useSecondThumbnail flags agree; each return
  // added above must resume the threads too.
  if (caches.threadController()) caches.threadController()->resumeThreads(THR_WORKER);
  // The filmstrip dock takes the height of a whole cell, captions included.
  if (gui.filmstripWindow) gui.filmstripWindow->setParams(strip.itemSize());
  const bool rows = context.listModel() && context.listModel()->rowCount() > 0;
  if (rows) {
    context.listModel()->signalSizeChanged();
    if (filmstrip_) filmstrip_->memory().restoreCurrentFilmstripPosition(true);
    images_.filmstripViewChanged(true);
    if (display_ && display_->repaintShownImage()) late.forceImageRefresh(true);
  }
  if (rows && initialised > 0) late.forceImageRefresh(true);
}

// Calls thumbnailSizeChanged between two readings of the larger size, since the decoder keeps no
// trace of the old one afterwards.
void KMO_ThumbnailsController::thumbnailSizeChangedManual() {
  const QSize before = thumbnailData && thumbnailData->decoder ? thumbnailData->decoder->thumbSize : QSize();
  thumbnailSizeChanged();
  const QSize after = thumbnailData && thumbnailData->decoder ? thumbnailData->decoder->thumbSize : QSize();
  if (kmo_thumbDbQuestionWanted(before, after, initialised > 0)) emit thumbsDBOutgrown();
}

void KMO_ThumbnailsController::filmstripSizeChanged() {
  if (gui.filmstripWindow && thumbnailData)
    gui.filmstripWindow->setParams(thumbnailData->filmstripParams.itemSize());
  if (display_ && display_->repaintShownImage()) late.forceImageRefresh(true);
}

// Runs on a timer and ignores the frame number. A pressed mouse button postpones the fit, so the
// cells do not shift in the middle of a drag.
void KMO_ThumbnailsController::recalculateGridSizeTimed(int) {
  if (initialised <= 0 || QGuiApplication::mouseButtons() != Qt::NoButton || !gridShown()) return;
  if (!thumbnailData || !thumbnailData->gridView || !context.listModel()) return;
  KMO_ThumbView* view = thumbnailData->gridView;
  thumb_params_t& params = thumbnailData->gridParams;
  const int width = view->width();
  const int height = view->height();
  if (!kmo_gridFitDue(lastGridSize_.width(), width, lastGridItemWidth_, params.itemWidth(),
                      gridResizeWanted_))
    return;
  // Returns before the last size is recorded and the request flag cleared, so a fit that was due
  // stays due until the list has rows.
  if (context.listModel()->rowCount() == 0) return;
  const int available = width - kmo_gridReservedWidth(prefInt(prefs, pref_key::ScrollBarsWidth));
  const int itemWidth = params.itemWidth();
  const int cellHeight = params.itemSize().height();
  // Measures the cell the view really laid out, by asking for the one under the middle of the
  // first cell: an item 160 wide and 200 high is probed at (80, 100).
  const int cellWidth = view->visualRect(view->indexAt(QPoint(itemWidth / 2, cellHeight / 2))).width();
  const int margin = kmo_gridFittedMargin(available, cellWidth, params.hMargin, params.thumbnailWidth);
  // An unchanged margin skips the relayout, which would otherwise repeat for fits that move
  // nothing.
  if (margin != params.hMargin) {
    params.hMargin = margin;
    context.listModel()->signalLayoutChanged();
    // The view is the timer's context object, so the delayed repaint is dropped if the view is
    // destroyed within the 50 ms.
    QTimer::singleShot(50, view, [view] { view->viewport()->update(); });
  }
  lastGridSize_ = QSize(width, height);
  // Read again instead of reusing itemWidth, because the margin may just have changed; the old
  // value could make the next tick see a new width and fit again.
  lastGridItemWidth_ = params.itemWidth();
  gridResizeWanted_ = false;
}

// Only marks the fit as wanted; the next timed call that passes its checks does the work, so
// several requests before it lead to one fit.
void KMO_ThumbnailsController::gridWantResize() {
  gridResizeWanted_ = true;
}
