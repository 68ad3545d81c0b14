#pragma once
// The folders feature: the folder panel's commands and the two folder
// monitors, and the objects of its other concerns, each owning its
// commands and state: the recent lists, the check marks and selection
// files, the favourites, volumes coming and going, the thumbnail
// database's clearing, frame saving and the opening road's folder
// opening. It answers what the other features ask of the folders feature.
#include <QObject>
#include <QString>

#include "folders/control/folder_favorites.h"
#include "folders/control/folder_marks.h"
#include "folders/control/folder_road.h"
#include "folders/control/folder_volumes.h"
#include "folders/control/folders_shared.h"
#include "folders/control/frame_save_command.h"
#include "folders/control/recent_folders.h"
#include "folders/control/thumbs_db_commands.h"
#include "services/kmo_folders_service.h"

class KMO_Folders;

class KMO_FoldersController : public QObject, public kmo_folders_service, private kmo_folders_parts_t {
  Q_OBJECT

 public:
  // The services answer what the other features own.
  KMO_FoldersController(const kmo_folders_parts_t& parts, const kmo_folders_services_t& services);
  ~KMO_FoldersController() override;

  // Connects the watcher of the listed folder (made before the controller).
  void connectSignals();
  // Connects the folder panel, its favourites and the folder controller,
  // once the panel exists.
  void connectFolderPanel(KMO_Folders* panel, folders_data_t* folders);
  // The file operations (the folder tree's refresh) and the side-by-side
  // windows (their layout when the image is unloaded), which are made after
  // this controller; the composition root hands them over before any
  // command runs.
  void connectServices(kmo_file_ops_service& fileOps, kmo_windows_service& windows);

  // The objects of the feature's concerns.
  KMO_RecentFolders& recent() { return recent_; }
  KMO_FolderMarks& marks() { return marks_; }
  KMO_FolderFavorites& favorites() { return favorites_; }
  KMO_FolderVolumes& volumes() { return volumes_; }
  KMO_ThumbsDBCommands& thumbsDB() { return thumbsDB_; }
  KMO_FrameSaveCommand& frames() { return frames_; }
  // The opening road's port for the folder it opens.
  KMO_FolderWindowPort& road() { return road_; }

 public slots:
  // Commands of the action table.
  void limitCurrentFolder();
  void limitUpperFolder();
  void foldersFilteringLevelUp();
  void foldersFilteringReset();
  void reloadCurrentFolder();
  void refreshSubfolderTree();
  void refreshFolderTree();

  // The folder panel became visible: the folder tree starts.
  void foldersOpened();
  // The file-name cache asks for the watch of the folder it lists.
  void installFilesMonitor(QString folder);
  // The current folder changed on disk: the file-name cache reads it again.
  void fileMonitorDetectsChange();

 private:
  // ---- what the other features ask ----
  void rememberFolder(const QString& folder, int position) override;
  void installFolderMonitor(const QString& path) override;
  void updateRecentCopyToFolders(const QString& folder) override;
  void updateRecentMoveToFolders(const QString& folder) override;
  void loadRecentCopyToFolders() override;
  void loadRecentMoveToFolders() override;
  void clearCacheForVolume(const QString& volume) override;
  // The metadata workers, raw decodes and image reads still busy, which a
  // folder rename waits for; 0 with the simplified folder model.
  int currentProcessingThreads() override;
  void selectAllFiles() override;
  QList<KMO_InstalledVolumeInfo> systemVolumes() override;

  KMO_FoldersShared shared_;
  KMO_RecentFolders recent_{shared_};
  KMO_FolderMarks marks_{shared_};
  KMO_FolderFavorites favorites_{shared_};
  KMO_FolderVolumes volumes_{shared_};
  KMO_ThumbsDBCommands thumbsDB_{shared_};
  KMO_FrameSaveCommand frames_{shared_};
  KMO_FolderRoad road_{shared_};
};
