#pragma once
// Every configured EXIF display item of one image formatted at once: the
// values by item name, the names of the summary and GPS items, the map link
// of the GPS position, two short shooting summaries for thumbnail captions
// and the camera text. A plain value record.
#include <QHash>
#include <QString>

struct ExifDisplayTable {
  QHash<QString, QString> values;  // item name → value, for every item with a value
  QString summaryKey;              // the shooting summary item
  QString gpsKeyDMS;               // the GPS position item of each notation
  QString gpsKeyDMS1;
  QString gpsKeyDMS2;
  QString gpsKeyDM;
  QString gpsKeyDecimal;
  QString mapLink;       // map-service link of the GPS position
  QString exposurePair;  // "%1 %2": exposure time, f-number
  QString shortSummary;  // "%1 %2 %3 @ISO%4": exposure time, f-number, compensation, ISO
  QString camera;
  QString extraText;     // not written here; offered as a thumbnail caption role
  qint32 extraValue = 0;

  // The key field of a format kind (summaryKey, gpsKeyDMS ... gpsKeyDecimal);
  // null for the other kinds.
  QString* keyField(qint32 formatKind);
  QString keyOf(qint32 formatKind) const;
};
