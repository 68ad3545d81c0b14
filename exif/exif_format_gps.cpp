// The GPS position in three notations with its map link, and the altitude.
#include <cmath>

#include "exif/exif_format.h"
#include "exif/exif_format_numbers.h"

using namespace exif_format_detail;

namespace {

const QChar kDegree(0x00B0), kPrime(0x2032), kDoublePrime(0x2033);

bool statusVoid(const EXIFInfo& r, bool useGPSStatus) { return useGPSStatus && r.gpsStatus == 'V'; }

// Degrees, minutes and seconds to decimal degrees: 48, 30 and 36 give 48 + 0.5 + 0.01 = 48.51.
float magnitude(const float (&dms)[3]) { return dms[0] + dms[1] / 60.f + dms[2] / 3600.f; }

// The map service the link tooltip names, centred on the place searched
// for, at zoom 14 and in English.
QString mapLink(float lat, float lon) {
  const QString la = QString::number(double(lat), 'g', 6), lo = QString::number(double(lon), 'g', 6);
  return QStringLiteral("https://maps.google.com/maps?q=%1,%2&ll=%1,%2&z=14&hl=en").arg(la, lo);
}

// A zero byte means no letter and must not enter the text as a character.
QString reference(char ref) { return ref ? QString(QChar::fromLatin1(ref)) : QString(); }

QString coordinateText(const float (&dms)[3], float decimalDegrees, char ref, int secondsDecimals,
                       unsigned notation) {
  // The notation is tested bit by bit, 2 before 1. The number carries no sign, as the letter names
  // the hemisphere: 48.510000°N.
  if (notation & 2) return QStringLiteral("%1%2%3").arg(fixed(decimalDegrees, 6), kDegree, reference(ref));
  const QString degrees = fixed(dms[0], 0);
  // Seconds become a fraction of the minutes: 48, 30, 36 gives 48°30.6000′N.
  if (notation & 1)
    return QStringLiteral("%1%2%3%4%5")
        .arg(degrees, kDegree, fixed(dms[1] + dms[2] / 60.f, 4), kPrime, reference(ref));
  // With seconds near 0 the minutes may hold the fraction themselves, so the last form prints them
  // with two decimals: 48, 30.6, 0 gives 48°30.60′N.
  if (dms[2] > 0.01f)
    return QStringLiteral("%1%2%3%4%5%6%7")
        .arg(degrees, kDegree, fixed(dms[1], 0), kPrime, fixed(dms[2], secondsDecimals), kDoublePrime,
             reference(ref));
  return QStringLiteral("%1%2%3%4%5").arg(degrees, kDegree, fixed(dms[1], 2), kPrime, reference(ref));
}

}  // namespace

QString formatGPS(const EXIFInfo* record, int secondsDecimals, unsigned notation, QString* link,
                  bool useGPSStatus) {
  if (!record) return {};
  const EXIFInfo& r = *record;
  if (statusVoid(r, useGPSStatus)) return QStringLiteral("GPS Status Void");
  const float lat = magnitude(r.gpsLatitude), lon = magnitude(r.gpsLongitude);
  // The position 0, 0 counts as missing only without a status byte; with one it is printed as a
  // real place.
  if (lat == 0 && lon == 0 && r.gpsStatus == 0) return {};
  if (lon > 180 || lat < 0 || lat > 90 || lon < 0) return QStringLiteral("Invalid Coordinates");
  // A missing reference counts as south or west.
  const float signedLat = r.gpsLatitudeRef == 'N' ? lat : -lat;
  const float signedLon = r.gpsLongitudeRef == 'E' ? lon : -lon;
  // Reached only after the checks above, so an empty, void or invalid result leaves the caller's
  // link as it was.
  if (link) *link = mapLink(signedLat, signedLon);
  return QStringLiteral("%1 %2").arg(
      coordinateText(r.gpsLatitude, lat, r.gpsLatitudeRef, secondsDecimals, notation),
      coordinateText(r.gpsLongitude, lon, r.gpsLongitudeRef, secondsDecimals, notation));
}

QString formatGPSAlt(const EXIFInfo* record, bool useGPSStatus) {
  if (!record) return {};
  if (statusVoid(*record, useGPSStatus)) return QStringLiteral("GPS Status Void");
  // Altitudes less than 1 m from zero give no text.
  if (std::fabs(record->gpsAltitude) < 1) return {};
  // Reference 1 means below sea level: 12 then prints as -12m.
  const float altitude = record->gpsAltitudeRef == 1 ? -record->gpsAltitude : record->gpsAltitude;
  return QStringLiteral("%1m").arg(fixed(altitude, 0));
}
