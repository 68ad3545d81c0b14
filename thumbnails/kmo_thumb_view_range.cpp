// What the thumbnail views have in sight: the visible rows, and the wheel,
// which scrolls the one-row filmstrip sideways.
#include <QMainWindow>
#include <QWheelEvent>

#include "thumbnails/base/thumb_view_rules.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumb_params.h"

QPoint KMO_ThumbView::_getVisibleRange() {
  if (!model() || model()->rowCount() == 0 || !params)
    return QPoint(-1, -1);
  return thumbVisibleRange(params->itemSize(), viewport()->size(), [this](QPoint pos) {
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
  });
}

// In the filmstrip wide cells scroll by smaller wheel steps, and a strip
// docked at the top or bottom turns the vertical wheel into a sideways scroll.
void KMO_ThumbView::wheelEvent(QWheelEvent* event) {
  if (!holder) {
    QListView::wheelEvent(event);
    return;
  }
  Qt::DockWidgetArea area = Qt::NoDockWidgetArea;
  if (!holder->isFloating())
    if (auto* window = qobject_cast<QMainWindow*>(holder->parentWidget()))
      area = window->dockWidgetArea(holder);
  const QPoint angle = event->angleDelta();
  const bool vertical = qAbs(angle.y()) >= qAbs(angle.x());
  const int delta = filmstripWheelDelta(vertical ? angle.y() : angle.x(), holder->cellSize.width());
  const bool sideways = !vertical || area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
  const QPoint stepped = sideways ? QPoint(delta, 0) : QPoint(0, delta);
  QWheelEvent changed(event->position(), event->globalPosition(), event->pixelDelta(), stepped, event->buttons(),
                      event->modifiers(), event->phase(), event->inverted(), event->source());
  QListView::wheelEvent(&changed);
  event->setAccepted(changed.isAccepted());
}
