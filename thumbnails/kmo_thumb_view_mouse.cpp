// Clicks in the thumbnail views: in the own check-mark mode a click needs
// press and release on the same item; Control and the check-mark corner
// toggle a mark at the press; Shift marks a range.
#include <QDebug>
#include <QItemSelectionModel>
#include <QMouseEvent>

#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/thumb_view_rules.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

constexpr Qt::KeyboardModifiers kClickModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool plainLeft(const QMouseEvent* event) {
  return event->button() == Qt::LeftButton && !(event->modifiers() & kClickModifiers);
}

QString clickedPath(const QModelIndex& index) {
  return index.isValid() ? index.data(TMR_PATH).toString() : QStringLiteral("No file clicked");
}

}  // namespace

void KMO_ThumbView::mousePressEvent(QMouseEvent* event) {
  if (ownSelectionMode) {
    ownModeMousePress(event);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    pressPos = event->localPos().toPoint();
    pressIndex = indexAt(pressPos);
  }
  // A click that extends the selection (Shift) keeps the anchor; any other
  // press sets it, on the current file too.
  const QModelIndex item = indexAt(event->localPos().toPoint());
  const bool extends = selectionCommand(item, event) & QItemSelectionModel::Current;
  {
    const ExtendingMove extending(extends);
    QListView::mousePressEvent(event);
  }
  if (!extends) selectionAnchor_ = item;
}

void KMO_ThumbView::ownModeMousePress(QMouseEvent* event) {
  const QPoint pos = event->localPos().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  if (!left && event->button() != Qt::RightButton && emitBoundMouseAction(event))
    return;
  const QModelIndex item = indexAt(pos);
  if (item.isValid()) {
    pressPos = left ? pos : QPoint(0, 0);
    pressIndex = left ? item : QModelIndex();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    if (left && (shift || control)) {
      if (shift)
        emit itemShiftClicked(item, control);
      else
        emit itemCheckChanged(item);
      event->accept();
      return;
    }
    if (inCheckHotSpot(visualRect(item), checkIndicatorSize, pos)) {
      emit itemCheckChanged(item);
      event->accept();
      return;
    }
  }
  clickIndex = QModelIndex();
  if (plainLeft(event)) {
    // The press only remembers the item: the current index and the
    // selection change when the release completes the click.
    clickIndex = item;
    event->accept();
    return;
  }
  if (emitBoundMouseAction(event))
    return;
  QListView::mousePressEvent(event);
}

void KMO_ThumbView::mouseReleaseEvent(QMouseEvent* event) {
  if (ownSelectionMode)
    ownModeMouseRelease(event);
  else
    QListView::mouseReleaseEvent(event);
}

void KMO_ThumbView::ownModeMouseRelease(QMouseEvent* event) {
  QModelIndex item;
  if (plainLeft(event)) {
    item = indexAt(event->localPos().toPoint());
    event->accept();
  } else {
    QListView::mouseReleaseEvent(event);
  }
  if (dblClickIndex.isValid() && dblClickIndex == item) {
    qDebug() << "DBLClicked to" << dblClickIndex << clickedPath(dblClickIndex);
    const QModelIndex activated = dblClickIndex;
    dblClickIndex = QModelIndex();
    emit itemDCL(activated);
    return;
  }
  if (clickIndex.isValid() && clickIndex == item) {
    qDebug() << "Clicked to" << clickIndex << clickedPath(clickIndex);
    const QModelIndex clicked = clickIndex;
    clickIndex = QModelIndex();
    emit itemCLK(clicked, true);
  }
}

void KMO_ThumbView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!ownSelectionMode) {
    QListView::mouseDoubleClickEvent(event);
    return;
  }
  dblClickIndex = QModelIndex();
  if (plainLeft(event)) {
    dblClickIndex = indexAt(event->localPos().toPoint());
    event->accept();
    return;
  }
  QListView::mouseDoubleClickEvent(event);
}
