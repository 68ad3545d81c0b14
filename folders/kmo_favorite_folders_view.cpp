#include "folders/kmo_favorite_folders_view.h"

#include <QMouseEvent>

KMO_FavoriteFoldersView::KMO_FavoriteFoldersView(QWidget* parent) : QListView(parent) {
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setCursor(Qt::ArrowCursor);
  connect(this, &QAbstractItemView::activated, this, &KMO_FavoriteFoldersView::favoriteIndexActivated);
}

QString KMO_FavoriteFoldersView::pathOf(const QModelIndex& index) {
  return index.isValid() ? index.data(Qt::EditRole).toString() : QString();
}

bool KMO_FavoriteFoldersView::edit(const QModelIndex&, QAbstractItemView::EditTrigger, QEvent*) { return false; }

void KMO_FavoriteFoldersView::favoriteIndexActivated(const QModelIndex& idx) {
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit favoriteActivated(path);
}

void KMO_FavoriteFoldersView::mousePressEvent(QMouseEvent* event) {
  // The right button opens the context menu; it never moves the current row.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QListView::mousePressEvent(event);
}

void KMO_FavoriteFoldersView::mouseReleaseEvent(QMouseEvent* event) {
  const QModelIndex at = indexAt(event->pos());
  if (event->button() == Qt::LeftButton && at.isValid() && at == currentIndex()) {
    event->accept();
    const QString path = pathOf(at);
    if (!path.isEmpty()) emit sameClicked(path);
    return;
  }
  QListView::mouseReleaseEvent(event);
}

void KMO_FavoriteFoldersView::currentChanged(const QModelIndex& idx, const QModelIndex& previous) {
  QListView::currentChanged(idx, previous);
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit favoriteChanged(path);
}
