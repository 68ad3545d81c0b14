#pragma once
// Per-volume overrides of the prefetch thread counts, and their stored form
// ("VolumeSpecificSettingsTable" in the group "Prefs").
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct KMO_VolumeSettings {
  QString volume;          // mount path or folder prefix, compared without case
  bool override = false;   // every stored item has it set
  qint32 filePrefetch = -1;   // below 1: the default
  qint32 thumbPrefetch = -1;  // below 1: the default

  bool operator==(const KMO_VolumeSettings& o) const {
    return volume == o.volume && override == o.override && filePrefetch == o.filePrefetch &&
           thumbPrefetch == o.thumbPrefetch;
  }
};
Q_DECLARE_METATYPE(KMO_VolumeSettings)

// One "%1;%2;%3" item per record: Base64 of the UTF-8 volume name, the file
// and thumbnail prefetch counts in decimal.
QStringList volumeSerialize(const QList<KMO_VolumeSettings>& list);
// Items that are not three fields, or whose counts do not parse, are skipped.
QList<KMO_VolumeSettings> volumeDeserialize(const QStringList& items);
