#include "render/base/local_data_folder.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "vocab/private_files.h"

QString kmo_localDataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool kmo_makeLocalDataFolder() {
  const QString folder = kmo_localDataFolder();
  if (folder.isEmpty()) return false;
  // The organisation's folder above it holds nothing but the program's.
  return kmo_make_private_folder(QFileInfo(folder).absolutePath()) && kmo_make_private_folder(folder);
}
