// Small slots of the main window's layout: they forward a signal of a view,
// model or panel to the window's topic code.
#include <QDebug>

#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"

void KMO_MainWindow::filmStripResizeForwarder(int) {
  openingController()->filmstripViewChanged(true);
}

void KMO_MainWindow::scrollGridIfNeeded() {
  if (prefs().ints.value(pref_key::GridScrollOnResize) <= 0) return;
  thumbnail_data_t* thumbnails = thumbnailData();
  if (!thumbnails || !thumbnails->gridView || !thumbnails->model) return;
  const QModelIndex current = thumbnails->gridView->currentIndex();
  if (!current.isValid() || current.row() >= thumbnails->model->rowCount()) return;
  thumbnails->gridView->scrollTo(current);
}

void KMO_MainWindow::filmstripViewRefreshAfterCacheCleanup() {
  qDebug() << "Re-fetching cleaned out thumbnail cache items";
  openingController()->filmstripViewChanged(false);
}
