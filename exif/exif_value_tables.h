#pragma once
// The tables that steer the generic EXIF value rule: value texts of
// enumerated tags, and texts put before or after the values of a tag.
#include <QHash>
#include <QString>

// Tag number → (integer value → display text).
using ExifLookupTable = QHash<quint32, QHash<int, QString>>;
// Tag key → text put before (prefix table) or after (suffix table) each value.
using ExifAffixTable = QHash<quint32, QString>;

struct exif_tag_value_t {
  qint32 value;
  const char* text;
};

// Kinds of a tag description.
enum ExifTagInfoKind : quint16 {
  EXIF_TAG_INFO_ENUM = 2,          // integer enumeration: the lookup table's entries
  EXIF_TAG_INFO_COMPONENTS = 3,    // per-component letters (not used by the lookup)
};

struct exif_tag_info_t {
  quint16 tag;
  quint16 variant;  // descriptions sharing a tag number differ in it
  quint16 count;    // number of values
  quint16 kind;
  const exif_tag_value_t* values;
  const char* name;  // identifies the tag; never shown
};

extern const exif_tag_info_t exif_tag_info_table[];
extern const int exif_tag_info_table_size;

struct exif_affix_t {
  quint32 key;
  const char* text;  // UTF-8
};

// Six prefix rows followed by one suffix row.
extern const exif_affix_t exif_affix_table[7];

ExifLookupTable makeExifLookupTable();
ExifAffixTable makeExifPrefixTable();
ExifAffixTable makeExifSuffixTable();
