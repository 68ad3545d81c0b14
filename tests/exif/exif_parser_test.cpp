// The EXIF parser on synthetic segments: result codes, directory limits,
// value types in both byte orders, maker notes, user comments, GPS fields
// and hostile offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "exif/exif_info.h"
#include "tests/support/exif/exif_fixture.h"

namespace {

using kmo::test::TiffBuilder;
using namespace kmo::test::exif;

// The result code alone does not tell the whole story, because a failing parse can leave tags it
// read earlier in the record. Tests therefore check the code and the table together. The segment
// passed in starts at its "Exif" header, with no JPEG marker or length in front.
int parseSegment(EXIFInfo& r, const Bytes& s) { return r.parseFromEXIFSegment(s.data(), unsigned(s.size())); }

// One IFD0 with three entries and no pointer to another directory. Tests of result codes look for
// tag 271 afterwards: it is in the table when IFD0 was walked and missing when the parse stopped
// before it.
TiffBuilder cameraTiff(bool little = true) {
  TiffBuilder t(little);
  t.addIfd().addText(271, "Canon").addText(272, "Canon EOS R5").add(274, TiffBuilder::SHORT, {1});
  return t;
}

// A file whose IFD0 points at the given Exif directory.
TiffBuilder withExif(TiffBuilder::Ifd exif, bool little = true) {
  // The Exif directory holds a byte order of its own, so a caller that passes the flag here builds
  // its Ifd with the same one. Otherwise two directories of one file would disagree.
  TiffBuilder t(little);
  t.addIfd().addText(271, "Maker").addChildren(34665, {std::move(exif)});
  return t;
}

// Segment position of the directory a pointer entry names.
size_t directoryPosition(const Bytes& segment, qint32 pointerTag) {
  // Parses the segment to learn the offset instead of assuming the builder's layout, so it has to
  // run before a test damages the bytes. Offsets count from the TIFF header, which follows the six
  // bytes of "Exif" and two zeros, hence the 6. The detour through uint32_t keeps an offset with
  // its top bit set from being sign-extended. A pointer that is absent gives 0 and so position 6.
  EXIFInfo r;
  parseSegment(r, segment);
  return size_t(uint32_t(r.tags.value(pointerTag).ints.value(0))) + 6;
}

TEST(ExifSegmentSearch, ResultCodesOfJpegBuffers) {
  const Bytes exif = segment(cameraTiff());
  // The flag says whether tag 271 is expected afterwards. The second argument of app1 is the
  // length written into the segment header in place of the real one. The three-byte buffer starts
  // like a JPEG, so its result is "no data" and not "not a JPEG". An XMP segment shares the APP1
  // marker with EXIF and has to be stepped over, not taken as the end of the search.
  struct Case {
    const char* name;
    Bytes file;
    int result;
    bool tags;
  } cases[] = {
      {"not a JPEG", {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0}, EXIF_NOT_JPEG, false},
      {"shorter than 4 bytes", {0xFF, 0xD8, 0xFF}, EXIF_NO_DATA, false},
      {"no APP1 segment", jpeg({}), EXIF_NO_DATA, false},
      {"XMP segment before the EXIF one", jpeg({app1(xmpPayload()), app1(exif)}), EXIF_PARSE_OK, true},
      {"only an XMP segment", jpeg({app1(xmpPayload())}), EXIF_NO_DATA, false},
      {"stored length under 16", jpeg({app1(exif, 15)}), EXIF_CORRUPT, false},
      {"stored length past the end", jpeg({app1(exif, 0xFFFF)}), EXIF_CORRUPT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new record for each case, as tags left over from an earlier file would satisfy the check
    // below.
    EXIFInfo r;
    EXPECT_EQ(r.parseFrom(c.file.data(), unsigned(c.file.size())), c.result);
    EXPECT_EQ(r.tags.contains(271), c.tags);
  }
  EXIFInfo r;
  // A null buffer is refused whatever length comes with it: the 100 must not lead to a read.
  EXPECT_EQ(r.parseFrom(nullptr, 100), EXIF_NO_DATA);
  const Bytes file = jpeg({app1(exif)});
  // The string is built from iterators, which keeps the zero bytes in the file. Building it from a
  // plain character pointer would cut it at the first of them.
  EXPECT_EQ(r.parseFrom(std::string(file.begin(), file.end())), EXIF_PARSE_OK);
  EXPECT_EQ(r.tags.value(272).text, "Canon EOS R5");
}

TEST(ExifSegment, ResultCodesOfSegments) {
  const Bytes good = segment(cameraTiff());
  // Returns a changed copy, so the cases do not affect one another. It overwrites in place and
  // does not grow the segment, so position plus byte count has to stay within it. Position 0 is
  // the "Exif" header, 6 the byte order mark, 8 the TIFF magic and 10 the offset of IFD0.
  auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes s = good;
    std::copy(bytes.begin(), bytes.end(), s.begin() + at);
    return s;
  };
  // The bytes are little-endian like the segment: {43, 0} is 43, and {0, 0x10, 0, 0} is offset
  // 4096, far past this small file. Twelve bytes are the six of the header and six of the eight a
  // TIFF header needs. "ExiF" differs in case alone, so the header is compared exactly.
  struct Case {
    const char* name;
    Bytes segment;
    int result;
    bool tags;
  } cases[] = {
      {"parsed", good, EXIF_PARSE_OK, true},
      {"header other than Exif", patched(0, {'E', 'x', 'i', 'F'}), EXIF_NO_DATA, false},
      {"shorter than a TIFF header", Bytes(good.begin(), good.begin() + 12), EXIF_CORRUPT, false},
      {"unknown byte order", patched(6, {'I', 'M'}), EXIF_BAD_BYTE_ORDER, false},
      {"TIFF magic other than 42", patched(8, {43, 0}), EXIF_CORRUPT, false},
      {"IFD0 past the end", patched(10, {0, 0x10, 0, 0}), EXIF_CORRUPT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXIFInfo r;
    EXPECT_EQ(parseSegment(r, c.segment), c.result);
    EXPECT_EQ(r.tags.contains(271), c.tags);
  }
}

// Unlike a pointer that leads outside the segment, which is passed over with an OK result, a
// directory that starts inside and runs out of it makes the parse fail. What IFD0 gave before that
// stays in the table.
TEST(ExifSegment, ExifDirectoryOverrunningTheSegmentKeepsIfd0) {
  TiffBuilder::Ifd exif;
  exif.add(33434, TiffBuilder::SHORT, {1});
  Bytes s = segment(withExif(exif));
  const size_t at = directoryPosition(s, 34665);
  // A directory starts with its entry count in two bytes. FF 7F reads as 32767 entries, and at 12
  // bytes an entry that is 393204 bytes, far more than the segment has.
  s[at] = 0xFF;
  s[at + 1] = 0x7F;
  EXIFInfo r;
  EXPECT_EQ(parseSegment(r, s), EXIF_CORRUPT);
  EXPECT_EQ(r.tags.value(271).text, "Maker");
  EXPECT_FALSE(r.tags.contains(33434));
}

TEST(ExifSegment, EntryOverFiftyThousandValuesIsSkipped) {
  TiffBuilder t;
  // The raw entry states tag, type, count and offset with no data behind it. It stands between two
  // good entries, so finding 306 shows that the walk goes on after a skipped one.
  t.addIfd().addText(271, "Canon").addRawEntry(305, 7, 50001, 8).addText(306, "2024:01:01 00:00:00");
  EXIFInfo r;
  ASSERT_EQ(parseSegment(r, segment(t)), EXIF_PARSE_OK);
  EXPECT_FALSE(r.tags.contains(305));
  EXPECT_TRUE(r.tags.contains(271));
  EXPECT_TRUE(r.tags.contains(306));
}

TEST(ExifSegment, DirectoriesOfUpTo1024EntriesAreWalked) {
  for (int n : {1024, 1025}) {
    SCOPED_TRACE(n);
    TiffBuilder t;
    // The tags are distinct, so the table size equals the number of entries read. They end at
    // 1025, well below 34665, so none is taken for a pointer to another directory.
    TiffBuilder::Ifd& ifd = t.addIfd();
    for (int tag = 1; tag <= n; tag++) ifd.add(uint16_t(tag), TiffBuilder::SHORT, {tag});
    EXIFInfo r;
    EXPECT_EQ(parseSegment(r, segment(t)), EXIF_PARSE_OK);
    // One entry too many drops the whole directory, not just the last entry. The result is still
    // OK, and the entry count reports what the file states, not what was read.
    EXPECT_EQ(r.tags.size(), n == 1024 ? 1024 : 0);
    EXPECT_EQ(r.ifd0EntryCount, n);
  }
}

// Offsets from the file plus sizes are summed in 64 bits: sums that would
// wrap around 32 bits to a small number stay outside the segment.
TEST(ExifSegment, OffsetsThatWrapAroundAreOutsideTheSegment) {
  // Three rationals take 24 bytes, and 0xFFFFFFFC + 24 is 20 in 32 bits; the text gives 0xFFFFFFFA
  // + 8 = 2. Both would look like ends well inside the segment, while in 64 bits they are over
  // four billion.
  TiffBuilder t;
  t.addIfd()
      .addText(271, "Canon")
      .addRawEntry(282, TiffBuilder::RATIONAL, 3, 0xFFFFFFFC)
      .addRawEntry(305, TiffBuilder::ASCII, 8, 0xFFFFFFFA)
      .addRawEntry(34665, TiffBuilder::LONG, 1, 0xFFFFFFF0)
      .addRawEntry(34853, TiffBuilder::LONG, 1, 0xFFFFFFF8);
  EXIFInfo r;
  ASSERT_EQ(parseSegment(r, segment(t)), EXIF_PARSE_OK);
  EXPECT_FALSE(r.tags.contains(282));
  EXPECT_FALSE(r.tags.contains(305));
  EXPECT_EQ(r.gpsPresent, 0);
  EXPECT_EQ(r.tags.size(), 3);  // Make and the two pointers
}

TEST(ExifSegment, ExifPointerPastTheEndLeavesTheDirectoryUnread) {
  TiffBuilder t;
  t.addIfd().addText(271, "Canon").addRawEntry(34665, TiffBuilder::LONG, 1, 4000);
  EXIFInfo r;
  EXPECT_EQ(parseSegment(r, segment(t)), EXIF_PARSE_OK);
  // The pointer's own entry is an ordinary LONG value and stays in the table although nothing is
  // read through it.
  EXPECT_EQ(r.tags.size(), 2);
}

TEST(ExifValues, TypesAreReadInTheSegmentByteOrder) {
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "II" : "MM");
    // Tags 1 to 13 are plain numbers in the Exif directory, one for each type and edge case. Their
    // keys in the table are the same numbers, as this directory adds no offset.
    TiffBuilder::Ifd exif(little);
    exif.add(1, TiffBuilder::BYTE, {200, 7})
        .add(2, TiffBuilder::SHORT, {65535})
        .add(3, TiffBuilder::LONG, {0xFFFFFFFF, 5})
        .add(4, TiffBuilder::SBYTE, {-1})
        .add(5, TiffBuilder::SSHORT, {-2})
        .add(6, TiffBuilder::SLONG, {-3})
        .add(7, TiffBuilder::RATIONAL, {1, 0, 3, 2})
        .add(8, TiffBuilder::SRATIONAL, {1, 0, -1, 3})
        .addReal(9, TiffBuilder::FLOAT, {1.5})
        .addReal(10, TiffBuilder::DOUBLE, {2.25})
        .addBytes(11, TiffBuilder::ASCII, {'a', 'b', 'c'})
        .addBytes(12, TiffBuilder::ASCII, {'a', 0, 'b', 'c', 'd'})
        .addBytes(13, TiffBuilder::UNDEFINED, {1, 2, 3, 4, 5});
    EXIFInfo r;
    ASSERT_EQ(parseSegment(r, segment(withExif(exif, little))), EXIF_PARSE_OK);
    EXPECT_EQ(r.byteOrder, little ? 0x4949 : 0x4D4D);
    const EXIF_Table& t = r.tags;
    EXPECT_EQ(t.value(1).ints, QVector<qint32>({200, 7}));
    EXPECT_EQ(t.value(2).ints, QVector<qint32>({65535}));
    // Integers are kept as signed 32-bit values, so an unsigned LONG of 0xFFFFFFFF comes back as
    // -1. A reader that needs the unsigned value has to cast it, as directoryPosition does. A
    // SHORT of 65535 fits and stays positive.
    EXPECT_EQ(t.value(3).ints, QVector<qint32>({-1, 5}));
    EXPECT_EQ(t.value(4).ints, QVector<qint32>({-1}));
    EXPECT_EQ(t.value(5).ints, QVector<qint32>({-2}));
    EXPECT_EQ(t.value(6).ints, QVector<qint32>({-3}));
    // A zero denominator depends on the type: 1/0 becomes 0.0 as an unsigned rational and infinity
    // as a signed one. Code that uses signed values has to expect the infinity.
    EXPECT_EQ(t.value(7).reals, QVector<double>({0.0, 1.5}));
    EXPECT_TRUE(std::isinf(t.value(8).reals.value(0)));
    EXPECT_DOUBLE_EQ(t.value(8).reals.value(1), -1.0 / 3);
    EXPECT_EQ(t.value(9).reals, QVector<double>({1.5}));
    EXPECT_EQ(t.value(10).reals, QVector<double>({2.25}));
    // Text ends at its first zero byte, or at the entry's count when there is none: "abc" fills
    // its three bytes with no terminator, and "bcd" after the zero is dropped.
    EXPECT_EQ(t.value(11).text, "abc");
    EXPECT_EQ(t.value(12).text, "a");
    // Undefined values get a zero byte after their data. It is not part of the count, so count is
    // the length to rely on and not the size of the array.
    EXPECT_EQ(t.value(13).bytes, QByteArray("\1\2\3\4\5\0", 6));
    EXPECT_EQ(t.value(13).count, 5);
  }
}

TEST(ExifValues, InteroperabilityTagsTakeTheirKeyOffset) {
  TiffBuilder::Ifd interop;
  interop.addText(1, "R98");
  TiffBuilder::Ifd exif;
  exif.add(40961, TiffBuilder::SHORT, {1}).addChildren(40965, {interop});
  EXIFInfo r;
  ASSERT_EQ(parseSegment(r, segment(withExif(exif))), EXIF_PARSE_OK);
  // Tag 1 of this directory is stored at 0x10000 + 1. Without the offset it would share key 1 with
  // a tag 1 of the Exif directory.
  EXPECT_EQ(exif_item_string(r.tags, 0x10001), "R98");
  EXPECT_FALSE(r.tags.contains(1));
}

TEST(ExifMakerNote, PanasonicLeicaAndYuneecDirectoriesAreRead) {
  // The byte orders of file and note are set apart because a note may differ from the file around
  // it. The explicit length of 12 keeps the zeros after "Panasonic", which a plain literal would
  // lose.
  struct Case {
    const char* name;
    bool fileLittle;
    std::string header;
    bool noteLittle;
    bool read;
  } cases[] = {
      {"big-endian file, little-endian Panasonic note", false, std::string("Panasonic\0\0\0", 12), true, true},
      {"little-endian file and note", true, "Panasonic", true, true},
      {"upper-case LEICA", false, "LEICA", false, true},
      {"Yuneec", true, "YUNEEC", false, true},
      {"another maker", true, "Nikon", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each entry is tag, type and value, with type 3 a SHORT and 4 a LONG. The values read
    // differently backwards, 0x0102 as 0x0201, so a note read in the wrong byte order fails the
    // checks.
    const Bytes note = makerNote(c.header, c.noteLittle, {{0x0001, 3, 0x0102}, {0x0051, 4, 0x01020304}});
    TiffBuilder::Ifd exif(c.fileLittle);
    exif.add(33434, TiffBuilder::SHORT, {9}).addBytes(37500, TiffBuilder::UNDEFINED, note);
    EXIFInfo r;
    ASSERT_EQ(parseSegment(r, segment(withExif(exif, c.fileLittle))), EXIF_PARSE_OK);
    EXPECT_EQ(exif_item_int(r.tags, 33434, 0), 9);
    // Note tags are stored at 0x980000 plus their number. The fallback of -1 is none of the values
    // written, so it shows that the note was left unread.
    EXPECT_EQ(exif_item_int(r.tags, 0x980001, -1), c.read ? 0x0102 : -1);
    EXPECT_EQ(exif_item_int(r.tags, 0x980051, -1), c.read ? 0x01020304 : -1);
  }
}

TEST(ExifUserComment, AsciiAndUnicodeCodesBecomeText) {
  // The first eight bytes name the character code. A code that is read turns the entry from type 7
  // (undefined) into type 2 (text); JIS stays type 7. In the marked case FE FF switches to
  // big-endian, so 0 'H' 0 'i' gives "Hi" although the file is little-endian.
  struct Case {
    const char* name;
    Bytes value;
    int type;
    QString text;
  } cases[] = {
      {"ASCII", {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'e', 'l', 'l', 'o'}, 2, "Hello"},
      {"UNICODE little-endian", {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 'H', 0, 'i', 0}, 2, "Hi"},
      {"UNICODE with a big-endian mark, up to a zero unit",
       {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 0xFE, 0xFF, 0, 'H', 0, 'i', 0, 0, 0, 'x'}, 2, "Hi"},
      {"another code", {'J', 'I', 'S', 0, 0, 0, 0, 0, 'a', 'b'}, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBuilder::Ifd exif;
    exif.addBytes(37510, TiffBuilder::UNDEFINED, c.value);
    EXIFInfo r;
    ASSERT_EQ(parseSegment(r, segment(withExif(exif))), EXIF_PARSE_OK);
    const EXIF_Entry e = r.tags.value(37510);
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.text.left(c.text.size()), c.text);
    // The raw bytes stay complete, with the eight bytes of the code, even when text was made from
    // them. The comparison is cut to the written length because a zero byte follows the data.
    EXPECT_EQ(e.bytes.left(int(c.value.size())), QByteArray((const char*)c.value.data(), int(c.value.size())));
  }
}

// Only the user comment's own tag, undefined-typed, has its character code
// read: another undefined tag holding the same bytes stays bytes, and so
// does a user comment written as text or in an interoperability directory.
TEST(ExifUserComment, OnlyTheUserCommentTagHasItsCodeRead) {
  const Bytes ascii = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'e', 'l', 'l', 'o'};
  TiffBuilder::Ifd exif;
  exif.addBytes(37510, TiffBuilder::UNDEFINED, ascii).addBytes(41730, TiffBuilder::UNDEFINED, ascii);
  TiffBuilder::Ifd interop;
  interop.addBytes(37510, TiffBuilder::UNDEFINED, ascii);
  exif.addChildren(40965, {interop});
  EXIFInfo r;
  ASSERT_EQ(parseSegment(r, segment(withExif(exif))), EXIF_PARSE_OK);
  EXPECT_EQ(r.tags.value(37510).type, 2);
  EXPECT_EQ(r.tags.value(37510).text, "Hello");
  for (const qint32 key : {41730, 37510 + EXIF_INTEROP_KEY_OFFSET}) {
    SCOPED_TRACE(key);
    // Checked first, since looking up a missing key gives an empty entry whose text would pass the
    // last check.
    ASSERT_TRUE(r.tags.contains(key));
    EXPECT_EQ(r.tags.value(key).type, 7);
    EXPECT_TRUE(r.tags.value(key).text.isEmpty());
  }
}

// The rationals are numerator and denominator in turn: 1234/100 gives 12.34 seconds of latitude,
// 5/2 gives 2.5 of longitude, and 123/2 an altitude of 61.5. Tag 18 is there to show that a tag
// outside the checked fields stays out of the table as well.
TiffBuilder gpsTiff(bool little, uint16_t rationalType) {
  TiffBuilder::Ifd gps(little);
  gps.addBytes(1, TiffBuilder::ASCII, {'S', 0})
      .add(2, TiffBuilder::Type(rationalType), {40, 1, 30, 1, 1234, 100})
      .addBytes(3, TiffBuilder::ASCII, {'W', 0})
      .add(4, TiffBuilder::Type(rationalType), {73, 1, 59, 1, 5, 2})
      .add(5, TiffBuilder::BYTE, {1})
      .add(6, TiffBuilder::Type(rationalType), {123, 2})
      .add(7, TiffBuilder::Type(rationalType), {12, 1, 34, 1, 56, 1})
      .addBytes(9, TiffBuilder::ASCII, {'A', 0})
      .addBytes(18, TiffBuilder::ASCII, {'W', 'G', 'S', '-', '8', '4', 0});
  TiffBuilder t(little);
  t.addIfd().addText(271, "Phone").addChildren(34853, {gps});
  return t;
}

// Signed rationals, which some phones write, are read like unsigned ones.
TEST(ExifGps, NamedFieldsAreFilledAndNoGpsTagEntersTheTable) {
  for (bool little : {true, false})
    for (uint16_t type : {TiffBuilder::RATIONAL, TiffBuilder::SRATIONAL}) {
      SCOPED_TRACE(std::string(little ? "II" : "MM") + " type " + std::to_string(type));
      EXIFInfo r;
      ASSERT_EQ(parseSegment(r, segment(gpsTiff(little, type))), EXIF_PARSE_OK);
      EXPECT_EQ(r.gpsPresent, 1);
      EXPECT_EQ(r.gpsLatitudeRef, 'S');
      EXPECT_EQ(r.gpsLongitudeRef, 'W');
      EXPECT_EQ(r.gpsStatus, 'A');
      EXPECT_EQ(r.gpsAltitudeRef, 1);
      EXPECT_FLOAT_EQ(r.gpsLatitude[2], 12.34f);
      EXPECT_FLOAT_EQ(r.gpsLongitude[0], 73.f);
      EXPECT_FLOAT_EQ(r.gpsLongitude[2], 2.5f);
      EXPECT_FLOAT_EQ(r.gpsAltitude, 61.5f);
      EXPECT_FLOAT_EQ(r.gpsTime[1], 34.f);
      EXPECT_EQ(r.tags.size(), 2);  // Make and the GPS pointer
    }
}

TEST(ExifGps, RationalsOutsideTheSegmentLeaveTheirFieldUnchanged) {
  TiffBuilder::Ifd gps;
  // The latitude's 24 bytes from 0xFFFFFFF0 would wrap to 8 in 32 bits, while the altitude's
  // offset of 5000 is simply too large.
  gps.addBytes(1, TiffBuilder::ASCII, {'N', 0})
      .addRawEntry(2, TiffBuilder::RATIONAL, 3, 0xFFFFFFF0)
      .addRawEntry(6, TiffBuilder::RATIONAL, 1, 5000);
  TiffBuilder t;
  t.addIfd().addChildren(34853, {gps});
  EXIFInfo r;
  // Set before parsing, these values survive because the parser neither resets the record first
  // nor writes a field it cannot read. A record used again therefore keeps old GPS values unless
  // it is cleared.
  r.gpsLatitude[0] = 7;
  r.gpsAltitude = 8;
  ASSERT_EQ(parseSegment(r, segment(t)), EXIF_PARSE_OK);
  EXPECT_EQ(r.gpsLatitudeRef, 'N');
  EXPECT_EQ(r.gpsLatitude[0], 7);
  EXPECT_EQ(r.gpsAltitude, 8);
}

// A field whose rationals are the last bytes of the segment is read whole,
// and fills its own values only: latitude, longitude, altitude and time.
TEST(ExifGps, RationalsThatEndTheSegmentAreReadIntoTheirOwnField) {
  const struct {
    uint16_t tag;
    uint32_t count;
  } fields[] = {{2, 3}, {4, 3}, {6, 1}, {7, 3}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.tag);
    // Built twice: the offset is a fixed-size number in the entry, so the first build with 0
    // already has the final length. That length is then the offset at which the appended rationals
    // will lie.
    const auto tiff = [&f](uint32_t at) {
      TiffBuilder::Ifd gps;
      gps.addRawEntry(f.tag, TiffBuilder::RATIONAL, f.count, at);
      TiffBuilder t;
      t.addIfd().addText(271, "Phone").addChildren(34853, {gps});
      return t.build();
    };
    const uint32_t at = uint32_t(tiff(0).size());
    // The header is written by hand because data has to follow the finished TIFF bytes. It does
    // not count towards the offset, which starts at the TIFF header.
    Bytes s = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes body = tiff(at);
    s.insert(s.end(), body.begin(), body.end());
    // Appends 10/1, 11/1 and 12/1 in little-endian bytes, the builder's default order. Nothing
    // follows the last denominator, so a bounds check that is one byte too strict would drop the
    // field.
    for (uint32_t i = 0; i < f.count; ++i)
      for (uint32_t word : {10 + i, 1u})
        for (int k = 0; k < 4; ++k) s.push_back(uint8_t(word >> (8 * k)));
    EXIFInfo r;
    ASSERT_EQ(parseSegment(r, s), EXIF_PARSE_OK);
    const auto values = [](const float* v) { return std::vector<float>(v, v + 3); };
    const std::vector<float> read{10, 11, 12}, none{0, 0, 0};
    EXPECT_EQ(values(r.gpsLatitude), f.tag == 2 ? read : none);
    EXPECT_EQ(values(r.gpsLongitude), f.tag == 4 ? read : none);
    EXPECT_EQ(values(r.gpsTime), f.tag == 7 ? read : none);
    EXPECT_EQ(r.gpsAltitude, f.tag == 6 ? 10.f : 0.f);
  }
}

// Positions need three rationals, the altitude one or more; other types
// and counts leave the fields alone. Directories of up to 1023 entries
// count as GPS present, of up to 1024 are read.
TEST(ExifGps, TypesCountsAndDirectorySizesAtTheirLimits) {
  TiffBuilder::Ifd gps;
  // Latitude has two rationals where three are needed, longitude and time have three values of the
  // wrong type. The altitude has two and takes the first, 123/2 = 61.5.
  gps.add(2, TiffBuilder::RATIONAL, {40, 1, 30, 1})
      .add(4, TiffBuilder::SHORT, {73, 59, 5})
      .add(6, TiffBuilder::RATIONAL, {123, 2, 7, 1})
      .add(7, TiffBuilder::LONG, {12, 34, 56});
  TiffBuilder t;
  t.addIfd().addText(271, "Phone").addChildren(34853, {gps});
  EXIFInfo r;
  ASSERT_EQ(parseSegment(r, segment(t)), EXIF_PARSE_OK);
  EXPECT_EQ(r.gpsLatitude[0], 0);
  EXPECT_EQ(r.gpsLongitude[0], 0);
  EXPECT_FLOAT_EQ(r.gpsAltitude, 61.5f);
  EXPECT_EQ(r.gpsTime[0], 0);

  for (int n : {1023, 1024, 1025}) {
    SCOPED_TRACE(n);
    TiffBuilder::Ifd big;
    big.addBytes(1, TiffBuilder::ASCII, {'S', 0});
    // With the reference entry above, n - 1 fillers make n entries. At 1024 the directory is still
    // read, so the reference is 'S', but GPS is not reported present; at 1025 neither holds.
    for (int tag = 100; tag < 100 + n - 1; tag++) big.add(uint16_t(tag), TiffBuilder::SHORT, {1});
    TiffBuilder file;
    file.addIfd().addText(271, "Phone").addChildren(34853, {big});
    EXIFInfo g;
    ASSERT_EQ(parseSegment(g, segment(file)), EXIF_PARSE_OK);
    EXPECT_EQ(g.gpsPresent, n <= 1023 ? 1 : 0);
    EXPECT_EQ(g.gpsLatitudeRef, n <= 1024 ? 'S' : 0);
  }
}

TEST(ExifRecord, ClearKeepsTheByteOrderOnly) {
  EXIFInfo r;
  // A big-endian file with GPS data, so that the fields checked below held something before the
  // call.
  ASSERT_EQ(parseSegment(r, segment(gpsTiff(false, TiffBuilder::RATIONAL))), EXIF_PARSE_OK);
  r.clear();
  EXPECT_EQ(r.byteOrder, 0x4D4D);
  EXPECT_TRUE(r.tags.isEmpty());
  EXPECT_EQ(r.gpsPresent, 0);
  EXPECT_EQ(r.gpsLatitude[2], 0);
  EXPECT_EQ(r.gpsLatitudeRef, 0);
  EXPECT_EQ(r.ifd0EntryCount, 0);
}

TEST(ExifValues, ParseEXIFRationalInBothOrders) {
  // The last array is 1 over 0, as the elements not listed are zero. The result is 0.0, as for
  // unsigned rationals in a parsed segment.
  const unsigned char le[8] = {3, 0, 0, 0, 2, 0, 0, 0}, be[8] = {0, 0, 0, 3, 0, 0, 0, 2}, zero[8] = {1};
  EXPECT_EQ(parseEXIFRational(le, true), 1.5);
  EXPECT_EQ(parseEXIFRational(be, false), 1.5);
  EXPECT_EQ(parseEXIFRational(zero, true), 0.0);
}

}  // namespace
