#include "app/base/documents_folder.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

// The data folder the application's documents and scripts are installed in.
const char kDataFolderName[] = "kelmora";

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
  const QDir beside(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") +
                    QString::fromLatin1(kDataFolderName));
  if (beside.exists()) return QDir(beside.canonicalPath());
  const QString installed =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QString::fromLatin1(kDataFolderName),
                             QStandardPaths::LocateDirectory);
  return QDir(installed);
}
