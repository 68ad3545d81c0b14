#pragma once
// The EXIF record as kmo_probe prints it: JSON, or one line per tag.
#include <QJsonObject>
#include <QString>

#include "exif/exif_info.h"

namespace kmo_probe {

// {"byteOrder", "ifd0EntryCount", "tags": [{"key", "tag", "directory",
// "type", "count", "ints" | "reals" | "text" | "bytes" (hex), "name" for
// pseudo tags}], "gps": {...}}; tags in key order.
QJsonObject exifRecordJson(const EXIFInfo& record);
QString exifRecordText(const EXIFInfo& record);

// The short name of a pseudo-tag key, empty for any other key.
QString pseudoKeyName(qint32 key);

}  // namespace kmo_probe
