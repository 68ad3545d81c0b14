// The thumbnail sizes the metadata decoder makes for the grid and the
// filmstrip, and the grid's fitting pass, which widens the cell margin so
// that the columns fill the grid's width.
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>

#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "app/kmo_window_filmstrip.h"
#include "browse/opening/base/filmstrip_position_memory.h"
#include "mainwindow/base/grid_fit.h"
#include "mainwindow/base/thumbnail_size_pair.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "processing/raw_processor.h"
#include "render/kmo_scene.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_values.h"

// Works out the two thumbnail sizes and brings decoder, cache, views and filmstrip dock into line
// with them. The sizes change only between stopThreads and resumeThreads, so a return added in
// that stretch would leave the workers halted.
void KMO_MainWindow::thumbnailSizeChanged() {
  if (!thumbnailData || !thumbnailData->decoder) return;
  KMO_MetadataDecoder& decoder = *thumbnailData->decoder;
  thumb_params_t& grid = thumbnailData->gridParams;
  thumb_params_t& strip = thumbnailData->filmstripParams;
  // The position has to be read while the cells still have their old size; it is restored after
  // signalSizeChanged() below.
  if (filmstripParts) filmstripParts->memory().rememberCurrentFilmstripPosition();
  decoder.clearQueues();
  if (threadController) threadController->stopThreads(THR_WORKER);
  const kmo_thumb_size_pair_t pair =
      kmo_thumbSizePair(kmo_requestedThumbBox(grid.thumbnailWidth, grid.square, grid.showIcons),
                        kmo_requestedThumbBox(strip.thumbnailWidth, strip.square, strip.showIcons));
  // When both sizes stay the same, the decoder's jobs and the cache are left alone, and only the
  // flags, the dock height and the views are renewed.
  if (pair.larger != decoder.thumbSize || pair.smaller != decoder.secondSize) {
    decoder.thumbSize = pair.larger;
    decoder.secondSize = pair.smaller;
    // Both sizes are in place before setIcons() runs, so it cannot work with one new and one old
    // size.
    decoder.setIcons();
    decoder.cancelThumbnailJobs();
    KMO_MetadataCache& cache = decoder.metadataCache();
    // Thumbnails made at other sizes would be painted scaled: they go.
    if (cache.thumbSize != pair.larger || cache.secondSize != pair.smaller) cache.purgeCacheThumbs();
    // The cache keeps the sizes its thumbnails were made at. They are updated after the purge
    // test, which needs the old values to see a difference.
    cache.thumbSize = pair.larger;
    cache.secondSize = pair.smaller;
  }
  // The pair is ordered by size and not by view, so each view is told which of the two is its own.
  // The filmstrip may well be the one with the larger thumbnails.
  grid.useSecondThumbnail = pair.gridUsesSmaller ? 1 : 0;
  strip.useSecondThumbnail = pair.filmstripUsesSmaller ? 1 : 0;
  if (gridShown() && thumbnailData->gridView) thumbnailData->gridView->shrinkMe();
  if (threadController) threadController->resumeThreads(THR_WORKER);
  // The filmstrip dock takes the height of a whole cell, captions included.
  if (gui.filmstripWindow) gui.filmstripWindow->setParams(strip.itemSize());
  // An empty or missing list has no cells to lay out again and no filmstrip position to restore.
  const bool rows = thumbnailData->model && thumbnailData->model->rowCount() > 0;
  if (rows) {
    thumbnailData->model->signalSizeChanged();
    if (filmstripParts) filmstripParts->memory().restoreCurrentFilmstripPosition(true);
    openingController_->filmstripViewChanged(true);
    if ((rawProcessor && rawProcessor->holdsAnyImage())) {
      if (gui.viewGrid && gui.viewGrid->scene(-1)) gui.viewGrid->scene(-1)->update();
      forceImageRefresh_ex(true);
    }
  }
  if (rows && initialised > 0) forceImageRefresh_ex(true);
}

// Reads the decoder's larger size before and after, because thumbnailSizeChanged() does not report
// whether it changed anything. Without a decoder both values are the invalid QSize() and compare
// equal.
void KMO_MainWindow::thumbnailSizeChangedManual() {
  const QSize before = thumbnailData && thumbnailData->decoder ? thumbnailData->decoder->thumbSize : QSize();
  thumbnailSizeChanged();
  const QSize after = thumbnailData && thumbnailData->decoder ? thumbnailData->decoder->thumbSize : QSize();
  if (kmo_thumbDbQuestionWanted(before, after, initialised > 0)) clearThumbsDBSizeChanged();
}

// The lighter relative of thumbnailSizeChanged(): it fits the dock to the cell height and redraws
// a held image, but leaves the decoder's sizes and the cache as they are.
void KMO_MainWindow::filmstripSizeChanged() {
  if (gui.filmstripWindow && thumbnailData) gui.filmstripWindow->setParams(thumbnailData->filmstripParams.itemSize());
  if ((rawProcessor && rawProcessor->holdsAnyImage())) {
    if (gui.viewGrid && gui.viewGrid->scene(-1)) gui.viewGrid->scene(-1)->update();
    forceImageRefresh_ex(true);
  }
}

// Does nothing while a mouse button is down, so the margin does not jump during a drag. The early
// returns leave gridResizeWanted and the last sizes untouched, so a wanted fit stays pending for
// the next call.
void KMO_MainWindow::recalculateGridSizeTimed(int) {
  if (initialised <= 0 || QGuiApplication::mouseButtons() != Qt::NoButton || !gridShown()) return;
  if (!thumbnailData || !thumbnailData->gridView || !thumbnailData->model) return;
  KMO_ThumbView* view = thumbnailData->gridView;
  thumb_params_t& params = thumbnailData->gridParams;
  const int width = view->width();
  const int height = view->height();
  if (!kmo_gridFitDue(lastGridSize.width(), width, lastGridItemWidth, params.itemWidth(), gridResizeWanted)) return;
  // Without rows there is no cell to measure. Returning before the bookkeeping at the end keeps
  // the fit due until files arrive.
  if (thumbnailData->model->rowCount() == 0) return;
  const int available = width - kmo_gridReservedWidth(prefInt(prefs, "ScrollBarsWidth"));
  const int itemWidth = params.itemWidth();
  const int cellHeight = params.itemSize().height();
  // Measures the cell the view really laid out, found through the middle of the top left one: with
  // an item width of 160 and a cell height of 200 the point is (80, 100).
  const int cellWidth = view->visualRect(view->indexAt(QPoint(itemWidth / 2, cellHeight / 2))).width();
  const int margin = kmo_gridFittedMargin(available, cellWidth, params.hMargin, params.thumbnailWidth);
  if (margin != params.hMargin) {
    params.hMargin = margin;
    thumbnailData->model->signalLayoutChanged();
    // The view is the timer's context object, so the repaint is dropped if the view is destroyed
    // within the 50 ms.
    QTimer::singleShot(50, view, [view] { view->viewport()->update(); });
  }
  lastGridSize = QSize(width, height);
  // Read again instead of reusing itemWidth, since the new margin may have changed it. The old
  // value would look like another change on the next pass.
  lastGridItemWidth = params.itemWidth();
  gridResizeWanted = false;
}
