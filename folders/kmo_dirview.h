#pragma once
// The tree view of the folder panel. It decides nothing about files itself:
// every command leaves it as a signal for the folder panel controller or the
// main window. Its object name "KMO_DirView" tells the main window where a
// folder request came from.
//
// A click chooses a folder only when the left button is released over the
// row it was pressed on; a double click activates a folder; typing letters
// does not jump to a folder.
#include <QAbstractItemView>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTreeView>
#include <QUrl>

class KMO_FileSystemTree;
class QDropEvent;

// The commands of the folder menu, in menu order.
enum class KMO_FolderCommand {
  Separator,
  AddToFavorites,
  SetRoot,
  OpenWithSubfolders,
  Unmount,
  CreateSubfolder,
  Rename,
  Delete,
  Reveal,
  Refresh,
};

// One entry of the folder menu.
struct kmo_folder_menu_entry_t {
  KMO_FolderCommand command;
  QString text;
  bool enabled = true;
};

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

  // Creates "00 [New folder]" (or the first free numbered form) in the
  // folder of `index` and opens the name editor on it.
  void mkSubfolder(const QModelIndex& index);
  // Opens the name editor on the folder, its parent expanded.
  void renameFolder(const QModelIndex& index);
  // Whether a drag from inside the program may end on the row: files of
  // another folder dropped onto a folder that takes drops.
  bool allowDrop(const QDropEvent* event, const QModelIndex& index) const;
  // The first free name for a new folder inside `folder`; empty when every
  // candidate exists.
  static QString newFolderName(const QString& folder);
  // The folder menu of the row; `overRow` is false when the pointer is over
  // no row and the current row stands in (no editing entries then). Empty
  // without the folder tree or a row.
  QList<kmo_folder_menu_entry_t> folderMenu(const QModelIndex& row, bool overRow) const;
  // Carries out a menu entry's command on the row.
  void runFolderCommand(KMO_FolderCommand command, const QModelIndex& row);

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

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 protected slots:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private slots:
  void translateActivated(const QModelIndex& i);
  void translateClicked(const QModelIndex& i);

 private:
  KMO_FileSystemTree* folderTree() const;
  // Toggles the row's expansion when it has children; false when it has none.
  bool toggleExpansion(const QModelIndex& index);
  // The reason that forbids deleting the folder of the row ("mount point",
  // "current", "upper level", "non empty"); empty when it may be deleted.
  QString deleteRefusal(const QModelIndex& index, bool volumeTop) const;
  // A drag may go on: the model is the folder tree and takes drops. Logs
  // and ignores the drag otherwise.
  bool dragPermitted(QDropEvent* event) const;
  void expandUnderDrag(const QPoint& position);
};
