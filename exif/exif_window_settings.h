#pragma once
// The EXIF panel settings: the standard groups and items, the formatter's
// value tables and the user's choices, saved in the settings group "Prefs".
// Every member is implicitly shared, so the record is handed on by copy
// (worker threads format with their own copies).
#include <QHash>
#include <QStringList>

#include "exif/exif_value_tables.h"
#include "exif/user_exif_group.h"
#include "exif/user_exif_item.h"

class ExifWindowSettings {
 public:
  QHash<QString, UserExif_group> groups;
  QHash<QString, UserExif_item> items;
  ExifLookupTable lookup;
  ExifAffixTable prefixes;
  ExifAffixTable suffixes;
  QStringList groupOrder;    // group names in the editor's order
  QStringList checkedItems;  // names of the items shown, in display order
  qint32 skipEmpty = 1;      // "Do not show empty values"; saved, read by no row building
  qint32 showNames = 4;      // 4: label and value columns; any other value: values alone
  bool useGPS = true;        // a GPS status 'V' shows as "GPS Status Void"
  qint32 gpsDataSource = 0;  // GPS source mode of mergeGPSToExif

  ExifWindowSettings();

  // Writes the five keys, the version always 4.
  void save();
  // Reads the keys; a first start writes the defaults, an older version
  // gains the groups it lacks and is written again as version 4.
  void load();
};
