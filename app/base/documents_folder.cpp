/*
 * Finds installed data first in the share folder beside the program, then in the system's generic
 * data locations. A stored override bypasses this search for the documents folder but not for the
 * icon.
 */
#include "app/base/documents_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The data folder the application's documents and scripts are installed in.
const char kDataFolderName[] = "kelmora";
// The icon's place under a data folder.
const char kIconFile[] = "icons/hicolor/scalable/apps/kelmora.svg";

QString besideProgram(const QString& relative) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + relative;
}

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
QString& documentsOverride() {
  static QString folder;
  return folder;
}

}  // namespace

void setPDFsAndScriptsDirOverride(const QString& folder) {
  documentsOverride() = folder;
}

QDir PDFsAndScriptsDir() {
  if (!documentsOverride().isEmpty()) return QDir(documentsOverride());
  const QDir beside(besideProgram(QString::fromLatin1(kDataFolderName)));
  if (beside.exists()) return QDir(beside.canonicalPath());
  const QString installed =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(kDataFolderName),
                             QStandardPaths::LocateDirectory);
  // When nothing was located the text is empty, and QDir then stands for the current directory.
  return QDir(installed);
}

QString programIconFile() {
  const QFileInfo beside(besideProgram(QString::fromLatin1(kIconFile)));
  if (beside.isFile()) return beside.canonicalFilePath();
  return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(kIconFile));
}
