#pragma once
// What the program opens when a removable medium arrives, and the plain
// path-prefix test by which arriving and departing volumes are matched to
// the shown folder.
#include <QString>
#include <QStringList>

#include "folders/base/kmo_mountinfo.h"

// "RemovableMediaOptions" as acted on: 0 nothing, 1 open the folder, 2 open
// its newest numbered subfolder, 3 open it in subfolder browse mode. Values
// below 1 act as 0, values above 3 as 2.
int removableMediaAction(int option);

// The first removable volume of the list; empty when none is.
QString firstRemovableVolume(const KMO_MountList& mounts);

// The folder on the medium: the volume path, or the configured folder
// below it (an absolute configured folder is used as it stands).
QString removableMediaBaseFolder(const QString& volume, const QString& configuredFolder);

// Whether the base folder exists, is readable and is a folder.
bool removableMediaFolderUsable(const QString& folder);

// The most recently modified visible subfolder whose name begins with a
// digit, else the most recently modified one; empty when the folder has no
// subfolder.
QString newestNumberedSubfolder(const QString& folder);

// How many of the paths begin the folder, both lower-cased: a plain text
// prefix, so "/media/CARD" begins "/media/card2/x" too. An empty folder
// counts nothing.
int countPathPrefixes(const QStringList& paths, const QString& folder);
