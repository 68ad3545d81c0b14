#pragma once
// The folder tree's questions about its volume table: which volume a folder
// lies on, which volume is mounted at a path, and which paths lie on a volume
// whose information is not valid (a bad mount).
#include <QHash>
#include <QString>
#include <QStringList>

#include "folders/base/kmo_volumeinfo.h"

// Longest first; equal lengths in ascending code-unit order.
void sortVolumePaths(QStringList& paths);

// True when an entry of one character equals the path, or a longer entry is
// a prefix of it (letter case counts, no separator needed after it).
bool isOnBadMount(const QStringList& badMounts, const QString& path);

// The volume whose path, lower-cased in native form, is the longest prefix of
// the lower-cased folder path. No separator is needed after the prefix, so a
// volume CARD also answers for CARD2/x: the answer only steers monitoring and
// prefetch limits. A default record when no volume matches.
KMO_VolumeInfo folderVolume(const QHash<QString, KMO_VolumeInfo>& volumes, const QStringList& volumePaths,
                            const QString& folder);

// The volume mounted at the path (letter case ignored); a default record
// when none is.
KMO_VolumeInfo volumeAt(const QHash<QString, KMO_VolumeInfo>& volumes, const QStringList& volumePaths,
                        const QString& path);
