#pragma once
// One thumbnail row of the thumbnail database, on its way in or out.
#include <QByteArray>
#include <QMetaType>
#include <QSharedPointer>

// Bits of MetadataDBCacheItem::nativeOrientation above the orientation byte.
enum : qint32 {
  MDB_ORIENTATION_MASK = 0xFF,
  MDB_KEEP_ORIENTATION = 0x100,  // the XMP orientation does not replace it
  MDB_HDR_PQ = 0x200,            // BT.2100 PQ encoded pixels
};

// MetadataDBCacheItem::compression.
enum : qint32 { MDB_RAW_ROWS = 0, MDB_JPEG_90 = 1, MDB_JPEG_30 = 2 };

struct MetadataDBCacheItem {
  qint64 id = -1;                 // row ID; -1 not stored yet
  QByteArray thumbnail;           // a JPEG stream, or rows of 32-bit pixels
  qint32 nativeOrientation = -2;  // bits 0-7 EXIF orientation, plus the bits above
  qint32 width = 0;
  qint32 height = 0;
  qint32 pitch = 0;               // bytes per row (raw rows only)
  qint32 compression = MDB_JPEG_90;  // raw rows in B, G, R, A order or JPEG
};

typedef QSharedPointer<MetadataDBCacheItem> SharedMetadataDBCacheItem;

Q_DECLARE_METATYPE(SharedMetadataDBCacheItem)
