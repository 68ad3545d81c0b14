#pragma once
// Paints the EXIF table: the summary row bold in the style's hover colours,
// link cells underlined in its selection colours, and never the mouse's
// own hover or selection. Sizes the label column to the longest label and
// gives the value column the rest of the view.
#include <QStyledItemDelegate>

class SimpleEXIFDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  ~SimpleEXIFDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
