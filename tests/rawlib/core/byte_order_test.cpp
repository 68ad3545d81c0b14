/*
 * Checks the low-level decoding of a Corvid reader: integers, reals, directory entries, short
 * arrays and text fields, in both byte orders. Stream tests go through Reader, which attaches a
 * byte block as the input and sets the byte order, so each get call continues where the previous
 * one stopped and the order of calls matters. Static functions and the sget family take a pointer
 * to bytes instead and leave no stream position behind. Bounds tests use blocks that fit exactly
 * or fall one byte short, so a change of one in a limit shows up.
 */
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A Corvid reading from a byte block in a given byte order.
struct Reader {
  Corvid c{2};
  std::vector<unsigned char> bytes;
  Corvid_buffer_datastream* s = nullptr;
  Reader(std::vector<unsigned char> b, short order) : bytes(std::move(b)) {
    // Pointer and size must come from the member, because b is empty once it has been moved from.
    s = new Corvid_buffer_datastream(bytes.data(), bytes.size());
    c.internal_data.input = s;
    c.internal_data.input_internal = 1;
    c.unpacker_data.byte_order = order;
  }
};

TEST(ByteOrder, ReadersFollowTheFileOrder) {
  Reader le({0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 0x4949);
  EXPECT_EQ(le.c.get2(), 0x0201);
  // get2 consumed two bytes, so this value is built from 03 04 05 06.
  EXPECT_EQ(le.c.get4(), 0x06050403u);
  Reader be({0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 0x4D4D);
  EXPECT_EQ(be.c.get2(), 0x0102);
  EXPECT_EQ(be.c.get4(), 0x03040506u);
  Reader other({0x01, 0x02}, 0x1234);  // anything but "II" is big-endian
  EXPECT_EQ(other.c.get2(), 0x0102);

  const unsigned char p[2] = {0x01, 0x02};
  Corvid c(2);
  c.unpacker_data.byte_order = 0x4D4D;
  // The result is the opposite of what the order asks for: "MM" gives the low byte first. An
  // unknown order reads like "II" here, high byte first.
  EXPECT_EQ(c.sget2Rev(p), 0x0201);
  c.unpacker_data.byte_order = 0x4949;
  EXPECT_EQ(c.sget2Rev(p), 0x0102);
  c.unpacker_data.byte_order = 0x1234;
  EXPECT_EQ(c.sget2Rev(p), 0x0102);
  EXPECT_EQ(corvid_sget2_static(0x4949, p), 0x0201);
  EXPECT_EQ(corvid_sget4_static(0x4D4D, (const unsigned char*)"\1\2\3\4"), 0x01020304u);
}

TEST(ByteOrder, ReadsPastTheEndYieldOnes) {
  Reader le({0x11, 0x22, 0x33, 0x44}, 0x4949);
  le.s->seek(2, SEEK_SET);
  // Only 33 44 are left. The missing bytes count as 0xFF and take the later positions, which are
  // the high half in little-endian and the low half in the big-endian case below.
  EXPECT_EQ(le.c.get4(), 0xFFFF4433u);
  EXPECT_EQ(le.c.get2(), 0xFFFF);
  EXPECT_EQ(le.c.get4(), 0xFFFFFFFFu);
  Reader be({0x11, 0x22, 0x33, 0x44}, 0x4D4D);
  be.s->seek(2, SEEK_SET);
  EXPECT_EQ(be.c.get4(), 0x3344FFFFu);
}

TEST(ByteOrder, RealsByType) {
  // 7/0 as RATIONAL, -1/2 as SRATIONAL, big-endian
  Reader be({0, 0, 0, 7, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 2, 0xFF, 0xFE}, 0x4D4D);
  // The four calls walk the 18 bytes in sequence: eight for 7/0, eight for -1/2, two for the
  // short, then nothing is left for the last. The zero denominator must not give infinity.
  EXPECT_DOUBLE_EQ(be.c.getreal(5), 7.0);
  EXPECT_DOUBLE_EQ(be.c.getreal(10), -0.5);
  EXPECT_DOUBLE_EQ(be.c.getreal(8), -2.0);
  EXPECT_DOUBLE_EQ(be.c.getreal(1), -1.0);  // one byte, at the end: -1

  double d = 1234.5625;
  unsigned char raw[8];
  memcpy(raw, &d, 8);
  std::vector<unsigned char> rev(raw, raw + 8);
  std::reverse(rev.begin(), rev.end());  // as a big-endian file stores it (little-endian host)
  Reader dbl(rev, 0x4D4D);
  EXPECT_DOUBLE_EQ(dbl.c.getreal(12), 1234.5625);
  EXPECT_DOUBLE_EQ(corvid_sgetreal_static(0x4D4D, 12, rev.data()), 1234.5625);
  EXPECT_DOUBLE_EQ(corvid_sgetreal_static(0x4949, 12, raw), 1234.5625);

  float f = -3.25f;
  int bits;
  memcpy(&bits, &f, 4);
  EXPECT_FLOAT_EQ(corvid_int_to_float(bits), -3.25f);
  // Shifting the bits out makes this block little-endian on any host, unlike raw above, which has
  // the host's own layout.
  const unsigned char fl[4] = {(unsigned char)bits, (unsigned char)(bits >> 8),
                               (unsigned char)(bits >> 16), (unsigned char)(bits >> 24)};
  EXPECT_DOUBLE_EQ(corvid_sgetreal_static(0x4949, 11, fl), -3.25);
  const unsigned char zero_den[8] = {5, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_DOUBLE_EQ(corvid_sgetreal_static(0x4949, 5, zero_den), 5.0);
  EXPECT_DOUBLE_EQ(corvid_sgetreal_static(0x4949, 99, zero_den), 5.0);
  Reader sh({0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}, 0x4949);
  // Type 3 takes two bytes without sign extension. Type 4 then starts at the third byte and reads
  // FE FF FF FF.
  EXPECT_EQ(sh.c.getint(3), 0xFFFEu);
  EXPECT_EQ(sh.c.getint(4), 0xFFFFFFFEu);
}

// Every tag type read from a block, in both byte orders: the two words of a
// fraction, their signs, and a zero denominator read as one.
TEST(ByteOrder, BlockRealsOfEveryTypeInBothOrders) {
  // Appends the low n bytes of v in the given order: 0xFFFE with n = 2 becomes FE FF for "II" and
  // FF FE otherwise.
  auto put = [](short order, std::vector<unsigned char>& b, uint32_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back(uint8_t(order == 0x4949 ? v >> (8 * i) : v >> (8 * (n - 1 - i))));
  };
  struct Case {
    int type;
    uint32_t a, b;
    int bytes_a;
    double expected;
  } cases[] = {
      {3, 0xFFFE, 0, 2, 65534.0},
      {8, 0xFFFE, 0, 2, -2.0},
      {4, 0xFFFFFFFEu, 0, 4, 4294967294.0},
      {9, 0xFFFFFFFEu, 0, 4, -2.0},
      {5, 3000000000u, 4, 4, 750000000.0},
      {5, 7, 0, 4, 7.0},
      {10, uint32_t(-9), 4, 4, -2.25},
      {10, uint32_t(-9), 0, 4, -9.0},
      {10, 9, uint32_t(-2), 4, -4.5},
      {11, 0xC0500000u, 0, 4, -3.25},
      {7, 0xAB, 0, 1, 171.0},
  };
  for (short order : {short(0x4949), short(0x4D4D)})
    for (const Case& k : cases) {
      std::vector<unsigned char> b;
      put(order, b, k.a, k.bytes_a);
      // Only the two fraction types have a second word. The others are padded with zeros, so every
      // type is read from a block of eight bytes.
      if (k.type == 5 || k.type == 10) put(order, b, k.b, 4);
      b.resize(8, 0);
      EXPECT_DOUBLE_EQ(corvid_sgetreal_static(order, k.type, b.data()), k.expected)
          << "type " << k.type << " order " << std::hex << order;
    }
}

// Canon apertures are 2^(v / 64), but for the two not-set words and
// exponents past 64.
TEST(ByteOrder, CanonApertureWords) {
  Corvid c(2);
  struct Case {
    unsigned short word;
    float aperture;
  } cases[] = {{0, 1.f},    {64, 2.f},     {160, 5.656854f}, {128, 4.f},    {4096, 18446744073709551616.f},
               {4097, 0.f}, {0xffe0, 0.f}, {0x7fff, 0.f},    {0x7ffe, 0.f}, {0xffdf, 0.f}};
  // Worked values: 160 / 64 = 2.5 and 2^2.5 = 5.656854; 4096 / 64 = 64 is the last exponent
  // accepted, and 4097 already gives 0.
  for (const Case& k : cases) EXPECT_FLOAT_EQ(c.canonConvertAperture(k.word), k.aperture) << k.word;
}

// A directory is found by its offset among those counted, ten at most (a
// count past the table reads nothing beyond it).
TEST(ByteOrder, DirectoryByOffsetLooksAtTheCountedOnes) {
  Corvid c(2);
  c.unpacker_data.ifd_count = 12;
  for (int i = 0; i < 10; i++) c.ifds[i].offset = 1000 + 100 * i;
  EXPECT_EQ(c.find_ifd_by_offset(1000), 0);
  EXPECT_EQ(c.find_ifd_by_offset(1900), 9);
  EXPECT_EQ(c.find_ifd_by_offset(1050), -1);
  // Slot 3 still holds offset 1300, but with a count of 3 the search ends at slot 2.
  c.unpacker_data.ifd_count = 3;
  EXPECT_EQ(c.find_ifd_by_offset(1200), 2);
  EXPECT_EQ(c.find_ifd_by_offset(1300), -1);
}

TEST(ByteOrder, TagTypeUnitSizes) {
  // The index is the tag type, so type 3 has 2 bytes and type 12 has 8. Numbers outside the table
  // count as one byte.
  const int want[20] = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 2, 8, 8, 8, 8, 8};
  for (int t = 0; t < 20; t++) EXPECT_EQ(corvid_tagtype_dataunit_bytes(t), want[t]) << t;
  EXPECT_EQ(corvid_tagtype_dataunit_bytes(20), 1);
  EXPECT_EQ(corvid_tagtype_dataunit_bytes(-3), 1);
  EXPECT_EQ(corvid_tagtype_dataunit_bytes(12), 8);
}

std::vector<unsigned char> entry(unsigned short tag, unsigned short type, unsigned count,
                                 unsigned value) {
  // Builds a 12-byte entry, low byte first: tag and type in two bytes each, count and value in
  // four each. Readers of it must therefore be set to 0x4949.
  return {(unsigned char)tag,   (unsigned char)(tag >> 8),   (unsigned char)type,
          (unsigned char)(type >> 8), (unsigned char)count, (unsigned char)(count >> 8),
          (unsigned char)(count >> 16), (unsigned char)(count >> 24), (unsigned char)value,
          (unsigned char)(value >> 8), (unsigned char)(value >> 16), (unsigned char)(value >> 24)};
}

TEST(ByteOrder, TiffGetStaysInlineOrSeeksToTheValue) {
  // A value stays inline when unit size times count is at most 4: two shorts fit, three do not.
  // Type 19 counts as one byte per unit here, although the size table above gives it 8.
  const struct {
    unsigned short type;
    unsigned count;
    bool inline_value;
  } cases[] = {{3, 2, true}, {3, 3, false}, {19, 4, true}, {19, 5, false}, {12, 1, false},
               {1, 4, true}, {4, 0x40000001, true}};  // 4 x count wraps to 4 in 32 bits
  for (const auto& k : cases) {
    std::vector<unsigned char> b = entry(0x100, k.type, k.count, 20);
    b.resize(64, 0);
    Reader r(b, 0x4949);
    unsigned tag, type, len;
    long long save;
    r.c.tiff_get(10, &tag, &type, &len, &save);
    EXPECT_EQ(tag, 0x100u);
    EXPECT_EQ(type, k.type);
    EXPECT_EQ(len, k.count);
    EXPECT_EQ(save, 12);
    // Inline leaves the stream at 8, on the entry's value field. Otherwise it moves to the stored
    // offset plus the base, 20 + 10 = 30. The saved position is 12 either way, the start of the
    // next entry.
    EXPECT_EQ(r.s->tell(), k.inline_value ? 8 : 30) << k.type << " " << k.count;
  }
}

TEST(ByteOrder, TiffGetNeedsTwelveBytes) {
  std::vector<unsigned char> b = entry(1, 3, 1, 0);
  b.pop_back();
  Reader r(b, 0x4949);
  unsigned tag, type, len;
  long long save;
  try {
    r.c.tiff_get(0, &tag, &type, &len, &save);
    FAIL();
  } catch (Corvid_exceptions e) {
    EXPECT_EQ(e, CORVID_EXC_END_OF_DATA);
  }
}

TEST(ByteOrder, TiffSgetChecksTheBlockBounds) {
  std::vector<unsigned char> b = entry(0x10F, 2, 6, 20);
  // Six bytes at offset 20 end exactly at 26, so this block is just large enough and a length of
  // 25 is one too few.
  b.resize(26, 0);
  Corvid c(2);
  c.unpacker_data.byte_order = 0x4949;
  long long pos = 0, off = 0;
  unsigned tag, type, len;
  int unit;
  EXPECT_EQ(c.tiff_sget(0, b.data(), (unsigned)b.size(), &pos, &tag, &type, &off, &len, &unit), 0);
  EXPECT_EQ(pos, 12);
  EXPECT_EQ(off, 20);
  EXPECT_EQ(unit, 1);
  // value past the block: -2, position kept
  pos = 0;
  EXPECT_EQ(c.tiff_sget(0, b.data(), 25, &pos, &tag, &type, &off, &len, &unit), -2);
  EXPECT_EQ(pos, 0);
  // base subtracted; inline value at position + 8
  std::vector<unsigned char> in = entry(1, 3, 2, 0);
  pos = 0;
  // Two shorts fit in the entry, so the offset is 0 + 8 and the base of 100 does not enter into
  // it.
  EXPECT_EQ(c.tiff_sget(100, in.data(), 12, &pos, &tag, &type, &off, &len, &unit), 0);
  EXPECT_EQ(off, 8);
  pos = -1;
  EXPECT_EQ(c.tiff_sget(0, in.data(), 12, &pos, &tag, &type, &off, &len, &unit), -1);
  // From position 1 only 11 bytes remain, too few for an entry. That gives -1, as a negative
  // position does, while -2 is kept for a value out of bounds.
  pos = 1;
  EXPECT_EQ(c.tiff_sget(0, in.data(), 12, &pos, &tag, &type, &off, &len, &unit), -1);
}

TEST(ByteOrder, ReadShortsSwapsAndCountsShortReads) {
  Reader be({0x01, 0x02, 0x03, 0x04, 0x05}, 0x4D4D);
  unsigned short w[2];
  be.c.read_shorts(w, 2);
  EXPECT_EQ(w[0], 0x0102);
  EXPECT_EQ(w[1], 0x0304);
  EXPECT_EQ(be.c.unpacker_data.data_error_count, 0);
  unsigned short more[2];
  testing::internal::CaptureStderr();
  // One byte is left of the four wanted. Stderr is captured around the call so that anything
  // printed there stays out of the test output.
  EXPECT_THROW(be.c.read_shorts(more, 2), Corvid_exceptions);  // short read at the end
  testing::internal::GetCapturedStderr();
}

TEST(ByteOrder, GetwordsSplitsInPlaceAndRefusesEmptyBuffers) {
  Corvid c(2);
  char line[] = "  one two\tthree ";
  char* words[4];
  // The limit of two words leaves "three" out. The words point into line itself, so the buffer
  // must be writable and outlive them.
  EXPECT_EQ(c.getwords(line, words, 2, sizeof line), 2);
  EXPECT_STREQ(words[0], "one");
  EXPECT_STREQ(words[1], "two");
  char line2[] = "a b c";
  EXPECT_EQ(c.getwords(line2, words, 4, sizeof line2), 3);
  EXPECT_STREQ(words[2], "c");
  char blank[] = "   ";
  EXPECT_EQ(c.getwords(blank, words, 4, sizeof blank), 0);
  char guard[2] = {'x', 'y'};
  // A terminator at length - 1 would land on guard[0], which is why the buffer starts one byte
  // into the array.
  EXPECT_EQ(c.getwords(guard + 1, words, 4, 0), 0);  // length 0: nothing written
  EXPECT_EQ(guard[0], 'x');
  EXPECT_EQ(guard[1], 'y');
  char cut[] = "abcdef";
  EXPECT_EQ(c.getwords(cut, words, 4, 3), 1);  // terminated at its last byte
  EXPECT_STREQ(words[0], "ab");
}

TEST(ByteOrder, StreadTerminatesTheField) {
  Corvid c(2);
  const char text[] = "ABCDEFGH";
  Corvid_buffer_datastream s(text, 8);
  char buf[5] = "zzzz";
  // Five bytes are read and reported, but the last one, 'E', gives way to the terminator, leaving
  // four characters.
  EXPECT_EQ(c.stread(buf, 5, &s), 5);
  EXPECT_STREQ(buf, "ABCD");
  EXPECT_EQ(c.stread(buf, 0, &s), 0);
}

TEST(ByteOrder, FindIfdByOffsetLooksAtParsedDirectoriesOnly) {
  Corvid c(2);
  c.unpacker_data.ifd_count = 3;
  c.ifds[0].offset = 100;
  c.ifds[2].offset = 300;
  // Filled in but beyond the count of 3, so it is found only after the count is raised.
  c.ifds[5].offset = 600;
  EXPECT_EQ(c.find_ifd_by_offset(300), 2);
  EXPECT_EQ(c.find_ifd_by_offset(600), -1);
  c.unpacker_data.ifd_count = 40;  // never past the table
  EXPECT_EQ(c.find_ifd_by_offset(600), 5);
  EXPECT_EQ(c.find_ifd_by_offset(12345), -1);
}

TEST(ByteOrder, CanonHelpers) {
  Reader be({0, 1, 0, 2, 0, 3, 0, 4}, 0x4D4D);
  // Each pair of words keeps its file order, but the first pair, 1 and 2, becomes the low 32 bits
  // and the second, 3 and 4, the high ones.
  EXPECT_EQ(be.c.get_CanonArea(), 0x0003000400010002ULL);
  EXPECT_FLOAT_EQ(Corvid::canonConvertAperture(0xFFE0), 0.f);
  EXPECT_FLOAT_EQ(Corvid::canonConvertAperture(0x7FFF), 0.f);
  EXPECT_FLOAT_EQ(Corvid::canonConvertAperture(128), 4.f);
  EXPECT_FLOAT_EQ(Corvid::canonConvertAperture(64 * 65), 0.f);
}

}  // namespace
