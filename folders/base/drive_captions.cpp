/*
 * Builds captions from a path and a table of volumes, falling back to the model's text when the
 * path isn't in the table.
 */
#include "folders/base/drive_captions.h"

#include <algorithm>

const QStringList& driveCaptions() {
  static const QStringList captions = {
      QStringLiteral("Unknown Drive"), QStringLiteral("Local Drive"),    QStringLiteral("Removable Drive"),
      QStringLiteral("Network Drive"), QStringLiteral("CD/DVD Drive"),   QStringLiteral("Internal flash"),
      QStringLiteral("RAM Drive"),     QStringLiteral("Querying"),
  };
  return captions;
}

QString formatDrive(const QString& path) {
  if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) return path.left(path.size() - 1);
  return path;
}

QString volumeCaption(const QString& path, const QHash<QString, KMO_VolumeInfo>& volumes, const QString& modelText) {
  // Tested before the lookup, so the root keeps this caption even when the table has a label for
  // it.
  if (path == QLatin1String("/")) return QStringLiteral("Computer");
  const auto it = volumes.constFind(path);
  if (it == volumes.constEnd()) return modelText;
  const QStringList& captions = driveCaptions();
  // The clamp keeps a type outside the table from indexing past it: 12 becomes 7, "Querying", and
  // -1 becomes 0, "Unknown Drive".
  const QString caption = captions.at(std::clamp(int(it->driveType), 0, int(captions.size()) - 1));
  const QString shown = formatDrive(path);
  if (!it->label.isEmpty()) return QStringLiteral("%1 (%2)").arg(it->label, shown);
  if (!caption.isEmpty()) return QStringLiteral("%1 %2").arg(shown, caption);
  return modelText;
}
