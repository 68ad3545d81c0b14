// The bounds-checked buffer reader: every read outside the block ends with
// the end-of-data kind, never a read of foreign memory.
#include "rawlib/makernotes/checked_buffer.h"

#include <gtest/gtest.h>

#include <vector>

#include "rawlib/corvid.h"

namespace {

int kindOf(const std::function<void()>& read) {
  try {
    read();
  } catch (Corvid_exceptions kind) {
    return kind;
  }
  return 0;
}

TEST(CheckedBuffer, ReadsAreRefusedStrictlyBeforeTheEndOfTheBlock) {
  std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  checked_buffer_t b(0x4949, bytes.data(), 10);
  EXPECT_EQ(b.sget2(7), 0x0908);
  EXPECT_EQ(b[9], 10);
  EXPECT_EQ(b.sget4(5), 0x09080706u);
  struct Case {
    const char* what;
    std::function<void()> read;
  };
  const std::vector<Case> refused = {
      {"sget2 at length - 2", [&] { b.sget2(8); }},
      {"sget4 at length - 4", [&] { b.sget4(6); }},
      {"byte at length", [&] { (void)b[10]; }},
      {"negative offset", [&] { b.sget2(-1); }},
      {"offset near the int limit", [&] { b.sget4(0x7FFFFFFE); }},
      {"checkoffset at length", [&] { b.checkoffset(10); }},
      {"double at length - 8", [&] { b.sgetreal(12, 2); }},
  };
  for (const Case& c : refused) EXPECT_EQ(kindOf(c.read), CORVID_EXC_END_OF_DATA) << c.what;
  EXPECT_EQ(kindOf([&] { b.sgetreal(12, 1); }), 0);
}

TEST(CheckedBuffer, ByteOrderAndRealsFollowTheMark) {
  std::vector<unsigned char> bytes = {0x12, 0x34, 0x56, 0x78, 0, 0, 0, 2, 0xFF};
  checked_buffer_t big(0x4D4D, bytes.data(), (int)bytes.size());
  EXPECT_EQ(big.sget2(0), 0x1234);
  EXPECT_EQ(big.sget4(0), 0x12345678u);
  EXPECT_DOUBLE_EQ(big.sgetreal(8, 0), (double)(short)0x1234);
  EXPECT_DOUBLE_EQ(big.sgetreal(5, 0), 0x12345678 / 2.0);
  checked_buffer_t little(0x4949, bytes.data(), (int)bytes.size());
  EXPECT_EQ(little.sget2(0), 0x3412);
}

TEST(CheckedBuffer, OwnedStorageIsZeroedAndAnEmptyBlockRefusesEveryRead) {
  checked_buffer_t owned(0x4949, 6);
  ASSERT_NE(owned.data, nullptr);
  EXPECT_EQ(owned.storage.size(), 6u + 64u);
  EXPECT_EQ(owned.sget2(3), 0);
  checked_buffer_t empty(0x4949, 0);
  EXPECT_EQ(kindOf([&] { (void)empty[0]; }), CORVID_EXC_END_OF_DATA);
  checked_buffer_t none(0x4949, -64);
  EXPECT_EQ(none.data, nullptr);
  EXPECT_EQ(kindOf([&] { none.sget2(0); }), CORVID_EXC_END_OF_DATA);
}

// A directory entry of 12 bytes: tag, type, count and a value field.
std::vector<unsigned char> entryBytes(unsigned type, unsigned count, unsigned field) {
  return {0x01, 0x00, (unsigned char)type, 0, (unsigned char)count, 0, 0, 0,
          (unsigned char)field, (unsigned char)(field >> 8), (unsigned char)(field >> 16),
          (unsigned char)(field >> 24)};
}

TEST(CheckedBuffer, DirectoryEntriesReportWhetherTheyAndTheirValuesFit) {
  unsigned tag, type, count;
  long long value_at;
  int unit;
  // An inline value in the last 12 bytes is read.
  std::vector<unsigned char> inl(4, 0);
  const auto e1 = entryBytes(3, 2, 0x00020001);
  inl.insert(inl.end(), e1.begin(), e1.end());
  checked_buffer_t b1(0x4949, inl.data(), (int)inl.size());
  long long at = 4;
  EXPECT_EQ(b1.tiff_sget(0, at, &tag, &type, &value_at, &count, &unit), 0);
  EXPECT_EQ(at, 16);
  EXPECT_EQ(value_at, 12);
  EXPECT_EQ(unit, 2);
  // The same entry with an out-of-line value needs a byte after it.
  std::vector<unsigned char> out(4, 0);
  const auto e2 = entryBytes(4, 2, 0);
  out.insert(out.end(), e2.begin(), e2.end());
  checked_buffer_t b2(0x4949, out.data(), (int)out.size());
  at = 4;
  EXPECT_EQ(kindOf([&] { b2.tiff_sget(0, at, &tag, &type, &value_at, &count, &unit); }),
            CORVID_EXC_END_OF_DATA);
  // An offset below the base wraps far beyond the block.
  std::vector<unsigned char> below = entryBytes(4, 2, 8);
  below.resize(32, 0);
  checked_buffer_t b3(0x4949, below.data(), (int)below.size());
  at = 0;
  EXPECT_EQ(b3.tiff_sget(16, at, &tag, &type, &value_at, &count, &unit), -2);
  EXPECT_EQ(at, 0);
  EXPECT_EQ(value_at, 0xFFFFFFF8LL);
  // Entries that do not fit at all.
  at = 21;
  EXPECT_EQ(b3.tiff_sget(0, at, &tag, &type, &value_at, &count, &unit), -1);
  at = -1;
  EXPECT_EQ(b3.tiff_sget(0, at, &tag, &type, &value_at, &count, &unit), -1);
}

}  // namespace
