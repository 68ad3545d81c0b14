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

class KMO_FavoriteFoldersView : public QListView {
  Q_OBJECT

 public:
  explicit KMO_FavoriteFoldersView(QWidget* parent = nullptr);
  using QListView::edit;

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

 protected slots:
  void currentChanged(const QModelIndex& idx, const QModelIndex& previous) override;

 private:
  static QString pathOf(const QModelIndex& index);
};
