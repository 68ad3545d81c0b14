#pragma once
// The table behind the "Exposure Stats" panel: one row per colour channel
// named by its letter, the columns "UnExp", "OvExp" and, when needed,
// "OE+Corr", and blank filler columns that take up spare width. A new
// record of the same shape updates the cells in place; any other replaces
// the table.
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QStringList>

#include "panels/kmo_stats.h"

class KMO_StatsDataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit KMO_StatsDataModel(QObject* parent = nullptr);

  // Process-wide column titles and tool tips.
  static const QStringList columnTitles;
  static const QStringList columnTips;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The cell text with its pixel count, right-aligned within the column's
  // longest count; empty outside the table.
  QString formatCell(int row, int column) const;
  // Takes a new record: in place when only the counts changed, else a reset.
  void _setStats(const kmo_stats_t& record);
  // Replaces the record inside one reset, filler columns unchanged.
  void resetStats(const kmo_stats_t& record);
  void setDimmed(bool flag);
  void applyTemplate(const QFontMetrics& newMetrics, int fontSize, const QString& headerColorName,
                     const QString& plainColorName);
  // Stores the view's width and recounts the filler columns; a changed
  // count resets the model. True when it changed.
  bool setViewWidth(int width);

  kmo_stats_t stats;
  QFontMetrics metrics;
  QFont normalFont;
  QFont boldFont;
  QColor headerColor;
  QColor plainColor;
  int viewWidth = 100;
  int extraColumns = 0;
  bool dimmed = false;

 private:
  int fillerColumns(const kmo_stats_t& record) const;
};
