#pragma once
// The item model of the folder tree: a proxy over the directory model that
// captions volume rows, hides system and disabled folders, marks volumes
// whose information is not valid, follows the mounted volumes through its
// drive list monitor, watches the folders it is asked to watch and re-reads
// the ones that change, and keeps the view's place across every rebuild.
#include <QHash>
#include <QIdentityProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

#include "folders/base/kmo_driveinfo.h"
#include "folders/base/kmo_mountinfo.h"
#include "folders/base/kmo_volumeinfo.h"

class KMO_FileSystemModel;
class KMO_FileWatcher;
class QFileIconProvider;
class QTimeLine;
class QTreeView;

class KMO_FileSystemTree : public QIdentityProxyModel {
  Q_OBJECT

 public:
  KMO_FileSystemTree(int driveQueryThreads, bool noAutoRefresh, bool extraDebug, QObject* parent = nullptr);
  ~KMO_FileSystemTree() override;

  QModelIndex parent(const QModelIndex& child) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Renames a folder in place; reports folderRenamed, or wantRenameFolder
  // when the directory model refuses.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QModelIndex buddy(const QModelIndex& index) const override;
  // The row of a path; a folder missing from its parent's listing is
  // appended to it. Invalid before start.
  virtual QModelIndex fileIndex(const QString& path);

  // Shows the tree in the view (the folder view) and keeps its place.
  void installView(QTreeView* view);
  // Builds the first source model; a second start does nothing.
  void start();
  // Ends drive monitoring; the tree keeps its source model.
  void stop();

  void setMultipleParams(bool allFiles, bool showIcons, bool monitoring, bool editEnabled, bool dropEnabled,
                         bool reverseSort, bool naturalSort);
  void setAllFiles(bool on);
  void setShowIcons(bool on);
  void setNaturalSort(bool on);
  void setReverseSort(bool on);
  void setEditEnabled(bool on);
  void setDropEnabled(bool on);
  bool dropsEnabled() const { return dropEnabled; }
  void setMonitoring(bool on);
  void setIconProvider(QFileIconProvider* provider);
  // While set, folder refresh requests are ignored.
  void setNoAutoRefresh(bool on) { noAutoRefresh = on; }
  // Lower-cased folder paths the user disabled; the folders and everything
  // whose path starts like them are hidden from the next rebuild on.
  void setDisablePrefixes(const QStringList& prefixes);
  QSet<QString> mkDisablePrefixes() const;
  void setResolveSymlinks(bool on) const;
  bool resolveSymlinks() const;

  QString filePath(const QModelIndex& index) const;
  // The volume that holds the folder (the longest volume path that begins
  // the folder path, letter case ignored).
  KMO_VolumeInfo getFolderVolume(const QString& folder) const;
  // The volume mounted exactly at the row's path.
  KMO_VolumeInfo getVolume(const QModelIndex& index) const;
  bool isMountBad(const QModelIndex& index) const;
  bool isPathBad(const QString& path) const;
  void mkBadMounts();
  void mkStopList();

  // Watches the folder of the row and all its ancestors.
  void installDirMonitor(const QModelIndex& index);
  void forcedRefreshFolderFromNode(const QModelIndex& index);
  void forcedRefreshFolderFromRoot(const QString& path);
  // Drops the tree's watches inside the volume, then ejects it; a failure
  // is reported by unmountError. A volume found busy is tried again every
  // kBusyRetryMs, up to kBusyRetries times, before that.
  void unmount(QString volume, QString context);
  static constexpr int kBusyRetries = 8;
  static constexpr int kBusyRetryMs = 250;

  // The view's place: selected folder, scroll position, expanded folders.
  // The restore also puts back the view's root at the limit folder.
  QStringList savePos();
  void restorePos(const QStringList& position);
  // Removes an empty folder.
  bool rmdir(const QModelIndex& index);
  static QStringList rewriteFolderList(const QStringList& list, const QString& oldPath, const QString& newPath);
  static QStringList cleanupFolderList(const QStringList& list, const QString& folder, QStringList* removed);

  KMO_FileSystemModel* fileSystemModel() const { return sourceFsModel; }
  QHash<QString, KMO_VolumeInfo> volumeTable() const { return volumes; }
  KMO_DriveInfo& driveMonitor() { return driveInfo; }
  QStringList badMountList() const { return badMounts; }
  QStringList volumePathList() const { return volumePaths; }
  QList<QRegularExpression> stopList() const { return disableFilters; }

  // Read and written by the folder panel and the main window.
  int started = 0;
  KMO_FileWatcher* folderMonitor;
  // Non-zero while a command changes many files: folder changes wait.
  int monitorPaused = 0;
  QString limitFolder;
  // Epoch milliseconds before which the automatic refresh stays off, while
  // the program itself writes into a folder. Written by the main window.
  std::atomic<qint64> noRefreshUntilMs{0};

 signals:
  void unmountError(QString volume, int code, QString message, QString context);
  void drivesMounted(KMO_MountList mounted);
  void drivesUnMounted(QStringList volumes);
  void foldersChangeSignal(QString path);
  void folderRenamed(QString oldPath, QString newPath);
  void wantRenameFolder(QModelIndex index, QVariant value, int role, QString path);
  // The limit folder was not found again after a rebuild: the limit is
  // lifted and the whole tree shows.
  void limitFolderLost();

 public slots:
  void driveListChanged();
  void refreshAll();
  void refreshFolder(QString p);

 protected slots:
  void driveInfoChanged(QString drive);
  void foldersChangedSetFlag(QString path);
  void foldersChangeMonitor();

 private:
  void installSourceModel();
  void rebuild();
  // Sets the view's root back at the limit folder; true when the folder is
  // gone and the limit was lifted. Before the start no folder can be found:
  // the limit waits for it.
  bool restoreLimitRoot();
  // One attempt to eject; `retries` more while the volume is busy.
  void tryUnmount(const QString& volume, const QString& context, int retries);
  void startDriveMonitor();
  // A change of one of the switches that shape the listings.
  void setListingSwitch(bool& member, bool on);

  QPersistentModelIndex rootVolumeParent;
  KMO_DriveInfo driveInfo;
  QHash<QString, KMO_VolumeInfo> volumes;
  QStringList volumePaths;
  QStringList badMounts;
  QFileIconProvider* iconProvider = nullptr;
  KMO_FileSystemModel* sourceFsModel = nullptr;
  QTreeView* view = nullptr;
  bool allFiles = false;
  bool naturalSort = false;
  bool reverseSort = false;
  bool showIcons = false;
  bool monitoring = true;
  bool editEnabled = false;
  bool dropEnabled = false;
  QSet<QString> disabledPrefixes;
  bool noAutoRefresh;
  std::atomic<int> foldersChanged{0};
  QTimeLine* monitorTimeLine;
  QSet<QString> changedFolders;
  QList<QRegularExpression> disableFilters;
};

// The expanded rows below parent, depth first: each expanded row's path
// followed at once by the expanded rows below it.
QStringList iterateItem(const QModelIndex& parent, KMO_FileSystemTree* tree, QTreeView* view);
