/*
 * Turns mouse, keyboard and drag events on the favourites into signals that carry folder paths.
 * The path comes from the model's edit role through pathOf, and an empty path stops the click and
 * activation signals. Drags pass through allowDrop on entering, on each move and again on the
 * drop, so the answer follows the row under the pointer. While a drag is over the view the style
 * sheet is dragStyle; leaving and dropping both put basicStyle back.
 */
#include "folders/kmo_favorite_folders_view.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "folders/base/folder_marking.h"

KMO_FavoriteFoldersView::KMO_FavoriteFoldersView(QWidget* parent) : QListView(parent) {
  setAttribute(Qt::WA_MacShowFocusRect, false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setCursor(Qt::ArrowCursor);
  connect(this, &QAbstractItemView::activated, this, &KMO_FavoriteFoldersView::favoriteIndexActivated);
}

// Reads the edit role because the display text has native separators and would not equal the
// stored path. An invalid index gives an empty string.
QString KMO_FavoriteFoldersView::pathOf(const QModelIndex& index) {
  return index.isValid() ? index.data(Qt::EditRole).toString() : QString();
}

bool KMO_FavoriteFoldersView::edit(const QModelIndex&, QAbstractItemView::EditTrigger, QEvent*) {
  return false;  // favourites are named by their folders, not edited in place
}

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
  // A left release over the current row ends here and does not reach the base class; releases
  // elsewhere or of other buttons do.
  if (event->button() == Qt::LeftButton && at.isValid() && at == currentIndex()) {
    event->accept();
    const QString path = pathOf(at);
    if (!path.isEmpty()) emit sameClicked(path);
    return;
  }
  QListView::mouseReleaseEvent(event);
}

// Runs for changes made by code as well as by the user, so a caller that wants no favoriteChanged
// must block the view's signals. Losing the current row gives an empty path and emits nothing.
void KMO_FavoriteFoldersView::currentChanged(const QModelIndex& idx, const QModelIndex& previous) {
  QListView::currentChanged(idx, previous);
  const QString path = pathOf(idx);
  if (!path.isEmpty()) emit favoriteChanged(path);
}

QString KMO_FavoriteFoldersView::removeEntryText(const QString& path) {
  return QStringLiteral("Remove %1 from favorite folders").arg(QDir::toNativeSeparators(path));
}

void KMO_FavoriteFoldersView::contextMenuEvent(QContextMenuEvent* event) {
  if (!model()) {
    QListView::contextMenuEvent(event);
    return;
  }
  const QString path = pathOf(indexAt(event->pos()));
  QMenu menu;
  if (!menuStyle.isEmpty()) menu.setStyleSheet(menuStyle);
  QAction* remove = menu.addAction(removeEntryText(path));
  // exec returns null when the menu is dismissed, which never equals the entry, so nothing is
  // emitted. The path was taken before the menu opened and does not depend on the current row.
  if (menu.exec(event->globalPos()) == remove) emit removeFromFavorites(path);
}

bool KMO_FavoriteFoldersView::allowDrop(const QDropEvent* event, const QModelIndex& index) const {
  const QMimeData* data = event->mimeData();
  // source() is null for a drag that began in another application, so such drags are refused here.
  if (!event->source() || !data || !data->hasUrls()) return false;
  // The model sets this flag only for an existing, writable folder; testing it first leaves just
  // the URLs and the target path to folderDropAllowed.
  if (!index.isValid() || !(index.flags() & Qt::ItemIsDropEnabled)) return false;
  return folderDropAllowed(data->urls(), pathOf(index));
}

void KMO_FavoriteFoldersView::dragEnterEvent(QDragEnterEvent* event) {
  setStyleSheet(dragStyle);
  // The base handler runs first because it sets its own answer on the event; the verdict of
  // allowDrop has to come last to count.
  QAbstractItemView::dragEnterEvent(event);
  if (allowDrop(event, indexAt(event->pos())))
    event->acceptProposedAction();
  else
    event->setDropAction(Qt::IgnoreAction);
  viewport()->update();
}

void KMO_FavoriteFoldersView::dragMoveEvent(QDragMoveEvent* event) {
  QListView::dragMoveEvent(event);
  if (allowDrop(event, indexAt(event->pos())))
    event->acceptProposedAction();
  else
    event->setDropAction(Qt::IgnoreAction);
  viewport()->update();
}

void KMO_FavoriteFoldersView::dragLeaveEvent(QDragLeaveEvent* event) {
  setStyleSheet(basicStyle);
  QListView::dragLeaveEvent(event);
  viewport()->update();
}

// The view never copies or moves files: the signal carries the favourite
// and the dropped URLs, and the receiver decides.
void KMO_FavoriteFoldersView::dropEvent(QDropEvent* event) {
  // Row and verdict are settled before the signal and the base handler run, as either could change
  // what lies under the pointer.
  const QModelIndex row = indexAt(event->pos());
  const bool taken = allowDrop(event, row);
  if (taken) {
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    qDebug() << "Favorite Folders dropped urls:" << urls;
    emit filesDropped(pathOf(row), urls);
  } else {
    event->setDropAction(Qt::IgnoreAction);
  }
  setStyleSheet(basicStyle);
  QListView::dropEvent(event);
  // The list view refuses every drop it did not move within itself; the
  // drag must learn that the files were taken.
  if (taken) event->acceptProposedAction();
  viewport()->update();
}
