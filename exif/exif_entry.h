#pragma once
// One EXIF tag as read from a file or made by the system, and the table of
// all tags of an image, keyed by tag number plus the key offset of the
// directory it came from.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

struct EXIF_Entry {
  qint32 tag = 0;    // the tag key
  qint32 type = 0;   // TIFF field type as read (2 after a text user comment is recognised)
  qint32 count = 0;  // value count as read
  QVector<qint32> ints;    // integer types
  QVector<quint32> uints;  // never filled by the parser
  QVector<double> reals;   // rational and floating types
  QByteArray bytes;        // UNDEFINED values, followed by one zero byte
  QString text;            // ASCII values, as Latin-1
};

// Implicitly shared: copies are cheap and share until one side writes.
using EXIF_Table = QHash<qint32, EXIF_Entry>;

// Key offsets of the directories whose tags would collide with the main ones.
constexpr qint32 EXIF_INTEROP_KEY_OFFSET = 0x10000;
constexpr qint32 EXIF_MAKERNOTE_KEY_OFFSET = 0x980000;
