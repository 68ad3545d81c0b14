/*
 * Decides by drive type and preferences whether a folder is watched, and adds favourites between
 * taking and releasing a lock. Local drives are watched by both monitors whatever the preferences
 * say.
 */
#include "folders/base/folder_monitor_rules.h"

#include "folders/base/kmo_volumeinfo.h"

namespace {

bool localKind(int type) { return type == KMO_DriveLocal || type == KMO_DriveInternalFlash || type == KMO_DriveRAM; }

bool removableKind(int type) { return type == KMO_DriveRemovable || type == KMO_DriveOptical; }

}  // namespace

bool filesMonitorWanted(int type, const QString& folder, const kmo_monitor_prefs_t& p) {
  if (p.allDrives > 0 || localKind(type)) return true;
  if (type == KMO_DriveNetwork && p.network > 0) return true;
  if (type == KMO_DriveUnknown && p.unknown > 0) return true;
  if (removableKind(type) && p.removable > 0) return true;
  return folder.left(8).contains(QStringLiteral("://"));
}

// allDrives has no say here, unlike in filesMonitorWanted.
bool folderMonitorWanted(int type, const kmo_monitor_prefs_t& p) {
  if (localKind(type)) return true;
  if (type == KMO_DriveNetwork) return p.network > 0;
  if (removableKind(type)) return p.removable > 0;
  return false;
}

void addFolderToFavorites(KMO_FavoritesAddPort& port, const QString& folder) {
  if (!port.takeProcessingLock()) return;
  if (!folder.isEmpty()) {
    port.addToFavorites(folder);
    port.markShownFolder();
  }
  // Reached for an empty folder too, so each successful take is matched by one release.
  port.releaseProcessingLock();
}
