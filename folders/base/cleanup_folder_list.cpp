/*
 * Filters stored paths by comparing lowered copies, while the entries handed back keep their own
 * spelling and order.
 */
#include "folders/base/cleanup_folder_list.h"

QStringList cleanupFolderList(const QStringList& list, const QString& folder, QStringList* removed) {
  // An empty folder names nothing; its prefix "/" would drop every path.
  if (folder.isEmpty()) return list;
  const QString key = folder.toLower();
  // The closing slash guards siblings: for "/Pics" the prefix is "/pics/", so "/pics/a" goes and
  // "/pics2" stays.
  const QString prefix = key.endsWith(QLatin1Char('/')) ? key : key + QLatin1Char('/');
  QStringList kept;
  for (const QString& entry : list) {
    const QString lowered = entry.toLower();
    if (lowered == key || lowered.startsWith(prefix)) {
      if (removed) *removed << entry;
    } else {
      kept << entry;
    }
  }
  return kept;
}
