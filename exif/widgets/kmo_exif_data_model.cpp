/*
 * Serves the EXIF rows to a table view and keeps updates small. setDataList() compares labels
 * first: the same labels in the same order mean changed values are written in place, anything else
 * resets the model. data() reads the summary and link rows by number, so the panel must keep those
 * numbers in step with the rows.
 */
#include "exif/widgets/kmo_exif_data_model.h"

#include <algorithm>

#include "app/base/kmo_fontinfo.h"

KMO_ExifDataModel::KMO_ExifDataModel(QObject* parent)
    : QAbstractTableModel(parent), fontMetrics(kmo_interface_font(10)) {}

KMO_ExifDataModel::~KMO_ExifDataModel() = default;

int KMO_ExifDataModel::rowCount(const QModelIndex&) const { return rows.size(); }

int KMO_ExifDataModel::columnCount(const QModelIndex&) const { return singleColumn ? 1 : 2; }

Qt::ItemFlags KMO_ExifDataModel::flags(const QModelIndex&) const { return Qt::ItemIsEnabled; }

QVariant KMO_ExifDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The base class would return section numbers as headings.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return QString();
  return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant KMO_ExifDataModel::data(const QModelIndex& index, int role) const {
  const int r = index.row(), c = index.column();
  if (r < 0 || c < 0 || !index.model() || c >= columnCount() || r >= rows.size()) return {};
  const QPair<QString, QString>& row = rows.at(r);
  const bool summary = r == summaryRow;
  const bool link = linkRows.contains(r) && lastColumn(c);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // The summary spans from column 0, so its value must be served there in place of the label.
      if (summary && c == 0) return row.second;
      // In single-column mode column 0 is also the last, so it gives the value.
      return lastColumn(c) ? row.second : row.first;
    case Qt::ToolTipRole:
      if (summary && c == 0) return QStringLiteral("<body>%1</body>").arg(row.second);
      if (link) return QStringLiteral("<body>%1<br>click to open in Google Maps</body>").arg(row.second);
      return row.second;
    case RowKindRole:
      return summary ? SummaryRow : link ? LinkRow : PlainRow;
    // The summary row reports no label width, since its text is not confined to the label column.
    case NameWidthRole:
      if (c == 0 && !summary) return nameWidth;
      return {};
    default:
      return {};
  }
}

void KMO_ExifDataModel::setDataList(const QList<QPair<QString, QString>>& list) {
  bool sameLabels = list.size() == rows.size();
  for (int i = 0; sameLabels && i < list.size(); i++) sameLabels = list[i].first == rows[i].first;
  if (!sameLabels) {
    beginResetModel();
    rows = list;
    calcWidth();
    endResetModel();
    return;
  }
  int top = 1000, bottom = -1;
  bool summaryChanged = false;
  for (int i = 0; i < list.size(); i++) {
    if (list[i].second == rows[i].second) continue;
    rows[i].second = list[i].second;
    top = std::min(top, i);
    bottom = std::max(bottom, i);
    summaryChanged = summaryChanged || i == summaryRow;
  }
  // Identical values send no signal and cause no repaint.
  if (bottom < 0) return;
  const int last = columnCount() - 1;
  // The range normally covers just the value column. A changed summary widens it to column 0,
  // where that value is shown. The empty role list tells views that all roles may have changed.
  emit dataChanged(index(top, summaryChanged ? 0 : last), index(bottom, last), {});
}

void KMO_ExifDataModel::clearDataList() {
  beginResetModel();
  rows.clear();
  summaryRow = -1;
  endResetModel();
}

void KMO_ExifDataModel::calcWidth() {
  // An empty table still gets a usable label column.
  if (rows.isEmpty()) {
    nameWidth = fontMetrics.horizontalAdvance(QStringLiteral("Date Time"));
    return;
  }
  // The label with the most characters stands for the widest one.
  int longest = 0;
  // Counts characters, not pixels, and on a tie the earlier label wins: of lengths 4, 9 and 9, the
  // second is measured.
  for (int i = 1; i < rows.size(); i++)
    if (rows[i].first.size() > rows[longest].first.size()) longest = i;
  nameWidth = fontMetrics.horizontalAdvance(rows[longest].first);
}
