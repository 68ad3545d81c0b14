#include "exif/exif_info.h"

#include <algorithm>

#include "rawlib/corvid.h"

namespace {

void copyGpsBlock(EXIFInfo& to, const EXIFInfo& from) {
  std::copy(std::begin(from.gpsLatitude), std::end(from.gpsLatitude), to.gpsLatitude);
  std::copy(std::begin(from.gpsLongitude), std::end(from.gpsLongitude), to.gpsLongitude);
  std::copy(std::begin(from.gpsTime), std::end(from.gpsTime), to.gpsTime);
  to.gpsAltitude = from.gpsAltitude;
  to.gpsAltitudeRef = from.gpsAltitudeRef;
  to.gpsLatitudeRef = from.gpsLatitudeRef;
  to.gpsLongitudeRef = from.gpsLongitudeRef;
  to.gpsStatus = from.gpsStatus;
  to.gpsPresent = from.gpsPresent;
}

}  // namespace

void EXIFInfo::clear() {
  tags.clear();
  copyGpsBlock(*this, EXIFInfo());
  ifd0EntryCount = 0;
}

void exif_copy_tags(EXIFInfo& target, const EXIFInfo& source) {
  target.tags = source.tags;
  copyGpsBlock(target, source);
}

void exif_set_gps(EXIFInfo& target, const corvid_gps_info_t& gps) {
  std::copy(std::begin(gps.latitude), std::end(gps.latitude), target.gpsLatitude);
  std::copy(std::begin(gps.longitude), std::end(gps.longitude), target.gpsLongitude);
  std::copy(std::begin(gps.gps_timestamp), std::end(gps.gps_timestamp), target.gpsTime);
  target.gpsAltitude = gps.altitude;
  target.gpsAltitudeRef = quint8(gps.altref);
  target.gpsLatitudeRef = gps.latref;
  target.gpsLongitudeRef = gps.longref;
  target.gpsStatus = gps.gpsstatus;
  target.gpsPresent = quint8(gps.gpsparsed);
}

void setAsciiTag(EXIFInfo& record, qint32 key, const QString& text) {
  EXIF_Entry e;
  e.tag = key;
  e.type = 2;
  e.count = text.size() + 1;
  e.text = text;
  record.tags.insert(key, e);
}
