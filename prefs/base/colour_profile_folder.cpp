/*
 * Finds a start folder by trying the named profile first and then the data directories in order,
 * testing paths only through the two callbacks.
 */
#include "prefs/base/colour_profile_folder.h"

#include <QDir>
#include <QFileInfo>

QString colourProfileStartFolder(const QString& pathText, const QStringList& dataDirs,
                                 const std::function<bool(const QString&)>& isFile,
                                 const std::function<bool(const QString&)>& isDir) {
  const QString path = QDir::fromNativeSeparators(pathText);
  if (path.size() > 3 && isFile(path)) return QFileInfo(path).absolutePath();
  QString first;
  for (const QString& dir : dataDirs) {
    const QString candidate = QDir::cleanPath(dir + QStringLiteral("/color/icc"));
    if (isDir(candidate)) return candidate;
    if (first.isEmpty()) first = candidate;
  }
  // This is still empty when dataDirs is empty.
  return first;
}
