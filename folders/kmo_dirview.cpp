#include "folders/kmo_dirview.h"

#include <QHeaderView>

KMO_DirView::KMO_DirView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("KMO_DirView"));
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setFocusPolicy(Qt::ClickFocus);
  header()->hide();
  header()->setSectionResizeMode(QHeaderView::Stretch);
  setCursor(Qt::ArrowCursor);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  viewport()->setAcceptDrops(true);
  setAutoScroll(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  setDropIndicatorShown(false);
  setIconSize(QSize(100, 100));
  connect(this, &QAbstractItemView::activated, this, &KMO_DirView::translateActivated);
  connect(this, &KMO_DirView::itemCLK, this, &KMO_DirView::translateClicked);
}

void KMO_DirView::setModel(QAbstractItemModel* model) {
  QTreeView::setModel(model);
  for (int column = 1; column <= 3; ++column) hideColumn(column);
}

void KMO_DirView::keyboardSearch(const QString&) {}

bool KMO_DirView::edit(const QModelIndex& idx, QAbstractItemView::EditTrigger trigger, QEvent* event) {
  if (!idx.model() || !(idx.model()->flags(idx) & Qt::ItemIsEditable)) return false;
  return QTreeView::edit(idx, trigger, event);
}

void KMO_DirView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (current.isValid() && current != previous) emit currentItemChanged(current);
  QTreeView::currentChanged(current, previous);
}

void KMO_DirView::translateActivated(const QModelIndex& i) {
  if (i.isValid()) emit itemDCL(i);
}

void KMO_DirView::translateClicked(const QModelIndex& i) {
  if (i.isValid()) emit currentItemChanged(i);
}
