/*
 * Keeps one statistics record and answers a table view's questions from it: text, colours, fonts
 * and header sizes all come from the stored record, the fonts and the metrics. New numbers arrive
 * through _setStats, which either patches cells in place or resets the table, or through
 * resetStats, which always resets. The filler column count depends on the view width, the record
 * and the text metrics, and widens the table beyond the record's own columns. Changes to the
 * table's shape are wrapped in a model reset so that an attached view asks again.
 */
#include "panels/kmo_stats_data_model.h"

#include <algorithm>
#include <cmath>

#include "app/base/kmo_fontinfo.h"
#include "panels/base/exposure_stats.h"

const QStringList KMO_StatsDataModel::columnTitles = {QStringLiteral("UnExp"), QStringLiteral("OvExp"),
                                                      QStringLiteral("OE+Corr")};
const QStringList KMO_StatsDataModel::columnTips = {QStringLiteral("Underexposure statisics"),
                                                    QStringLiteral("Overexposure statistics: as shot"),
                                                    QStringLiteral("Overexposure statistics: with correction")};

// QFontMetrics has no default constructor, so metrics starts from a 5-point interface font until
// applyTemplate replaces it.
KMO_StatsDataModel::KMO_StatsDataModel(QObject* parent)
    : QAbstractTableModel(parent), metrics(kmo_interface_font(5)) {}

// The record's arrays hold four rows, so a larger channel count is cut here and callers may use
// the result as an index bound.
int KMO_StatsDataModel::rowCount(const QModelIndex&) const { return std::clamp(stats.channels, 0, 4); }

int KMO_StatsDataModel::columnCount(const QModelIndex&) const {
  // Data and filler columns share the limit of six: with 3 data columns at most 3 fillers show.
  return std::clamp(stats.columns + extraColumns, 0, 6);
}

QVariant KMO_StatsDataModel::data(const QModelIndex& index, int role) const {
  const int row = index.row();
  const int column = index.column();
  if (row < 0 || row >= rowCount() || column < 0) return {};
  switch (role) {
    case Qt::DisplayRole:
      // Filler columns end here with blank text, before the percentage array with its three
      // columns is read.
      if (column >= stats.columns) return QString();
      if (stats.showCounts) return formatCell(row, column);
      return statsPercentText(1, stats.percents[row][column]);
    case Qt::ToolTipRole:
      return QStringLiteral("Pixel count / Percent of total");
    case Qt::FontRole:
      return column == 1 ? boldFont : normalFont;
    case Qt::TextAlignmentRole:
      return int(Qt::AlignHCenter | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (!stats.colored) return plainColor;
      // A factor of 200 halves the colour's brightness; the plain colour above is not affected by
      // dimming.
      return dimmed ? stats.colors[row].darker(200) : stats.colors[row];
    default:
      return {};
  }
}

QVariant KMO_StatsDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const int h = metrics.height();
  if (orientation == Qt::Vertical) {
    // The names list is checked apart from the channel count, because a record may carry fewer
    // names than channels.
    if (section < 0 || section >= stats.channels || section >= stats.names.size() || section >= 4) return {};
    const QString& name = stats.names[section];
    switch (role) {
      case Qt::DisplayRole:
        return name;
      case Qt::ForegroundRole:
        return stats.colors[section];
      case Qt::SizeHintRole:
        // The height equals the h + h / 5 row height the window sets: a 20 pixel font gives 24 in
        // both.
        return QSize(metrics.horizontalAdvance(name) + 10, 6 * h / 5);
      default:
        return {};
    }
  }
  // Filler columns have no title, tip or size hint of their own.
  if (section < 0 || section >= stats.columns || section >= columnTitles.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return columnTitles[section];
    case Qt::ToolTipRole:
      return columnTips[section];
    case Qt::ForegroundRole:
      return headerColor;
    case Qt::SizeHintRole:
      return QSize(metrics.horizontalAdvance(columnTitles[section]) + h / 4, 5 * h / 4);
    default:
      return QAbstractTableModel::headerData(section, orientation, role);
  }
}

QString KMO_StatsDataModel::formatCell(int row, int column) const {
  if (row < 0 || column < 0 || row >= std::min(stats.channels, 4) || column >= std::min(stats.columns, 3))
    return {};
  const QString count = statsCountText(stats.counts[row][column]);
  int longest = 0;
  // The widest count of the whole column sets the padding: beside 12345, a count of 7 gets four
  // leading spaces.
  for (int r = 0; r < std::min(stats.channels, 4); ++r)
    longest = std::max(longest, int(statsCountText(stats.counts[r][column]).size()));
  return QString(longest - count.size(), QLatin1Char(' ')) + count + QLatin1Char(' ') +
         statsPercentText(0, stats.percents[row][column]);
}

// Takes the record as an argument so that _setStats can compare the coming filler count with the
// present one before storing anything.
int KMO_StatsDataModel::fillerColumns(const kmo_stats_t& record) const {
  return statsExtraColumns(record.columns, record.showCounts, metrics.horizontalAdvance(QLatin1Char('W')), viewWidth);
}

void KMO_StatsDataModel::_setStats(const kmo_stats_t& record) {
  // A difference in any of these alters the rows, columns, headers or the look of all cells, which
  // patching single cells would not cover.
  const bool sameShape = record.columns == stats.columns && record.channels == stats.channels &&
                         record.showCounts == stats.showCounts && record.colored == stats.colored &&
                         fillerColumns(record) == extraColumns && record.names == stats.names;
  if (sameShape) {
    // These grow into the smallest rectangle holding all changed cells, with -1 meaning none yet.
    // Changes at row 0, column 1 and row 2, column 0 give rows 0 to 2, columns 0 to 1, reported by
    // one signal.
    int top = -1, bottom = -1, left = -1, right = -1;
    const int rows = std::min(stats.channels, 4);
    const int columns = std::min(stats.columns, 3);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // A count kept over a different total is still a new percentage.
        if (std::fabs(record.counts[r][c] - stats.counts[r][c]) <= 0.1f && record.percents[r][c] == stats.percents[r][c])
          continue;
        stats.counts[r][c] = record.counts[r][c];
        stats.percents[r][c] = record.percents[r][c];
        top = top < 0 ? r : std::min(top, r);
        bottom = std::max(bottom, r);
        left = left < 0 ? c : std::min(left, c);
        right = std::max(right, c);
      }
    if (top >= 0) emit dataChanged(index(top, left), index(bottom, right));
    return;
  }
  beginResetModel();
  stats = record;
  // Has to change between begin and end of the reset, since columnCount depends on it as well as
  // on the record.
  extraColumns = fillerColumns(record);
  endResetModel();
}

void KMO_StatsDataModel::resetStats(const kmo_stats_t& record) {
  beginResetModel();
  stats = record;
  endResetModel();
}

void KMO_StatsDataModel::setDimmed(bool flag) {
  dimmed = flag;
  // An empty table has no valid corner cells to report, so only the flag is stored.
  if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void KMO_StatsDataModel::applyTemplate(const QFontMetrics& newMetrics, int fontSize, const QString& headerColorName,
                                       const QString& plainColorName) {
  // New metrics change the header size hints as well as the cells, so a full reset is used instead
  // of a cell update.
  beginResetModel();
  metrics = newMetrics;
  normalFont = kmo_interface_font(fontSize, QFont::Normal);
  boldFont = kmo_interface_font(fontSize, QFont::Bold);
  headerColor = QColor(headerColorName);
  plainColor = QColor(plainColorName);
  endResetModel();
}

bool KMO_StatsDataModel::setViewWidth(int width) {
  // Stored even when the filler count stays the same, because a later _setStats computes its
  // fillers from this width.
  viewWidth = width;
  const int count = fillerColumns(stats);
  if (count == extraColumns) return false;
  beginResetModel();
  extraColumns = count;
  endResetModel();
  return true;
}
