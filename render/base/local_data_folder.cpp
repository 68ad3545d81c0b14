#include "render/base/local_data_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

QString kmo_localDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool kmo_makeLocalDataFolder() {
  const QString folder = QDir::cleanPath(kmo_localDataFolder());
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
  // Each missing level is made owner-only; levels that exist keep their modes.
  const QStringList parts = folder.split(QLatin1Char('/'));
  QString path;
  for (const QString& part : parts) {
    path += part;
    if (!path.isEmpty() && !QFileInfo(path).isDir()) {
      if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && !QFileInfo(path).isDir()) return false;
    }
    path += QLatin1Char('/');
  }
  return QFileInfo(folder).isDir();
}
