/*
 * Checks how single EXIF values are turned into table entries. Each test puts raw bytes into a
 * memory stream and passes it to the callback with a tag, type, count and byte order, then
 * inspects the integers, reals or text stored. Values that end too early, odd counts and repeated
 * tags are covered, as are the small stream readers underneath.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decode/exif_entry_parser.h"
#include "exif/exif_entry.h"
#include "rawlib/core/datastream.h"

namespace {

// The TIFF byte-order marks "II" and "MM".
constexpr unsigned kLittle = 0x4949, kBig = 0x4D4D;

// Runs the callback on the bytes as the value of one entry.
EXIF_Table& deliver(EXIF_Table& table, int tag, int type, int count, unsigned order,
                    const std::vector<uint8_t>& value) {
  // The stream ends with the given bytes whatever the count says, which is how the tests produce
  // short reads.
  Corvid_buffer_datastream stream(value.data(), value.size());
  exif_entry_parser(&table, tag, type, count, order, &stream, 0);
  return table;
}

EXIF_Entry entry(int tag, int type, int count, unsigned order, const std::vector<uint8_t>& value) {
  EXIF_Table table;
  deliver(table, tag, type, count, order, value);
  // Entries are stored under the low 20 bits of the tag; the bits above carry the directory
  // number.
  return table.value(tag & 0xFFFFF);
}

// Missing bytes read as 0xFF, so a big-endian SHORT with only 0x12 left becomes 0x12FF. Signedness
// follows the type: the bits FFFE give 65534 as type 3 but -2 as type 8.
TEST(ExifEntryParser, IntegerValuesByTypeAndByteOrder) {
  const struct {
    int type, count;
    unsigned order;
    std::vector<uint8_t> value;
    std::vector<qint32> ints;
  } cases[] = {
      {4, 1, kLittle, {0xFF, 0xFF, 0xFF, 0xFF}, {-1}},  // all-ones LONG
      {3, 1, kBig, {0x12}, {0x12FF}},                   // the stream ends inside a SHORT
      {3, 2, kLittle, {0x34, 0x12, 0xFE, 0xFF}, {0x1234, 0xFFFE}},
      {8, 1, kBig, {0xFF, 0xFE}, {-2}},
      {9, 1, kBig, {0x80, 0, 0, 0}, {qint32(0x80000000)}},
      {1, 3, kBig, {7, 200}, {7, 200, -1}},  // a BYTE past the end reads -1
      {6, 2, kLittle, {0x80, 0x7F}, {-128, 127}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.count);
    const EXIF_Entry e = entry(0x0110, c.type, c.count, c.order, c.value);
    EXPECT_EQ(e.tag, 0x0110);
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.count, c.count);
    EXPECT_EQ(std::vector<qint32>(e.ints.begin(), e.ints.end()), c.ints);
  }
}

// A rational with denominator zero is stored as 0.0, not as infinity. Type 10 is signed, so
// FFFFFFFF over 3 is -1/3.
TEST(ExifEntryParser, RealValuesByType) {
  const struct {
    int type;
    unsigned order;
    std::vector<uint8_t> value;
    double real;
  } cases[] = {
      {5, kBig, {0, 0, 0, 1, 0, 0, 0, 0}, 0.0},  // 1/0
      {10, kLittle, {0xFF, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0}, -1.0 / 3.0},
      {11, kLittle, {0, 0, 0xC0, 0x3F}, 1.5},
      {12, kBig, {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}, 3.141592653589793},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EXIF_Entry e = entry(0x829A, c.type, 1, c.order, c.value);
    ASSERT_EQ(e.reals.size(), 1);
    EXPECT_DOUBLE_EQ(e.reals[0], c.real);
  }
}

TEST(ExifEntryParser, TextsAndUserComments) {
  // Text ends at the count or at the first zero byte, whichever comes first.
  EXPECT_EQ(entry(0x010F, 2, 3, kLittle, {'a', 'b', 'c'}).text, "abc");
  EXPECT_EQ(entry(0x010F, 2, 5, kLittle, {'a', 0, 'c', 'd', 0}).text, "a");

  // The first eight bytes of a user comment name its character code; a known code turns the entry
  // from type 7 into text, type 2.
  const EXIF_Entry ascii =
      entry(37510, 7, 9, kLittle, {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'x'});
  EXPECT_EQ(ascii.type, 2);
  EXPECT_EQ(ascii.text, QString("x") + QChar(0));
  // The nine bytes are kept with a zero added. Behind the eight-byte code that leaves two
  // characters, so the added zero shows up in the text.
  EXPECT_EQ(ascii.bytes.size(), 10);

  const EXIF_Entry unicode =
      entry(37510, 7, 14, kBig, {'U', 'N', 'I', 'C', 'O', 'D', 'E', 0, 0xFE, 0xFF, 0, 'h', 0, 'i'});
  EXPECT_EQ(unicode.type, 2);
  // The byte-order mark FE FF is used up and does not appear in the text.
  EXPECT_EQ(unicode.text, "hi");

  const EXIF_Entry other = entry(37510, 7, 9, kLittle, {'J', 'I', 'S', 0, 0, 0, 0, 0, 'x'});
  EXPECT_EQ(other.type, 7);
  EXPECT_TRUE(other.text.isEmpty());
}

TEST(ExifEntryParser, TheLaterDirectoryWinsAndOutOfRangeCountsAreNotStored) {
  EXIF_Table table;
  deliver(table, 0x0110, 3, 1, kLittle, {1, 0});
  // Same tag from directory 3: it lands on the same key and replaces the value 1.
  deliver(table, (3 << 20) | 0x0110, 3, 1, kLittle, {2, 0});
  ASSERT_EQ(table.size(), 1);
  EXPECT_EQ(table.value(0x0110).ints, QVector<qint32>{2});

  // A count of 0 is not stored. The upper limit is 65536, which is accepted, while 65537 is not.
  deliver(table, 0x50002, 5, 0, kLittle, {});
  deliver(table, 0x50004, 1, 70000, kLittle, std::vector<uint8_t>(70000, 1));
  deliver(table, 0x50006, 1, 65536, kLittle, std::vector<uint8_t>(65536, 1));
  deliver(table, 0x50008, 1, 65537, kLittle, std::vector<uint8_t>(65537, 1));
  EXPECT_FALSE(table.contains(0x50002));
  EXPECT_FALSE(table.contains(0x50004));
  EXPECT_FALSE(table.contains(0x50008));
  EXPECT_TRUE(table.contains(0x50006));
}

TEST(ExifEntryParser, StreamReadersFillWhatAShortReadMisses) {
  const std::vector<uint8_t> bytes = {0x12, 0x34, 0x56};
  Corvid_buffer_datastream stream(bytes.data(), bytes.size());
  EXPECT_EQ(get2(&stream, kBig), 0x1234);
  // One byte is left: 0x56 becomes the low byte and the three missing ones read as FF.
  EXPECT_EQ(get4(&stream, kLittle), 0xFFFFFF56u);
  const uint8_t one[] = {0x00, 0x00, 0x80, 0x3F};
  EXPECT_EQ(sget4(kLittle, one), 0x3F800000u);
  // Bytes 80 3F in big-endian order. All four bytes read as little-endian make 0x3F800000, the
  // float 1.0.
  EXPECT_EQ(sget2(kBig, one + 2), 0x803F);
  Corvid_buffer_datastream floats(one, sizeof one);
  EXPECT_EQ(getfloat(&floats, kLittle), 1.0f);
}

}  // namespace
