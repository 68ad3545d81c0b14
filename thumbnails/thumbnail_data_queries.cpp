// What the main window asks the thumbnail area: the current file, its
// path, and the rows each view shows.
#include <QFileInfo>

#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

// The active file is found by path: row zero answers TMR_ACTIVE_PATH for the whole list, and
// indexOfPath turns that path into a row. The shared selection's current row is the fallback, and
// counts only while row zero does not report own-selection mode. An empty list gives an invalid
// index.
QModelIndex thumbnail_data_t::activeIndex() const {
  if (!model || model->rowCount() == 0) return QModelIndex();
  const QString activePath = model->data(model->index(0, 0), TMR_ACTIVE_PATH).toString();
  const QModelIndex active = activePath.isEmpty() ? QModelIndex() : model->indexOfPath(activePath);
  if (active.isValid()) return active;
  const QItemSelectionModel* shared = sharedSelection();
  if (shared && !ownModeOnRowZero() && shared->currentIndex().isValid()) return shared->currentIndex();
  return QModelIndex();
}

QString thumbnail_data_t::selectedFileName(bool orFirstFile) const {
  if (dropWhileInitializing("selectedFileName") || !gridView || !model) return QString();
  const QModelIndex active = activeIndex();
  if (active.isValid()) {
    const QString path = model->data(active, TMR_PATH).toString();
    // A path of one character or none counts as no file, so control falls through to the first
    // row.
    if (path.size() > 1) return path;
  }
  if (orFirstFile && model->rowCount() > 0) {
    const QString first = model->data(model->index(0, 0), TMR_PATH).toString();
    if (first.size() > 1 && QFileInfo::exists(first)) return first;
  }
  return QString();
}

// Packs two row ranges into one rectangle: left and right hold the filmstrip's first and last row,
// top and bottom the grid's. A filmstrip showing rows 3 to 9 beside a hidden grid gives left 3,
// right 9, top and bottom -2.
QRect thumbnail_data_t::getVisibleRange() const {
  auto rangeOf = [](KMO_ThumbView* view) {
    if (!view || !view->isVisible()) return QPoint(-2, -2);
    const QPoint range = view->_getVisibleRange();
    return range.x() < 0 ? QPoint(-2, -2) : range;
  };
  const QPoint strip = rangeOf(filmstripView);
  const QPoint grid = rangeOf(gridView);
  QRect r;
  r.setCoords(strip.x(), grid.x(), strip.y(), grid.y());
  return r;
}
