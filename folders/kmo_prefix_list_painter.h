#pragma once
// The delegate of the per-volume table: a check box drawn centred in the
// override column, and thread-count spin boxes in the two count columns.
#include <QStyledItemDelegate>

class KMO_Prefix_list_painter : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit KMO_Prefix_list_painter(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // The check box's rectangle, centred in the cell.
  static QRect checkRect(const QStyleOptionViewItem& option);
};
