#pragma once
// The tree view of the folder panel. It decides nothing about files itself:
// every command leaves it as a signal for the folder panel controller or the
// main window. Its object name "KMO_DirView" tells the main window where a
// folder request came from.
#include <QAbstractItemView>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTreeView>
#include <QUrl>

class KMO_DirView : public QTreeView {
  Q_OBJECT

 public:
  explicit KMO_DirView(QWidget* parent = nullptr);
  using QTreeView::edit;

  // Shows only the name column.
  void setModel(QAbstractItemModel* model) override;
  // Typing letters does not move to a folder.
  void keyboardSearch(const QString& text) override;

  // Expand a folder that has subfolders while a drag passes over it.
  void setExpandEnabled(bool on) { expandEnabled = on; }
  bool isExpandEnabled() const { return expandEnabled; }

  QModelIndex doubleClickIndex;
  QModelIndex pressIndex;
  QString basicStyle;  // at rest
  QString dragStyle;   // while files are dragged over it
  QString menuStyle;   // of the folder menu; empty keeps the default look
  bool expandEnabled = false;
  // The main window browses something other than one folder.
  bool nonFolderBrowsing = false;

 signals:
  void itemDCL(QModelIndex index);
  void itemCLK(QModelIndex index);
  void currentItemChanged(QModelIndex index);
  void unmountMe(QString volume);
  void setRootRequested(QString folder);
  void addToFavorites(QString folder);
  void filesDropped(QString dest, QList<QUrl> urls);
  void wantRemoveFolder(QModelIndex index);
  void wantRevealFolder(QModelIndex index);
  void wantRefreshFolder(QModelIndex index);
  void wantOpenFolderWithSubfolders(QString folder);

 public slots:
  // Edits in place only what the model marks editable.
  bool edit(const QModelIndex& idx, QAbstractItemView::EditTrigger trigger, QEvent* event) override;

 protected slots:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private slots:
  void translateActivated(const QModelIndex& i);
  void translateClicked(const QModelIndex& i);
};
