#pragma once
// What the folders feature offers the other features: the recent folders
// and copy and move targets, the caches' clearing for a volume, the busy
// workers a folder rename waits for, and checking every listed file. The
// folders controller implements it.
#include <QList>
#include <QString>

struct KMO_InstalledVolumeInfo;

class kmo_folders_service {
 public:
  // Records a visited folder in the recent folders (position 0 first, 1
  // second).
  virtual void rememberFolder(const QString& folder, int position) = 0;
  // The folder watcher follows the folder shown.
  virtual void installFolderMonitor(const QString& path) = 0;
  // The five recent copy and move targets, newest first, and their menus
  // loaded from the settings.
  virtual void updateRecentCopyToFolders(const QString& folder) = 0;
  virtual void updateRecentMoveToFolders(const QString& folder) = 0;
  virtual void loadRecentCopyToFolders() = 0;
  virtual void loadRecentMoveToFolders() = 0;
  // The image caches and the metadata cache drop what they hold of a
  // volume or folder.
  virtual void clearCacheForVolume(const QString& volume) = 0;
  // The metadata workers, raw decodes and image reads still busy.
  virtual int currentProcessingThreads() = 0;
  // The "SelectAll" command: every listed file checked.
  virtual void selectAllFiles() = 0;

  // Every mounted volume with the kind of drive it is.
  virtual QList<KMO_InstalledVolumeInfo> systemVolumes() = 0;

 protected:
  ~kmo_folders_service() = default;
};
