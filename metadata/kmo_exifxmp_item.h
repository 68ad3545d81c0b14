#pragma once
// The metadata summary of one file: orientation, size, capture time, XMP
// values and packet, sidecar path, display texts and camera name.
#include <QMetaType>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include "exif/exif_display_table.h"
#include "xmp/xmp_data.h"

struct KMO_EXIFXMPItem {
  qint32 orientation = 0;    // EXIF orientation 1..8 as stored; 0 unknown
  QSize size{-1, -1};        // pixels; (-1, -1) unknown
  quint32 captureTime = 0;   // seconds since 1970 UTC, read as local time; 0 unknown
  qint32 captureMs = -1;     // sub-second part; -1 unknown
  XMPData xmp;               // the file's XMP values, ending with the XMP GPS position
  QString xmpPacket;         // the XMP packet carried inside the file
  QString xmpSidecar;        // the sidecar the XMP reader reported
  // The formatted display texts; extraText and extraValue hold the capture
  // date text and Julian day (setCaptureDateText).
  ExifDisplayTable display;
  QString makeModel;         // "%1 %2": maker and model
};

typedef QSharedPointer<KMO_EXIFXMPItem> SharedEXIFXMPItem;

Q_DECLARE_METATYPE(SharedEXIFXMPItem)
