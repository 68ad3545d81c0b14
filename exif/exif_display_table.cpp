/*
 * Finds the name field that belongs to a format kind, through one switch shared by the writable
 * and the read-only lookup.
 */
#include "exif/exif_display_table.h"

#include "exif/exif_format.h"

namespace {

// Being a template, it yields a plain pointer for a writable table and a pointer to const for a
// const one.
template <typename Table>
auto keyFieldOf(Table& t, qint32 formatKind) -> decltype(&t.summaryKey) {
  switch (formatKind) {
    case EXIF_FORMAT_SUMMARY: return &t.summaryKey;
    case EXIF_FORMAT_GPS_DMS: return &t.gpsKeyDMS;
    case EXIF_FORMAT_GPS_DMS1: return &t.gpsKeyDMS1;
    case EXIF_FORMAT_GPS_DMS2: return &t.gpsKeyDMS2;
    case EXIF_FORMAT_GPS_DM: return &t.gpsKeyDM;
    case EXIF_FORMAT_GPS_DECIMAL: return &t.gpsKeyDecimal;
    default: return nullptr;
  }
}

}  // namespace

QString* ExifDisplayTable::keyField(qint32 formatKind) { return keyFieldOf(*this, formatKind); }

QString ExifDisplayTable::keyOf(qint32 formatKind) const {
  const QString* field = keyFieldOf(*this, formatKind);
  return field ? *field : QString();
}
