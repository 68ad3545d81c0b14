#include "folders/base/kmo_volume_events.h"

#include <QDir>

#include "folders/base/removable_media.h"
#include "vocab/pref_keys.h"

bool KMO_VolumeEvents::ask(const QString& volume, const QString& folder, const QString& extra) {
  if (port_.intPref(pref_key::RemovableMediaWarn) < 1) return true;
  return port_.askOpen(volume, folder, extra);
}

void KMO_VolumeEvents::drivesMounted(const KMO_MountList& mounts) {
  if (mounts.isEmpty() || port_.runState() < 1) return;
  const QString volume = firstRemovableVolume(mounts);
  if (volume.isEmpty()) return;
  const int action = removableMediaAction(port_.intPref(pref_key::RemovableMediaOptions));
  if (action == 0) return;
  const QString base = removableMediaBaseFolder(volume, port_.stringPref(pref_key::RemovableMediaFolder));
  if (!removableMediaFolderUsable(base)) return;
  if (action == 3) {
    if (ask(volume, base, QStringLiteral("<br>(in subfolder browse mode)"))) port_.openWithSubfolders(base, 2);
    return;
  }
  const QString target = action == 1 ? base : newestNumberedSubfolder(base);
  if (target.isEmpty()) return;
  if (ask(volume, target, QString())) port_.markAndOpenFolder(target);
}

void KMO_VolumeEvents::drivesUnmounted(const QStringList& volumes) {
  if (port_.runState() < 1) return;
  port_.log(QStringLiteral("Drives unmounted: ") + volumes.join(QStringLiteral(", ")));
  const int count =
      countPathPrefixes(volumes, port_.currentFolder()) + countPathPrefixes(volumes, port_.requestedFolder());
  if (count > 0) {
    port_.unloadImage(false);
    for (const QString& v : volumes) {
      port_.clearMetadataForVolume(v);
      port_.clearTreeMonitorForFolder(v);
    }
    port_.collapseTree();
  } else {
    for (const QString& v : volumes) port_.clearCacheForVolume(v);
    // Only an opening that waits on a file of a removed volume loses its
    // answer with the caches just cleared: its processing lock is released,
    // so that paging goes on. An opening of any other file goes on as it
    // was; releasing its lock would let the next page or slideshow step
    // start over its display, or behind the box it shows.
    if (!port_.requestedFolder().isEmpty() && countPathPrefixes(volumes, port_.openingFile()) > 0)
      port_.clearProcessingLocks();
  }
  port_.refreshTree();
}

void KMO_VolumeEvents::doUnmount(const QString& volume) {
  if (volume.isEmpty()) return;
  const QString shownFile = port_.currentFile();
  if (countPathPrefixes({volume}, port_.currentFolder()) + countPathPrefixes({volume}, port_.requestedFolder()) > 0)
    port_.unloadImage(false);
  // The program's own readers of the volume stop before it goes: the image
  // caches that keep its files open and the metadata workers.
  port_.clearCacheForVolume(volume);
  if (!port_.hasTree()) return;
  port_.clearTreeMonitorForFolder(volume);
  // A working folder on the volume keeps it busy, and the eject would fail.
  const QString cwd = port_.processCurrentDir();
  const QString prefix = volume.endsWith(QLatin1Char('/')) ? volume : volume + QLatin1Char('/');
  if (cwd.compare(volume, Qt::CaseInsensitive) == 0 || cwd.startsWith(prefix, Qt::CaseInsensitive))
    port_.setProcessCurrentDir(port_.homeDir());
  port_.unmount(volume, shownFile);
}

void KMO_VolumeEvents::unmountErrorHandler(const QString& volume, const QString& message,
                                           const QString& fileToReopen) {
  port_.showEjectError(volume, message);
  if (!fileToReopen.isEmpty()) port_.openFile(fileToReopen);
}
