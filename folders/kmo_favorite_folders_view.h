#pragma once
// The list view of the favourite folders. A click on a favourite opens it, a
// double click activates it, a click on the favourite already current says
// so. Its object name "KMO_FavoriteFoldersView" tells the main window where a
// folder request came from.
#include <QAbstractItemView>
#include <QList>
#include <QListView>
#include <QString>
#include <QUrl>

class QDropEvent;

class KMO_FavoriteFoldersView : public QListView {
  Q_OBJECT

 public:
  explicit KMO_FavoriteFoldersView(QWidget* parent = nullptr);
  using QListView::edit;

  // Whether a drag from inside the program may end on the favourite: files
  // of another folder dropped onto an existing, writable folder.
  bool allowDrop(const QDropEvent* event, const QModelIndex& index) const;
  // The context menu's one entry for the path under the pointer (empty
  // over empty space).
  static QString removeEntryText(const QString& path);

  QString basicStyle;
  QString dragStyle;
  QString menuStyle;

 signals:
  void removeFromFavorites(QString folder);
  void favoriteChanged(QString folder);
  void favoriteActivated(QString folder);
  void filesDropped(QString dest, QList<QUrl> urls);
  void sameClicked(QString folder);

 public slots:
  // Favourites are never edited in place.
  bool edit(const QModelIndex& index, QAbstractItemView::EditTrigger trigger, QEvent* event) override;
  void favoriteIndexActivated(const QModelIndex& idx);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 protected slots:
  void currentChanged(const QModelIndex& idx, const QModelIndex& previous) override;

 private:
  static QString pathOf(const QModelIndex& index);
};
