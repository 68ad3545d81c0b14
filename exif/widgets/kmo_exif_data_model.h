#pragma once
// The rows of the EXIF panel: (label, value) pairs, one of which may be the
// shooting summary (its value spans both columns) and some of which may be
// map links. In single-column mode only the values show.
#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class KMO_ExifDataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Item data roles beyond Qt's own.
  enum Role { RowKindRole = Qt::UserRole, NameWidthRole = Qt::UserRole + 2 };
  enum RowKind { PlainRow = 0, SummaryRow = 1, LinkRow = 2 };

  QList<QPair<QString, QString>> rows;
  bool singleColumn = false;
  int summaryRow = -1;
  QSet<int> linkRows;
  int nameWidth = 0;          // pixel width of the label column
  QFontMetrics fontMetrics;   // the panel text font's metrics

  explicit KMO_ExifDataModel(QObject* parent = nullptr);
  ~KMO_ExifDataModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // Replaces the rows; when only values changed they are updated in place
  // with one dataChanged over the changed range.
  void setDataList(const QList<QPair<QString, QString>>& list);
  void clearDataList();
  // The label column's width: that of the label with the most characters.
  void calcWidth();

  // The panel sets singleColumn, summaryRow and linkRows inside a reset.
  using QAbstractTableModel::beginResetModel;
  using QAbstractTableModel::endResetModel;

 private:
  bool lastColumn(int column) const { return column == columnCount() - 1; }
};
