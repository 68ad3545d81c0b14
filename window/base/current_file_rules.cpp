/*
 * Derives a file's folder and compares two folders as plain text, ignoring case only.
 */
#include "window/base/current_file_rules.h"

#include <QFileInfo>

QString kmo_folderOfFile(const QString& path) { return QFileInfo(path).absolutePath(); }

bool kmo_folderChanges(const QString& fileFolder, const QString& currentFolder) {
  return fileFolder.compare(currentFolder, Qt::CaseInsensitive) != 0;
}
