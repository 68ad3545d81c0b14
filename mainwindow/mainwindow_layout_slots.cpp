// Small slots of the main window's layout: they forward a signal of a view,
// model or panel to the window's topic code, or note work for the periodic
// refresh slots in the pending-update mask.
#include <QDebug>

#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"

void KMO_MainWindow::filmStripResizeForwarder(int) { openingController_->filmstripViewChanged(true); }

void KMO_MainWindow::statsNeedsUpdate(unsigned flags) {
  if (flags & 0x8) statsUpdateNeeded = true;
}

void KMO_MainWindow::metadataChanged(unsigned flags) {
  pendingUpdates.fetchAndOrOrdered(metadataChangeWork(flags, sortOrder, currentFilter));
}

void KMO_MainWindow::scrollGridIfNeeded() {
  if (prefs.ints.value(pref_key::GridScrollOnResize) <= 0) return;
  if (!thumbnailData || !thumbnailData->gridView || !thumbnailData->model) return;
  const QModelIndex current = thumbnailData->gridView->currentIndex();
  if (!current.isValid() || current.row() >= thumbnailData->model->rowCount()) return;
  thumbnailData->gridView->scrollTo(current);
}

void KMO_MainWindow::filterChanged(unsigned bits) { pendingUpdates.fetchAndOrOrdered(bits | 0x8); }

void KMO_MainWindow::gridWantResize() { gridResizeWanted = true; }

void KMO_MainWindow::cancelMetadataRead() {
  pendingUpdates.fetchAndOrOrdered(0x20);
  if (thumbnailData && thumbnailData->decoder) thumbnailData->decoder->clearMDQ();
}

void KMO_MainWindow::sortOrderChanged(unsigned) { pendingUpdates.fetchAndOrOrdered(0x10); }

void KMO_MainWindow::filmstripViewRefreshAfterCacheCleanup() {
  qDebug() << "Re-fetching cleaned out thumbnail cache items";
  openingController_->filmstripViewChanged(false);
}
