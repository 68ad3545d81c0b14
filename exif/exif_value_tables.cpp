/*
 * Turns the static rows into hashes keyed by tag: value texts from exif_tag_info_table, prefixes
 * and suffixes from exif_affix_table. The two affix builders split one array by position, so the
 * order of its rows matters.
 */
#include "exif/exif_value_tables.h"

#include <iterator>

const exif_affix_t exif_affix_table[7] = {
    {0xA431, "#"},     // BodySerialNumber
    {0xA435, "#"},     // LensSerialNumber
    {0xC62F, "#"},     // CameraSerialNumber
    {0xFDE9, "#"},     // serial number 65001
    {0x880003, "#"},   // combined camera serial number
    {0x880008, "f/"},  // combined f-number used
    {0x880009, "mm"},  // combined focal length used
};

namespace {
// Rows 0 to 5 are prefixes, row 6 ("mm") is the suffix. A new prefix must go before that row and
// raise this number, or it lands among the suffixes.
constexpr int kPrefixRows = 6;
}

ExifLookupTable makeExifLookupTable() {
  ExifLookupTable table;
  for (int i = 0; i < exif_tag_info_table_size; i++) {
    const exif_tag_info_t& info = exif_tag_info_table[i];
    if (info.kind != EXIF_TAG_INFO_ENUM) continue;
    QHash<int, QString> values;
    for (int k = 0; k < info.count; k++)
      values.insert(info.values[k].value, QString::fromUtf8(info.values[k].text));
    table.insert(info.tag, values);
  }
  return table;
}

ExifAffixTable makeExifPrefixTable() {
  ExifAffixTable table;
  for (int i = 0; i < kPrefixRows; i++) table.insert(exif_affix_table[i].key, QString::fromUtf8(exif_affix_table[i].text));
  return table;
}

ExifAffixTable makeExifSuffixTable() {
  ExifAffixTable table;
  for (int i = kPrefixRows; i < int(std::size(exif_affix_table)); i++)
    table.insert(exif_affix_table[i].key, QString::fromUtf8(exif_affix_table[i].text));
  return table;
}
