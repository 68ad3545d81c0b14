#pragma once
// The item delegate of the statistics view: draws the rows as usual and
// adds the edit icon at the right end of the date-range rows.
#include <QStyledItemDelegate>

class KMO_CustomDateRangeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};
