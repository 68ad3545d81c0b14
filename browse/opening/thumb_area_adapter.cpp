// The thumbnail controller behind the ports of the filmstrip code.
#include "browse/opening/thumb_area_adapter.h"

#include <QScrollBar>

#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

KMO_ThumbAreaAdapter::KMO_ThumbAreaAdapter(thumbnail_data_t& thumbs) : thumbs(thumbs) {}

// Negative rows, and every row while there is no model, become an invalid index. The other methods
// lean on this and pass the result on without testing the row themselves.
QModelIndex KMO_ThumbAreaAdapter::indexOfRow(int row) const {
  return row >= 0 && thumbs.model ? thumbs.model->index(row, 0) : QModelIndex();
}

int KMO_ThumbAreaAdapter::rowCount() const { return thumbs.model ? thumbs.model->rowCount() : 0; }

// The range and the filter arguments go unchanged to the model's static helper, which works on the
// displayed list. Without a model the answer is an empty list.
QList<DualFileInfo> KMO_ThumbAreaAdapter::filesOfRows(QPoint range, bool all, unsigned mask, bool reversed) const {
  if (!thumbs.model) return {};
  return KMO_ThumbModel::getItemsForRange_gen(thumbs.model->displayedList, range, all, mask, reversed);
}

QString KMO_ThumbAreaAdapter::pathOfRow(int row) const {
  const QModelIndex index = indexOfRow(row);
  // An index can only be valid when a model exists, so this one test also guards the use of
  // thumbs.model.
  return index.isValid() ? thumbs.model->data(index, TMR_PATH).toString() : QString();
}

// An empty path is answered with -1 before the model is searched, the same answer as for a path
// the model does not find.
int KMO_ThumbAreaAdapter::rowOfPath(const QString& path) const {
  if (!thumbs.model || path.isEmpty()) return -1;
  const QModelIndex index = thumbs.model->indexOfPath(path);
  return index.isValid() ? index.row() : -1;
}

QRect KMO_ThumbAreaAdapter::visibleRange() const { return thumbs.getVisibleRange(); }

int KMO_ThumbAreaAdapter::activeRow() const {
  const QModelIndex active = thumbs.activeIndex();
  return active.isValid() ? active.row() : -1;
}

bool KMO_ThumbAreaAdapter::openRequestsQueued() const { return !thumbs.thumbq.isEmpty(); }

bool KMO_ThumbAreaAdapter::isStandardSelectionMode() const { return thumbs.isStandardSelectionMode(); }

QSize KMO_ThumbAreaAdapter::filmstripCellSize() const { return thumbs.filmstripParams.itemSize(); }

QSize KMO_ThumbAreaAdapter::gridCellSize() const { return thumbs.gridParams.itemSize(); }

// A missing view gives QSize(), which Qt treats as invalid (-1 by -1), whereas the width methods
// below give 0.
QSize KMO_ThumbAreaAdapter::filmstripViewSize() const {
  return thumbs.filmstripView ? thumbs.filmstripView->size() : QSize();
}

int KMO_ThumbAreaAdapter::gridViewWidth() const { return thumbs.gridView ? thumbs.gridView->width() : 0; }

int KMO_ThumbAreaAdapter::filmstripScrollBarWidth() const {
  return thumbs.filmstripView ? thumbs.filmstripView->verticalScrollBar()->width() : 0;
}

// The rectangle is in the coordinates of the filmstrip's viewport, so it changes as the strip
// scrolls. Without a view it is a null rectangle.
QRect KMO_ThumbAreaAdapter::filmstripItemRect(int row) const {
  return thumbs.filmstripView ? thumbs.filmstripView->visualRect(indexOfRow(row)) : QRect();
}

// A negative row is not stopped here: the controller receives an invalid index.
void KMO_ThumbAreaAdapter::scrollToCentre(int row, unsigned views) {
  thumbs.scrollOnly(indexOfRow(row), QAbstractItemView::PositionAtCenter, views);
}

// EnsureVisible leaves the grid where it is when the item is already in view, unlike the centring
// above.
void KMO_ThumbAreaAdapter::ensureGridRowVisible(int row) {
  if (thumbs.gridView) thumbs.gridView->scrollTo(indexOfRow(row), QAbstractItemView::EnsureVisible);
}

void KMO_ThumbAreaAdapter::blockThumbSignals(bool block) { thumbs.blockThumbSignals(block); }

void KMO_ThumbAreaAdapter::thumbIndexChanged(int row, bool urgent) { thumbs.thumbIndexChanged(indexOfRow(row), urgent); }

void KMO_ThumbAreaAdapter::moveToFileByIndex(bool selectInView, int row, bool fast, bool urgent) {
  thumbs.moveToFileByIndex(selectInView, indexOfRow(row), fast, urgent);
}

void KMO_ThumbAreaAdapter::setFileActivationState(const QString& path, int state, bool setViewCurrent) {
  thumbs.setFileActivationState(path, state, setViewCurrent);
}

void KMO_ThumbAreaAdapter::setThumbnailsRequested(int count) { thumbs.thumbnailsRequested = count; }

// The count is dropped while there is no decoder, so it has to be set again once one exists. The
// requested count above is stored on the controller in either case.
void KMO_ThumbAreaAdapter::setVisibleThumbnails(int count) {
  if (thumbs.decoder) thumbs.decoder->visibleThumbnails = count;
}

void KMO_ThumbAreaAdapter::decodeFiles(const QList<DualFileInfo>& files, unsigned mask, unsigned qflags) {
  if (thumbs.decoder) thumbs.decoder->decodeFiles(files, mask, qflags);
}
