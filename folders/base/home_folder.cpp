/*
 * Checks that the pictures folder exists, because Qt can name one that was never created.
 */
#include "folders/base/home_folder.h"

#include <QDir>
#include <QStandardPaths>

QString homeFolder() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures;
  return QDir::homePath();
}
