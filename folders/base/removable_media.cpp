/*
 * Picks the volume, folder and numbered subfolder to open for a removable medium and counts path
 * prefixes, in free functions that keep no state.
 */
#include "folders/base/removable_media.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "folders/base/kmo_volumeinfo.h"

int removableMediaAction(int option) {
  if (option < 1) return 0;
  return option > 3 ? 2 : option;
}

QString firstRemovableVolume(const KMO_MountList& mounts) {
  for (const KMO_MountInfo& m : mounts)
    if (m.driveType == KMO_DriveRemovable) return m.path;
  return QString();
}

QString removableMediaBaseFolder(const QString& volume, const QString& configuredFolder) {
  const QDir dir(volume);
  return configuredFolder.isEmpty() ? dir.path() : dir.filePath(configuredFolder);
}

bool removableMediaFolderUsable(const QString& folder) {
  const QFileInfo info(folder);
  return info.exists() && info.isReadable() && info.isDir();
}

QString newestNumberedSubfolder(const QString& folder) {
  const QDir dir(folder);
  // QDir::Time sorts the newest first, so the loop below can stop at its first match.
  const QStringList names = dir.entryList(QDir::Dirs | QDir::Readable | QDir::NoDotAndDotDot, QDir::Time);
  if (names.isEmpty()) return QString();
  static const QRegularExpression numbered(QStringLiteral("^\\d+"));
  // With "misc", "101CARD" and "100CARD" in that order, "misc" is the fallback and the loop
  // replaces it by "101CARD".
  QString chosen = names.first();
  for (const QString& name : names) {
    if (numbered.match(name).hasMatch()) {
      chosen = name;
      break;
    }
  }
  return dir.filePath(chosen);
}

int countPathPrefixes(const QStringList& paths, const QString& folder) {
  if (folder.isEmpty()) return 0;
  const QString lower = folder.toLower();
  // For the folder "/media/card/x" the paths "/", "/media/CARD" and "/mnt" give 2.
  int count = 0;
  for (const QString& p : paths)
    if (lower.startsWith(p.toLower())) ++count;
  return count;
}
