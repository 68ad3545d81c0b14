/*
 * Collects the watched directories and files that lie on the wanted side of a folder and stops
 * watching them in one call.
 */
#include "folders/base/kmo_filewatcher.h"

KMO_FileWatcher::KMO_FileWatcher(QObject* parent) : QFileSystemWatcher(parent) {}

QStringList KMO_FileWatcher::clear(const QString& folder, bool inside) {
  const QString key = folder.toLower();
  // The closing slash keeps /a/bc out of /a/b, and a folder of / is not doubled to //.
  const QString prefix = key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
  QStringList taken;
  for (const QString& path : directories() + files()) {
    if (folder.isEmpty()) {
      taken << path;
      continue;
    }
    const QString lowered = path.toLower();
    if ((lowered == key || lowered.startsWith(prefix)) == inside) taken << path;
  }
  // Qt warns when given an empty list.
  if (!taken.isEmpty()) removePaths(taken);
  return taken;
}

QStringList KMO_FileWatcher::clearForFolder(const QString& folder) { return clear(folder, true); }

QStringList KMO_FileWatcher::clearForNotFolder(const QString& folder) { return clear(folder, false); }

void KMO_FileWatcher::clearAll() {
  const QStringList all = directories() + files();
  if (!all.isEmpty()) removePaths(all);
}
