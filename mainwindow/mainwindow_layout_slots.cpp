// Small slots of the main window's layout: they forward a signal of a view,
// model or panel to the window's topic code, or note work for the periodic
// refresh slots in the pending-update mask.
#include <QDebug>

#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "window/kmo_window_p.h"

void KMO_MainWindow::filmStripResizeForwarder(int) {
  d->controllers.openingController->filmstripViewChanged(true);
}

void KMO_MainWindow::metadataChanged(unsigned flags) {
  d->context.listState().pendingWork.fetchAndOrOrdered(metadataChangeWork(flags, d->context.listState().sortOrder, d->context.listState().currentFilter));
}

void KMO_MainWindow::scrollGridIfNeeded() {
  if (d->prefs.ints.value(pref_key::GridScrollOnResize) <= 0) return;
  if (!d->thumbnailData || !d->thumbnailData->gridView || !d->thumbnailData->model) return;
  const QModelIndex current = d->thumbnailData->gridView->currentIndex();
  if (!current.isValid() || current.row() >= d->thumbnailData->model->rowCount()) return;
  d->thumbnailData->gridView->scrollTo(current);
}

void KMO_MainWindow::filterChanged(unsigned bits) {
  d->context.listState().pendingWork.fetchAndOrOrdered(bits | 0x8);
}

void KMO_MainWindow::cancelMetadataRead() {
  d->context.listState().pendingWork.fetchAndOrOrdered(0x20);
  if (d->thumbnailData && d->thumbnailData->decoder) d->thumbnailData->decoder->clearMDQ();
}

void KMO_MainWindow::sortOrderChanged(unsigned) {
  d->context.listState().pendingWork.fetchAndOrOrdered(0x10);
}

void KMO_MainWindow::filmstripViewRefreshAfterCacheCleanup() {
  qDebug() << "Re-fetching cleaned out thumbnail cache items";
  d->controllers.openingController->filmstripViewChanged(false);
}
