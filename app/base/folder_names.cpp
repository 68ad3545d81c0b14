#include "app/base/folder_names.h"

#include <QDir>

#include "vocab/pref_values.h"

QString selectedSubfolderName(const KMO_Prefs& prefs) {
  return prefInt(prefs, "UseSelectedSubfolder") > 0 ? prefText(prefs, "SelectedSubfolderName") : QString();
}

bool useGlobalTrashFolder(const KMO_Prefs& prefs) { return prefInt(prefs, "UseGlobalTrashFolder") > 0; }

QString trashFolderName(const KMO_Prefs& prefs) {
  if (useGlobalTrashFolder(prefs)) return QDir::fromNativeSeparators(prefText(prefs, "GlobalTrashFolderName"));
  return prefText(prefs, "LocalTrashFolderName");
}

QStringList mkDisabledPrefixes(const KMO_Prefs& prefs) {
  QStringList prefixes;
  for (const QString& part : prefText(prefs, "DisableFolderPaths").split(QLatin1Char(';'), Qt::SkipEmptyParts))
    prefixes.append(QDir::fromNativeSeparators(part).toLower());
  return prefixes;
}
