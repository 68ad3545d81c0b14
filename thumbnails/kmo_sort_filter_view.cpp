/*
 * Checks a left release against a row's edit icon before the tree handles the event.
 */
#include "thumbnails/kmo_sort_filter_view.h"

#include <QMouseEvent>

#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/stat_rows.h"

void KMO_SortFilterView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint point = event->localPos().toPoint();
    const QModelIndex index = indexAt(point);
    if (index.isValid()) {
      const QRect rect = visualRect(index);
      // QRect::right() is the last pixel inside, hence the + 1: a row ending at 199 with height 20
      // gives an icon from 180 to 199.
      const QRect icon(rect.right() - rect.height() + 1, rect.top(), rect.height(), rect.height());
      const unsigned code = index.data(SMR_CODE).toUInt();
      if (code >= STAT_DATE_TODAY && code <= STAT_DATE_PAST && icon.contains(point)) {
        event->accept();
        emit editRequested(code, viewport()->mapToGlobal(point));
      }
    }
  }
  QTreeView::mouseReleaseEvent(event);
}
