#include "thumbnails/base/thumb_view_rules.h"

#include <QFileInfo>
#include <QKeySequence>

bool inCheckHotSpot(const QRect& item, QSize indicator, QPoint pos) {
  const int left = item.right() - (9 * indicator.width()) / 5 + 1;
  const int bottom = item.top() + (8 * indicator.height()) / 5 - 1;
  return pos.x() >= left && pos.x() <= item.right() && pos.y() >= item.top() && pos.y() <= bottom;
}

QString thumbViewKeyText(int key, Qt::KeyboardModifiers modifiers) {
  const int kept = int(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  return QKeySequence(key | kept).toString(QKeySequence::NativeText);
}

int filmstripWheelDelta(int delta, int cellWidth) {
  if (cellWidth > 301)
    return delta / 3;
  if (cellWidth >= 202)
    return (2 * delta) / 3;
  return delta;
}

// Down the first column to the last row of cells in sight, then along that
// row to its last item.
QPoint thumbVisibleRange(QSize cell, QSize viewport, const std::function<int(QPoint)>& rowAt) {
  const int w = cell.width();
  const int h = cell.height();
  const int W = viewport.width();
  const int H = viewport.height();
  const int first = rowAt(QPoint(w / 2, h / 2));
  if (first < 0)
    return QPoint(-1, -1);
  if (w <= 0 || h <= 0)
    return QPoint(first, first);
  // The centre line of the last row of cells: one step back from the first
  // position without an item, or where the walk left the viewport.
  int y = h / 2;
  while (y <= H) {
    if (rowAt(QPoint(w / 2, y)) < 0) {
      y -= h;
      break;
    }
    y += h;
  }
  if (w / 2 >= W)
    return QPoint(first, first);
  if (y > H)
    y = H - h / 2;
  y = qMax(y, h / 2);
  int last = first;
  for (int x = w / 2; x < W; x += w) {
    const int row = rowAt(QPoint(x, y));
    if (row < 0)
      break;
    last = qMax(last, row);
  }
  return QPoint(first, last);
}

droppedPaths_t sortDroppedPaths(const QStringList& paths) {
  droppedPaths_t sorted;
  for (const QString& path : paths) {
    if (path.isEmpty())
      continue;
    const QFileInfo info(path);
    if (!info.isReadable())
      continue;
    if (info.isDir())
      sorted.folders.append(path);
    else if (info.isFile())
      sorted.files.append(path);
  }
  return sorted;
}

QString dragCountText(int fileCount) {
  const int others = fileCount - 1;
  return QString("+%1 file%2").arg(others).arg(others > 1 ? "s" : "");
}
