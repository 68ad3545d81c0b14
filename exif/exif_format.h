#pragma once
// Display texts of EXIF values: the generic rule of the display items (the
// values of their tags with value texts, prefixes and suffixes) and the
// fixed rules (exposure time, f-number, exposure compensation, ISO, capture
// date, shooting summary, temperature, pressure, GPS position and
// altitude). Pure functions: they only read the record and the tables, so
// any thread may call them with its own copies.
#include <QPair>
#include <QString>

#include "exif/exif_info.h"
#include "exif/exif_value_tables.h"
#include "exif/user_exif_item.h"

// The formatKind values of the display items.
enum ExifFormatKind : qint32 {
  EXIF_FORMAT_FIRST_TAG = 1,
  EXIF_FORMAT_ALL_TAGS = 2,
  EXIF_FORMAT_SUMMARY = 3,
  EXIF_FORMAT_GPS_DMS = 4,
  EXIF_FORMAT_DATE = 5,
  EXIF_FORMAT_FNUMBER = 6,
  EXIF_FORMAT_EXPOSURE_TIME = 7,
  EXIF_FORMAT_EXPOSURE_BIAS = 8,
  EXIF_FORMAT_ISO = 10,
  EXIF_FORMAT_GPS_ALTITUDE = 11,
  EXIF_FORMAT_TEMPERATURE = 12,
  EXIF_FORMAT_PRESSURE = 13,
  EXIF_FORMAT_GPS_DMS1 = 14,
  EXIF_FORMAT_GPS_DMS2 = 15,
  EXIF_FORMAT_GPS_DM = 16,
  EXIF_FORMAT_GPS_DECIMAL = 17,
};

bool exifFormatIsGpsPosition(qint32 formatKind);

// The label given to the shooting summary, whose value spans the table.
extern const char* const kExifSummaryLabel;  // "__EXIFSUMMARY__"

// (label, value): the value simplified; both empty when the value is empty
// and skipEmpty is set. The label is kExifSummaryLabel for the summary, the
// item's label when showName, else empty.
QPair<QString, QString> formatExifTag(bool skipEmpty, bool showName, const EXIFInfo* record,
                                      const UserExif_item& item, ExifLookupTable& lookup,
                                      const ExifAffixTable& prefixes, const ExifAffixTable& suffixes,
                                      bool useGPSStatus);
QString formatExifTagValue(const EXIFInfo* record, const UserExif_item& item, ExifLookupTable& lookup,
                           const ExifAffixTable& prefixes, const ExifAffixTable& suffixes, bool useGPSStatus);
// The generic rule: the first tag that yields a piece (firstOnly), or all
// pieces joined by one blank.
QString formatExifTagList(bool firstOnly, const EXIFInfo* record, const UserExif_item& item,
                          ExifLookupTable& lookup, const ExifAffixTable& prefixes,
                          const ExifAffixTable& suffixes);

QString formatFNumber(const EXIFInfo* record);
QString formatExposureTime(const EXIFInfo* record);
QString formatExposureBias(const EXIFInfo* record, bool withUnit);
QString formatISO(const EXIFInfo* record);
QString formatTemperature(const EXIFInfo* record);
QString formatPressure(const EXIFInfo* record);
// The position of the GPS block. notation 0: degrees, minutes and seconds
// with secondsDecimals; 1: degrees and decimal minutes; 2: decimal degrees.
// The map link of the position goes through link (when not null) whenever
// a position text is made.
QString formatGPS(const EXIFInfo* record, int secondsDecimals, unsigned notation, QString* link,
                  bool useGPSStatus);
QString formatGPSAlt(const EXIFInfo* record, bool useGPSStatus);
