/*
 * Appends the log's file name to Qt's per-application local data path, without creating the
 * folder.
 */
#include "widgets/debug_log_path.h"

#include <QStandardPaths>

QString debug_log_path() {
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
         QStringLiteral("/KMO_DebugLog.txt");
}
