// One directory entry read into the table: every field of the entry for
// every type, where the value is looked for (in the entry or at its
// offset), the bounds of each type's value size, and the key and offset
// handed back.
#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>
#include <vector>

#include "exif/exif_info.h"

namespace {

using Buffer = std::vector<unsigned char>;

void put16(Buffer& b, size_t at, uint32_t v, bool little) {
  b[at + (little ? 0 : 1)] = uint8_t(v);
  b[at + (little ? 1 : 0)] = uint8_t(v >> 8);
}

void put32(Buffer& b, size_t at, uint32_t v, bool little) {
  for (int i = 0; i < 4; i++) b[at + size_t(little ? i : 3 - i)] = uint8_t(v >> (8 * i));
}

// A 12-byte entry at 0 followed by `tail` bytes; the value field holds
// `field` (a number) or, when `inlineBytes` is given, those bytes.
Buffer entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t field, size_t tail, bool little = true,
             const Buffer& inlineBytes = {}) {
  Buffer b(12 + tail, 0);
  put16(b, 0, tag, little);
  put16(b, 2, type, little);
  put32(b, 4, count, little);
  if (inlineBytes.empty()) put32(b, 8, field, little);
  else std::memcpy(b.data() + 8, inlineBytes.data(), inlineBytes.size());
  return b;
}

// Every field of an entry, so a value landing in the wrong field shows.
QString describe(const EXIF_Entry& e) {
  QStringList ints, reals;
  for (qint32 v : e.ints) ints << QString::number(v);
  for (double v : e.reals) reals << QString::number(v, 'g', 10);
  return QStringLiteral("tag %1 type %2 count %3 ints [%4] uints %5 reals [%6] bytes %7 text '%8'")
      .arg(e.tag)
      .arg(e.type)
      .arg(e.count)
      .arg(ints.join(' '))
      .arg(e.uints.size())
      .arg(reals.join(' '))
      .arg(QString::fromLatin1(e.bytes.toHex()))
      .arg(e.text);
}

// Bytes of one value of each type as the reader must count them.
int truthSize(uint16_t type) {
  switch (type) {
    case 3:
    case 8:
      return 2;
    case 4:
    case 9:
    case 11:
    case 13:
      return 4;
    case 5:
    case 10:
    case 12:
      return 8;
    default:
      return 1;
  }
}

TEST(ExifEntryReader, EveryTypeFillsItsOwnFieldOnly) {
  struct Case {
    uint16_t type;
    uint32_t count;
    Buffer value;  // in little-endian order
    const char* expected;
  } cases[] = {
      {1, 3, {200, 7, 0}, "type 1 count 3 ints [200 7 0] uints 0 reals [] bytes  text ''"},
      {2, 4, {'a', 'b', 0, 'c'}, "type 2 count 4 ints [] uints 0 reals [] bytes  text 'ab'"},
      {2, 3, {'x', 'y', 'z', 'w'}, "type 2 count 3 ints [] uints 0 reals [] bytes  text 'xyz'"},
      {3, 2, {0xFF, 0xFF, 2, 1}, "type 3 count 2 ints [65535 258] uints 0 reals [] bytes  text ''"},
      {4, 1, {0xFE, 0xFF, 0xFF, 0xFF}, "type 4 count 1 ints [-2] uints 0 reals [] bytes  text ''"},
      {5, 2, {3, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0},
       "type 5 count 2 ints [] uints 0 reals [1.5 0] bytes  text ''"},
      {6, 2, {0xFF, 5}, "type 6 count 2 ints [-1 5] uints 0 reals [] bytes  text ''"},
      {7, 3, {1, 0, 0xAB}, "type 7 count 3 ints [] uints 0 reals [] bytes 0100ab00 text ''"},
      {8, 2, {0xFE, 0xFF, 3, 0}, "type 8 count 2 ints [-2 3] uints 0 reals [] bytes  text ''"},
      {9, 1, {0xFD, 0xFF, 0xFF, 0xFF}, "type 9 count 1 ints [-3] uints 0 reals [] bytes  text ''"},
      {10, 2, {0xFF, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF},
       "type 10 count 2 ints [] uints 0 reals [-0.25 -0.5] bytes  text ''"},
      {11, 1, {0, 0, 0xC0, 0x3F}, "type 11 count 1 ints [] uints 0 reals [1.5] bytes  text ''"},
      {12, 1, {0, 0, 0, 0, 0, 0, 0x02, 0x40}, "type 12 count 1 ints [] uints 0 reals [2.25] bytes  text ''"},
      {13, 1, {9, 0, 0, 0}, "type 13 count 1 ints [] uints 0 reals [] bytes  text ''"},
      {0, 2, {1, 2}, "type 0 count 2 ints [] uints 0 reals [] bytes  text ''"},
      {42, 3, {1, 2, 3}, "type 42 count 3 ints [] uints 0 reals [] bytes  text ''"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const bool outside = c.type == 13 || c.value.size() > 4;
    // Values outside the entry sit at 20 + base; the entry's field says 20.
    const unsigned base = 4;
    Buffer b = outside ? entry(700, c.type, c.count, 20, 24 + c.value.size())
                       : entry(700, c.type, c.count, 0, 0, true, c.value);
    if (outside) std::memcpy(b.data() + 24, c.value.data(), c.value.size());
    EXIFInfo r;
    unsigned valueOffset = 77;
    ASSERT_EQ(r.parseIFEntry(b.data(), 0, true, base, unsigned(b.size()), valueOffset, 0), 700);
    EXPECT_EQ(valueOffset, outside ? 20u : 0u);
    ASSERT_EQ(r.tags.size(), 1);
    EXPECT_EQ(describe(r.tags.value(700)), QStringLiteral("tag 700 ") + c.expected);
  }
}

// A value of up to four bytes sits in the entry; a larger one, or a
// directory pointer, at its offset. A value at its offset must fit in the
// buffer to the last byte.
TEST(ExifEntryReader, EachTypeCountsItsValueSize) {
  const uint16_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 300};
  for (uint16_t type : types) {
    const int size = truthSize(type);
    SCOPED_TRACE(testing::Message() << "type " << type << ", " << size << " bytes a value");
    EXIFInfo r;
    unsigned off = 0;
    // As many values as fit in the entry: read there, whatever the field says.
    if (type != 13 && size <= 4) {
      const uint32_t fitting = uint32_t(4 / size);
      Buffer inEntry = entry(10, type, fitting, 0xFFFFFF00u, 0);
      EXPECT_EQ(r.parseIFEntry(inEntry.data(), 0, true, 0, unsigned(inEntry.size()), off, 0), 10);
      EXPECT_EQ(off, 0u);
    } else {
      Buffer pointer = entry(10, type, 1, 0xFFFFFF00u, 0);
      EXPECT_EQ(r.parseIFEntry(pointer.data(), 0, true, 0, unsigned(pointer.size()), off, 0), 0);
    }
    // One value more than fits: looked for at its offset, which lies outside.
    const uint32_t over = size > 4 ? 1u : uint32_t(4 / size + 1);
    Buffer outside = entry(11, type, over, 0xFFFFFF00u, 0);
    EXPECT_EQ(r.parseIFEntry(outside.data(), 0, true, 0, unsigned(outside.size()), off, 0), 0);
    // At its offset, ending on the buffer's last byte, and one byte short.
    const size_t bytes = size_t(over) * size_t(size);
    Buffer exact = entry(12, type, over, 12, bytes);
    EXPECT_EQ(r.parseIFEntry(exact.data(), 0, true, 0, unsigned(exact.size()), off, 0), 12);
    EXPECT_EQ(off, 12u);
    Buffer shortOne = entry(13, type, over, 12, bytes - 1);
    EXPECT_EQ(r.parseIFEntry(shortOne.data(), 0, true, 0, unsigned(shortOne.size()), off, 0), 0);
    EXPECT_EQ(r.tags.size(), type != 13 && size <= 4 ? 2 : 1);
  }
}

TEST(ExifEntryReader, CountsUpToFiftyThousandAreRead) {
  for (uint32_t count : {50000u, 50001u}) {
    SCOPED_TRACE(count);
    Buffer b = entry(20, 7, count, 12, 50001);
    EXIFInfo r;
    unsigned off = 0;
    EXPECT_EQ(r.parseIFEntry(b.data(), 0, true, 0, unsigned(b.size()), off, 0), count == 50000u ? 20 : 0);
    EXPECT_EQ(r.tags.value(20).bytes.size(), count == 50000u ? 50001 : 0);
  }
}

TEST(ExifEntryReader, EntriesOutsideTheBufferAreRejected) {
  Buffer b = entry(30, 3, 1, 5, 0);
  EXIFInfo r;
  unsigned off = 0;
  EXPECT_EQ(r.parseIFEntry(b.data(), 0, true, 0, 12, off, 0), 30);
  EXPECT_EQ(r.parseIFEntry(b.data(), 1, true, 0, 12, off, 0), 0);
  EXPECT_EQ(r.parseIFEntry(nullptr, 0, true, 0, 12, off, 0), 0);
  EXPECT_EQ(r.tags.size(), 1);
}

// The key is the tag plus the directory's key offset; only a main-directory
// UNDEFINED UserComment is turned into text.
TEST(ExifEntryReader, KeysAndUserCommentRecognition) {
  const Buffer comment = {'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'H', 'i'};
  struct Case {
    uint16_t type;
    unsigned keyOffset;
    qint32 key;
    qint32 typeAfter;
    const char* text;
  } cases[] = {
      {7, 0, 37510, 2, "Hi"},
      {7, 0x10000, 37510 + 0x10000, 7, ""},
      {1, 0, 37510, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " offset " << c.keyOffset);
    Buffer b = entry(37510, c.type, uint32_t(comment.size()), 12, comment.size());
    std::memcpy(b.data() + 12, comment.data(), comment.size());
    EXIFInfo r;
    unsigned off = 0;
    ASSERT_EQ(r.parseIFEntry(b.data(), 0, true, 0, unsigned(b.size()), off, c.keyOffset), c.key);
    const EXIF_Entry e = r.tags.value(c.key);
    EXPECT_EQ(e.tag, c.key);
    EXPECT_EQ(e.type, c.typeAfter);
    EXPECT_EQ(e.text, QString::fromLatin1(c.text));
  }
}

TEST(ExifEntryReader, BigEndianEntriesReadTheSameValues) {
  Buffer b = entry(0x0102, 3, 2, 0, 0, false, {0x01, 0x02, 0xFF, 0xFE});
  EXIFInfo r;
  unsigned off = 0;
  ASSERT_EQ(r.parseIFEntry(b.data(), 0, false, 0, unsigned(b.size()), off, 0), 0x0102);
  EXPECT_EQ(describe(r.tags.value(0x0102)),
            "tag 258 type 3 count 2 ints [258 65534] uints 0 reals [] bytes  text ''");
  Buffer d = entry(5, 12, 1, 12, 8, false);
  const unsigned char twoAndAQuarter[8] = {0x40, 0x02, 0, 0, 0, 0, 0, 0};
  std::memcpy(d.data() + 12, twoAndAQuarter, 8);
  ASSERT_EQ(r.parseIFEntry(d.data(), 0, false, 0, unsigned(d.size()), off, 0), 5);
  EXPECT_EQ(r.tags.value(5).reals, QVector<double>({2.25}));
}

}  // namespace
