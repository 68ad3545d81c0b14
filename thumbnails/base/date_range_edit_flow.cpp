/*
 * Carries one date-range edit from click to model; the port owns the editor, and the model's
 * answer decides whether a new filtering pass is requested.
 */
#include "thumbnails/base/date_range_edit_flow.h"

#include "thumbnails/base/kmo_folder_stats_model.h"

QPoint dateRangeEditorPosition(QPoint globalPos, QSize size, int fontHeight, const QRect& area) {
  int x = globalPos.x() - size.width() / 2;
  int y = globalPos.y() + fontHeight;
  x = qMax(x, area.left());
  y = qMax(y, area.top());
  // These limits come last and so win over left and top. With right edge 999, width 200 and a
  // click at x 980, x goes from 880 to 795.
  if (x + size.width() > area.right() - 4) x = area.right() - size.width() - 4;
  if (y + size.height() > area.bottom() - 4) y = area.bottom() - size.height() - 4;
  return QPoint(x, y);
}

void editDateRange(unsigned code, QPoint globalPos, KMO_FolderStatsModel& model,
                   KMO_DateRangeEditPort& port) {
  code = clampDateRangeCode(code);
  const dateRangeEntry& range = model.ranges().ranges[code - DATE_RANGE_FIRST];
  port.loadEditor(code, range.from, range.to, range.mode);
  const QPoint topLeft = dateRangeEditorPosition(globalPos, port.editorSize(), port.fontHeight(),
                                                 port.allowedArea(globalPos));
  QList<int> params;
  if (!port.runEditor(topLeft, &params)) return;
  // Three values mean explicit bounds, mode 0.
  if (params.size() != 3 && params.size() != 4) return;
  const int mode = params.size() == 4 ? params[3] : 0;
  if (model.setDateRange(unsigned(params[0]), params[1], params[2], mode)) port.requestFiltering();
  port.setStatsDirty();
}
