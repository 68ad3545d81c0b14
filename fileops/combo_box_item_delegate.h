#pragma once
// The drop-down editor of the decision column of the external-program
// dialogs; a choice reaches the model at once.
#include <QStyledItemDelegate>

class ComboBoxItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ComboBoxItemDelegate(QObject* parent);
  ~ComboBoxItemDelegate() override;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 public slots:
  void commitAndCloseEditor();
};
