#pragma once
// The display table of an image and the GPS merge that picks the position
// it shows: the file's own EXIF position or the one of its XMP data.
#include <QHash>

#include "exif/exif_display_table.h"
#include "exif/exif_info.h"
#include "exif/exif_value_tables.h"
#include "exif/user_exif_item.h"

struct corvid_gps_info_t;

// GPS source modes: 0 the EXIF position only; 1 the XMP position when the
// record has none; 2 and any other value the XMP position whenever there is
// one. An XMP position counts only with its parsed flag.
enum ExifGpsSource : int { EXIF_GPS_FROM_EXIF = 0, EXIF_GPS_XMP_WHEN_MISSING = 1, EXIF_GPS_PREFER_XMP = 2 };

// A copy of source (its tags shared, its IFD0 count, its GPS block; not its
// byte order) whose GPS block the XMP position may replace.
EXIFInfo mergeGPSToExif(const EXIFInfo& source, const corvid_gps_info_t& xmpGps, int gpsSourceMode);

// Formats every item from record, the GPS position items from gpsRecord
// (only when it holds tags). A null record gives an empty table. Items of
// the same GPS kind all get values; the kind's key field names the first of
// them in sorted order.
ExifDisplayTable formatExifDisplayTable(const EXIFInfo* record, const EXIFInfo* gpsRecord,
                                        const QHash<QString, UserExif_item>& items, ExifLookupTable& lookup,
                                        const ExifAffixTable& prefixes, const ExifAffixTable& suffixes,
                                        bool useGPSStatus);
