#pragma once
// Folder names derived from the preferences: the selected-files subfolder,
// the trash folder and the folder prefixes the folder tree does not show.
#include <QString>
#include <QStringList>

class KMO_Prefs;

// "SelectedSubfolderName" when "UseSelectedSubfolder" > 0, else empty.
QString selectedSubfolderName(const KMO_Prefs& prefs);
// "UseGlobalTrashFolder" > 0.
bool useGlobalTrashFolder(const KMO_Prefs& prefs);
// The global trash folder with "/" separators when one is used, else the
// local trash subfolder name as stored.
QString trashFolderName(const KMO_Prefs& prefs);
// "DisableFolderPaths" split at ";" without empty parts, each with "/"
// separators and in lower case, in the stored order.
QStringList mkDisabledPrefixes(const KMO_Prefs& prefs);
