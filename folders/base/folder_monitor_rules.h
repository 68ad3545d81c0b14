#pragma once
// Which folders the two watchers follow: the window's files monitor (the
// listed folder) and the folder tree's monitor (open tree folders), by the
// kind of drive that holds the folder and four preferences.
#include <QString>

struct kmo_monitor_prefs_t {
  int allDrives = 0;  // "AllDriveFolderMonitor"
  int network = 0;    // "NetworkFolderMonitor"
  int unknown = 0;    // "UnknownDriveFolderMonitor"
  int removable = 0;  // "RemovableFolderMonitor"
};

// Whether the files monitor watches the folder on a drive of that type
// (KMO_DriveType); a path with "://" in its first eight characters is
// always watched.
bool filesMonitorWanted(int driveType, const QString& folder, const kmo_monitor_prefs_t& prefs);
// Whether the folder tree watches the folder; unknown drives never.
bool folderMonitorWanted(int driveType, const kmo_monitor_prefs_t& prefs);

// What adding a favourite needs of the window.
class KMO_FavoritesAddPort {
 public:
  virtual ~KMO_FavoritesAddPort() = default;
  // Takes the image-processing lock in a few short tries; false (logged
  // and beeped) when it stays busy.
  virtual bool takeProcessingLock() = 0;
  virtual void releaseProcessingLock() = 0;
  // Puts the folder at the top of the favourites.
  virtual void addToFavorites(const QString& folder) = 0;
  // Marks the shown folder in the favourites again.
  virtual void markShownFolder() = 0;
};

// Adds the folder under the image-processing lock; nothing when the lock
// stays busy. An empty folder adds nothing but releases the lock.
void addFolderToFavorites(KMO_FavoritesAddPort& port, const QString& folder);
