#pragma once
// EXIF records for the display tests: entries of each value kind and GPS
// blocks, set by key.
#include <initializer_list>

#include <QString>

#include "exif/exif_info.h"

namespace kmo::test::exif {

inline void setInts(EXIFInfo& r, qint32 key, std::initializer_list<qint32> values, qint32 type = 3) {
  EXIF_Entry e;
  e.tag = key;
  e.type = type;
  e.count = int(values.size());
  e.ints = QVector<qint32>(values);
  r.tags.insert(key, e);
}

inline void setReals(EXIFInfo& r, qint32 key, std::initializer_list<double> values, qint32 type = 5) {
  EXIF_Entry e;
  e.tag = key;
  e.type = type;
  e.count = int(values.size());
  e.reals = QVector<double>(values);
  r.tags.insert(key, e);
}

inline void setText(EXIFInfo& r, qint32 key, const QString& text) { setAsciiTag(r, key, text); }

inline void setBytes(EXIFInfo& r, qint32 key, const QByteArray& bytes) {
  EXIF_Entry e;
  e.tag = key;
  e.type = 7;
  e.count = bytes.size();
  e.bytes = bytes + '\0';
  r.tags.insert(key, e);
}

// A position in degrees, minutes and seconds with its references.
inline void setPosition(EXIFInfo& r, std::initializer_list<float> lat, char latRef, std::initializer_list<float> lon,
                        char lonRef, char status = 0) {
  std::copy(lat.begin(), lat.end(), r.gpsLatitude);
  std::copy(lon.begin(), lon.end(), r.gpsLongitude);
  r.gpsLatitudeRef = latRef;
  r.gpsLongitudeRef = lonRef;
  r.gpsStatus = status;
  r.gpsPresent = 1;
}

}  // namespace kmo::test::exif
