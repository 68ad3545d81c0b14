#pragma once
// The road of `kmo_probe volumes`: the visible volumes as the drive list
// monitor lists them and, with --watch, their arrivals and removals.
#include <QList>
#include <QString>

#include "folders/base/kmo_volumeinfo.h"

namespace kmo_probe {

// The volumes mounted now, each queried as the drive list monitor does.
QList<KMO_VolumeInfo> listVolumes();
// One line per volume: path, name, type and valid, separated by tabs.
QString volumeLine(const KMO_VolumeInfo& v);

}  // namespace kmo_probe
