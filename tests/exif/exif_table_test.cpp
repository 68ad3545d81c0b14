// Typed access to the EXIF table, the setters and the record copy.
#include <gtest/gtest.h>

#include "exif/exif_info.h"
#include "exif/exif_table.h"
#include "rawlib/corvid.h"

#include <vector>

namespace {

// Builds an entry from its type and values and leaves the count at its default. The accessors
// below therefore have to work from the type and the value lists.
EXIF_Entry entry(int type, QVector<qint32> ints = {}, QVector<double> reals = {}) {
  EXIF_Entry e;
  e.type = type;
  e.ints = ints;
  e.reals = reals;
  return e;
}

TEST(ExifTable, KindsAndAccessorsFollowTheType) {
  EXIF_Table t;
  t.insert(1, entry(3, {7}));
  t.insert(2, entry(10, {}, {0.5}));
  EXIF_Entry text = entry(2);
  text.text = "abc";
  t.insert(3, text);
  t.insert(4, entry(7));
  // Type 13 belongs to no kind, so its 9 must stay out of reach of each accessor.
  t.insert(5, entry(13, {9}));
  t.insert(6, entry(4));
  // An accessor of the wrong kind gives the caller's fallback, here -1, or an empty string. The
  // display text tells two cases apart: "--" for an entry with nothing to show, and an empty text
  // for a key the table doesn't hold.
  struct Case {
    qint32 key;
    int kind;
    qint32 asInt;
    double asReal;
    QString asString, display;
  } cases[] = {
      {1, EXIF_KIND_INT, 7, -1, "", "7"},
      {2, EXIF_KIND_REAL, -1, 0.5, "", "0.5"},
      {3, EXIF_KIND_TEXT, -1, -1, "abc", "abc"},
      {4, EXIF_KIND_BYTES, -1, -1, "", "--"},
      {5, EXIF_KIND_NONE, -1, -1, "", "--"},
      {6, EXIF_KIND_INT, -1, -1, "", "--"},  // an integer entry without values
      {99, EXIF_KIND_NONE, -1, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(exif_item_kind(t, c.key), c.kind);
    EXPECT_EQ(exif_item_int(t, c.key, -1), c.asInt);
    EXPECT_EQ(exif_item_real(t, c.key, -1), c.asReal);
    EXPECT_EQ(exif_item_string(t, c.key), c.asString);
    EXPECT_EQ(exif_item_text(t, c.key), c.display);
  }
  // The types missing from these three lists, 2 and 7, are covered by the cases above as text and
  // bytes.
  for (int type : {1, 3, 4, 6, 8, 9, 14}) EXPECT_EQ(exif_type_kind(type), EXIF_KIND_INT) << type;
  for (int type : {5, 10, 11, 12}) EXPECT_EQ(exif_type_kind(type), EXIF_KIND_REAL) << type;
  for (int type : {0, 13, 15}) EXPECT_EQ(exif_type_kind(type), EXIF_KIND_NONE) << type;
}

TEST(ExifTable, SettersReplaceTheEntry) {
  EXIFInfo r;
  setAsciiTag(r, 0x970002, "x");
  exif_item_set_int(r.tags, 0x970002, 5);
  EXPECT_EQ(r.tags.value(0x970002).type, 9);
  // The count set for a single integer is 4, not 1.
  EXPECT_EQ(r.tags.value(0x970002).count, 4);
  EXPECT_EQ(exif_item_int(r.tags, 0x970002, 0), 5);
  exif_item_set_double(r.tags, 0x970002, 0.1f);
  EXPECT_EQ(r.tags.value(0x970002).type, 12);
  // Widening 0.1f to double doesn't give the double 0.1, so the exact comparison needs the same
  // widened value.
  EXPECT_EQ(exif_item_real(r.tags, 0x970002, 0), double(0.1f));
  setAsciiTag(r, 0x970002, "name.cr3");
  // The count of a text includes its closing zero: "name.cr3" has 8 characters and counts 9.
  EXPECT_EQ(r.tags.value(0x970002).count, 9);
  // Four writes under one key leave one entry, whatever type it had before.
  EXPECT_EQ(r.tags.size(), 1);
}

TEST(ExifRecord, CopySharesTheTableAndTheGpsBlockOnly) {
  EXIFInfo source, target;
  setAsciiTag(source, 271, "Canon");
  source.gpsLatitude[1] = 30;
  source.gpsStatus = 'A';
  source.gpsPresent = 1;
  source.byteOrder = 0x4D4D;
  // The byte order and the entry count differ between the two records, so a copy that carried them
  // over would show below.
  source.ifd0EntryCount = 12;
  target.byteOrder = 0x4949;
  target.ifd0EntryCount = 3;
  // The target comes first. Its table and GPS block are replaced, while its byte order and IFD0
  // count stay its own.
  exif_copy_tags(target, source);
  EXPECT_EQ(exif_item_string(target.tags, 271), "Canon");
  EXPECT_EQ(target.gpsLatitude[1], 30);
  EXPECT_EQ(target.gpsStatus, 'A');
  EXPECT_EQ(target.gpsPresent, 1);
  EXPECT_EQ(target.byteOrder, 0x4949);
  EXPECT_EQ(target.ifd0EntryCount, 3);
  // Writing to the copy must detach it from the shared table, or the source would change its maker
  // as well.
  setAsciiTag(target, 271, "Nikon");
  EXPECT_EQ(exif_item_string(source.tags, 271), "Canon");
}

// Every value of the GPS block, in its order.
std::vector<float> gpsBlock(const EXIFInfo& r) {
  // Flattens the block into 15 floats, 3 + 3 + 3 from the arrays and 6 single values, so whole
  // blocks compare at once. The reference letters become their character codes, which a float
  // holds exactly.
  std::vector<float> v(r.gpsLatitude, r.gpsLatitude + 3);
  v.insert(v.end(), r.gpsLongitude, r.gpsLongitude + 3);
  v.insert(v.end(), r.gpsTime, r.gpsTime + 3);
  v.insert(v.end(), {r.gpsAltitude, float(r.gpsAltitudeRef), float(r.gpsLatitudeRef), float(r.gpsLongitudeRef),
                     float(r.gpsStatus), float(r.gpsPresent)});
  return v;
}

// The raw library's GPS record reaches every field of the block, the block
// travels whole with a copy, and a clear empties it with the table and the
// IFD0 count but keeps the byte order. A new record holds none of it.
TEST(ExifRecord, TheGpsBlockIsSetCopiedAndClearedWhole) {
  const EXIFInfo fresh;
  EXPECT_EQ(gpsBlock(fresh), std::vector<float>(15, 0.0f));
  EXPECT_EQ(fresh.byteOrder, 0);
  EXPECT_EQ(fresh.ifd0EntryCount, 0);
  EXPECT_TRUE(fresh.tags.isEmpty());

  corvid_gps_info_t gps{};
  // The nine array values run from 1 to 9 without repeating, so a swapped index or array changes
  // the result.
  for (int i = 0; i < 3; ++i) {
    gps.latitude[i] = 1.0f + float(i);
    gps.longitude[i] = 4.0f + float(i);
    gps.gps_timestamp[i] = 7.0f + float(i);
  }
  gps.altitude = 10;
  gps.altref = 1;
  gps.latref = 'N';
  gps.longref = 'W';
  gps.gpsstatus = 'A';
  gps.gpsparsed = 1;
  // This order must follow gpsBlock(), not the order of the assignments above.
  const std::vector<float> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 'N', 'W', 'A', 1};
  EXIFInfo set;
  exif_set_gps(set, gps);
  EXPECT_EQ(gpsBlock(set), expected);

  EXIFInfo copy;
  exif_copy_tags(copy, set);
  EXPECT_EQ(gpsBlock(copy), expected);

  setAsciiTag(copy, 271, "Canon");
  // Both fields get values other than 0 first. Otherwise the checks after clear() couldn't tell a
  // reset field from one left alone.
  copy.byteOrder = 0x4D4D;
  copy.ifd0EntryCount = 9;
  copy.clear();
  EXPECT_EQ(gpsBlock(copy), std::vector<float>(15, 0.0f));
  EXPECT_TRUE(copy.tags.isEmpty());
  EXPECT_EQ(copy.ifd0EntryCount, 0);
  EXPECT_EQ(copy.byteOrder, 0x4D4D);
}

// The parser's result codes as callers and logs see them.
TEST(ExifRecord, ParseResultCodesKeepTheirNumbers) {
  // Fixed numbers are compared here, so inserting or reordering an enumerator fails the test even
  // where callers use the names.
  EXPECT_EQ(int(EXIF_PARSE_OK), 0);
  EXPECT_EQ(int(EXIF_NOT_JPEG), 1982);
  EXPECT_EQ(int(EXIF_NO_DATA), 1983);
  EXPECT_EQ(int(EXIF_BAD_BYTE_ORDER), 1984);
  EXPECT_EQ(int(EXIF_CORRUPT), 1985);
}

}  // namespace
