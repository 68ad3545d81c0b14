#pragma once
// The folder tree view's item delegate: shortens long folder names in the
// middle so that they fit the panel.
#include <QStyledItemDelegate>

class KMO_FoldersItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit KMO_FoldersItemDelegate(QObject* parent = nullptr);

  bool shortenNames = false;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
