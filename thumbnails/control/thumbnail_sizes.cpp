/*
 * Turns the parameters of the grid and the filmstrip into the pair of thumbnail sizes, one larger
 * and one smaller, that the metadata decoder makes. A size change of either view enters through
 * thumbnailSizeChangedManual, which wraps thumbnailSizeChanged and compares the decoder's larger
 * size before and after it. The filmstrip's other parameters only reset its dock and may refresh
 * the image. Decoder and metadata cache each hold the pair, and both are updated between stopping
 * and resuming the worker threads.
 */
#include "thumbnails/control/thumbnail_sizes.h"

#include "browse/opening/base/filmstrip_position_memory.h"
#include "context/kmo_context.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_thread_controller.h"
#include "metadata/thread_control.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/thumbnail_size_pair.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "window/kmo_window_filmstrip.h"
#include "window/window_caches.h"

KMO_ThumbnailSizes::KMO_ThumbnailSizes(const kmo_thumbnails_parts_t& parts,
                                       const KMO_ThumbnailsGridSwitch& grid, kmo_image_service& images,
                                       QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), grid_(grid), images_(images) {}

// Dereferences thumbnailData without a test; KMO_ThumbnailsController::connectSignals returns
// before this call when it is null.
void KMO_ThumbnailSizes::connectSignals() {
  thumbnail_data_t* t = thumbnailData;
  for (thumb_params_t* params : {&t->gridParams, &t->filmstripParams})
    connect(params, &thumb_params_t::sizeChanged, this, &KMO_ThumbnailSizes::thumbnailSizeChangedManual);
  connect(&t->filmstripParams, &thumb_params_t::paramsChanged, this,
          &KMO_ThumbnailSizes::filmstripSizeChanged);
}

void KMO_ThumbnailSizes::thumbnailSizeChanged() {
  if (!thumbnailData || !thumbnailData->decoder) return;
  KMO_MetadataDecoder& decoder = *thumbnailData->decoder;
  thumb_params_t& grid = thumbnailData->gridParams;
  thumb_params_t& strip = thumbnailData->filmstripParams;
  // The position is taken before anything changes size and is put back once the list model has
  // announced the new sizes.
  if (filmstrip_) filmstrip_->memory().rememberCurrentFilmstripPosition();
  decoder.clearQueues();
  if (caches.threadController()) caches.threadController()->stopThreads(THR_WORKER);
  const kmo_thumb_size_pair_t pair =
      kmo_thumbSizePair(kmo_requestedThumbBox(grid.thumbnailWidth, grid.square, grid.showIcons),
                        kmo_requestedThumbBox(strip.thumbnailWidth, strip.square, strip.showIcons));
  // An unchanged pair skips this block, so the thumbnails already cached and the running jobs are
  // kept.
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
  // Set even when the pair is unchanged: the two views can trade sizes, which leaves the pair
  // alone but changes which view draws the smaller thumbnail.
  grid.useSecondThumbnail = pair.gridUsesSmaller ? 1 : 0;
  strip.useSecondThumbnail = pair.filmstripUsesSmaller ? 1 : 0;
  if (grid_.gridShown() && thumbnailData->gridView) thumbnailData->gridView->shrinkMe();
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

void KMO_ThumbnailSizes::thumbnailSizeChangedManual() {
  // Without a decoder both readings are an invalid QSize, so the comparison below sees no growth.
  const QSize before = thumbnailData && thumbnailData->decoder ? thumbnailData->decoder->thumbSize : QSize();
  thumbnailSizeChanged();
  const QSize after = thumbnailData && thumbnailData->decoder ? thumbnailData->decoder->thumbSize : QSize();
  if (kmo_thumbDbQuestionWanted(before, after, initialised > 0)) emit thumbsDBOutgrown();
}

void KMO_ThumbnailSizes::filmstripSizeChanged() {
  if (gui.filmstripWindow && thumbnailData)
    gui.filmstripWindow->setParams(thumbnailData->filmstripParams.itemSize());
  if (display_ && display_->repaintShownImage()) late.forceImageRefresh(true);
}

#include "moc_thumbnail_sizes.cpp"
