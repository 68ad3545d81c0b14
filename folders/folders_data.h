#pragma once
// The controller of the folder panel: makes the folder tree view with one of
// two model back ends (the full folder tree, or the plain directory model
// when the user asked for simple folder handling), turns the view's row
// signals into folder paths for the main window and passes the tree's
// volume signals on. Its object name "folders_data_t" tells the main window
// where a folder request came from.
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

#include "folders/base/folder_panel_options.h"
#include "folders/base/kmo_mountinfo.h"

class KMO_DirView;
class KMO_FileSystemTree;
class KMO_FileSystemUnfiltered;
class KMO_FoldersItemDelegate;
class QWidget;

class folders_data_t : public QObject {
  Q_OBJECT

 public:
  folders_data_t(bool simple, int driveQueryThreads, bool noAutoRefresh, bool extraDebug, QWidget* parent);

  // Hands the restored switches to the view, the delegate and the tree (in
  // one call); the plain model has no switches.
  void applyOptions(const folder_panel_options_t& options);
  // Stops the tree's background watching; nothing with the plain model.
  void stop();
  QString pathOf(const QModelIndex& index) const;
  // Resets the tree's expansion: with `collapse` the top-level folders
  // close first; then the root folder and the home root are expanded.
  void setRootFolder(bool collapse);
  // Marks the open folder in the tree: its ancestors opened, its row
  // selected and current, without the view asking to open it. A folder
  // outside the limit folder lifts the limit.
  void setUnsetCurrentFolder(const QString& path, bool keepTree, bool force);
  // Expands or collapses the folder's row.
  void expandFolder(const QString& path, bool expand);
  // Scrolls the current row into view.
  void rescrollCurrent();
  // The row of a folder in the view's model; invalid when it has none.
  QModelIndex indexOf(const QString& path) const;
  // Puts back the limit folder kept from the last run; true when the tree
  // is limited to it. A tree not started yet holds the folder as its limit
  // and shows the folder's subtree once it starts (lifting the limit then
  // when the folder is gone). A missing folder, and the plain model, give
  // no limit.
  bool restoreFoldersTreeLimit(const QString& path);

  KMO_DirView* view;
  KMO_FileSystemTree* tree = nullptr;  // the full back end, or null
  KMO_FileSystemUnfiltered* plainModel = nullptr;  // the simple back end, or null
  KMO_FoldersItemDelegate* delegate;

 signals:
  void currentFolderChanged(QString folder);
  void currentFolderActivated(QString folder);
  void drivesUnmounted(QStringList volumes);
  void drivesMounted(QList<KMO_MountInfo> mounted);
  void unmountRequested(QString volume);
  void addToFavoritesRequested(QString folder);
  void unmountError(QString volume, int code, QString message, QString context);
  void foldersFilteringChanged(bool ena, QString folder);
  void wantOpenWithSubfolders(QString folder);

 public slots:
  void setCutFolderNames(bool b);
  void refreshFolders();
  void viewIndexChanged(QModelIndex idx);
  void viewIndexActivated(QModelIndex idx);
  // Limits the tree to the folder's subtree; an empty path shows it whole.
  void restrictFoldersTree(QString path);
};
