/*
 * Derives folder names from the preferences on each call and keeps no copy, so a changed
 * preference shows at the next call.
 */
#include "app/base/folder_names.h"

#include <QDir>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

QString selectedSubfolderName(const KMO_Prefs& prefs) {
  return prefInt(prefs, pref_key::UseSelectedSubfolder) > 0 ? prefText(prefs, pref_key::SelectedSubfolderName) : QString();
}

bool useGlobalTrashFolder(const KMO_Prefs& prefs) { return prefInt(prefs, pref_key::UseGlobalTrashFolder) > 0; }

QString trashFolderName(const KMO_Prefs& prefs) {
  if (useGlobalTrashFolder(prefs)) return QDir::fromNativeSeparators(prefText(prefs, pref_key::GlobalTrashFolderName));
  return prefText(prefs, pref_key::LocalTrashFolderName);
}

QStringList mkDisabledPrefixes(const KMO_Prefs& prefs) {
  QStringList prefixes;
  // Text "/Data;;/Tmp" yields "/data" and "/tmp". Spaces around a part are kept, so they become
  // part of the prefix.
  for (const QString& part : prefText(prefs, pref_key::DisableFolderPaths).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    prefixes.append(QDir::fromNativeSeparators(part).toLower());
  return prefixes;
}
