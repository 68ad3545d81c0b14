#pragma once
// The texts of volume rows in the folder tree.
#include <QHash>
#include <QString>
#include <QStringList>

#include "folders/base/kmo_volumeinfo.h"

// Indexed by KMO_DriveType; an eighth entry, "Querying", for a volume whose
// information is on its way.
const QStringList& driveCaptions();

// A path of more than one character loses a trailing "/".
QString formatDrive(const QString& path);

// The caption of the volume row at the path: "Computer" for "/"; for a
// volume of the table "LABEL (path)", or "path Kind" without a label (the
// kind clamped into the caption table); otherwise the model's own text.
QString volumeCaption(const QString& path, const QHash<QString, KMO_VolumeInfo>& volumes, const QString& modelText);
