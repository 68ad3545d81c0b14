#include "exif/exif_gps_table.h"

#include <algorithm>

#include "exif/exif_format.h"
#include "exif/exif_pseudo_keys.h"
#include "rawlib/corvid.h"

namespace {

bool takesXmpPosition(const EXIFInfo& source, const corvid_gps_info_t& xmpGps, int mode) {
  if (!xmpGps.gpsparsed) return false;
  if (mode == EXIF_GPS_FROM_EXIF) return false;
  if (mode == EXIF_GPS_XMP_WHEN_MISSING) return source.gpsPresent == 0;
  return true;
}

}  // namespace

EXIFInfo mergeGPSToExif(const EXIFInfo& source, const corvid_gps_info_t& xmpGps, int gpsSourceMode) {
  EXIFInfo result;
  exif_copy_tags(result, source);
  result.ifd0EntryCount = source.ifd0EntryCount;
  if (takesXmpPosition(source, xmpGps, gpsSourceMode)) exif_set_gps(result, xmpGps);
  return result;
}

ExifDisplayTable formatExifDisplayTable(const EXIFInfo* record, const EXIFInfo* gpsRecord,
                                        const QHash<QString, UserExif_item>& items, ExifLookupTable& lookup,
                                        const ExifAffixTable& prefixes, const ExifAffixTable& suffixes,
                                        bool useGPSStatus) {
  ExifDisplayTable table;
  if (!record) return table;

  const QString exposure = formatExposureTime(record), fNumber = formatFNumber(record);
  if (exposure.size() + fNumber.size() > 0) table.exposurePair = QStringLiteral("%1 %2").arg(exposure, fNumber);
  const QString bias = formatExposureBias(record, false), iso = formatISO(record);
  if (exposure.size() + fNumber.size() + bias.size() + iso.size() > 0)
    table.shortSummary = QStringLiteral("%1 %2 %3 @ISO%4").arg(exposure, fNumber, bias, iso);

  const QString cameraText = exif_item_string(record->tags, exif_key::CameraFromCorvid);
  QString cameraFallback;
  const bool gpsUsable = gpsRecord && !gpsRecord->tags.isEmpty();
  // Sorted names: which of two items of one kind names the kind does not
  // change from run to run.
  QStringList names = items.keys();
  std::sort(names.begin(), names.end());
  for (const QString& name : names) {
    const UserExif_item& item = items.constFind(name).value();
    QString value;
    if (exifFormatIsGpsPosition(item.formatKind)) {
      if (gpsUsable) {
        value = formatExifTag(false, false, gpsRecord, item, lookup, prefixes, suffixes, useGPSStatus).second;
        if (!value.isEmpty()) formatGPS(gpsRecord, 0, 0, &table.mapLink, useGPSStatus);
      }
    } else {
      value = formatExifTag(false, false, record, item, lookup, prefixes, suffixes, useGPSStatus).second;
    }
    if (name.toLower() == QLatin1String("camera")) cameraFallback = value;
    if (value.isEmpty()) continue;
    table.values.insert(name, value);
    QString* key = table.keyField(item.formatKind);
    if (key && key->isEmpty()) *key = name;
  }
  table.camera = cameraText.isEmpty() ? cameraFallback : cameraText;
  return table;
}
