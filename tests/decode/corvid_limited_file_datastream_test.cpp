/*
 * Checks a file stream that shows a window of a file as if it were the whole file. Seeks,
 * positions, size and end of file are relative to the window, but reads may run past its end into
 * the rest of the file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "decode/corvid_limited_file_datastream.h"
#include "tests/support/decode/file_bytes.h"

namespace {

class LimitedStream : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<uint8_t> bytes(100);
    // Each byte holds its own offset, so a value read back tells where in the file it came from.
    for (int i = 0; i < 100; i++) bytes[i] = uint8_t(i);
    path_ = kmo::test::writeBytes(dir_.filePath("file.bin"), bytes).toUtf8();
    ASSERT_FALSE(path_.isEmpty());
  }
  QTemporaryDir dir_;
  QByteArray path_;
};

TEST_F(LimitedStream, AWindowMovesPositionsSizeAndEndButNotReads) {
  Corvid_limited_file_datastream s(path_.constData());
  ASSERT_TRUE(s.valid());
  s.setWindow(10, 20);
  EXPECT_EQ(s.size(), 20);
  ASSERT_EQ(s.seek(0, SEEK_SET), 0);
  EXPECT_EQ(s.tell(), 0);
  EXPECT_EQ(s.get_char(), 10);
  EXPECT_EQ(s.eof(), 0);

  ASSERT_EQ(s.seek(-5, SEEK_END), 0);
  EXPECT_EQ(s.tell(), 15);
  EXPECT_EQ(s.get_char(), 25);
  ASSERT_EQ(s.seek(0, SEEK_END), 0);
  EXPECT_EQ(s.tell(), 20);
  EXPECT_EQ(s.eof(), 1) << "the member ends although the file goes on";

  unsigned char after[4] = {};
  // Window position 20 is file offset 30: the read goes on beyond the window and leaves the
  // position at 24.
  EXPECT_EQ(s.read(after, 1, 4), 4);
  EXPECT_EQ(after[0], 30);
  EXPECT_EQ(after[3], 33);
  ASSERT_EQ(s.seek(-10, SEEK_CUR), 0);
  EXPECT_EQ(s.tell(), 14);

  // Reads at a position count from the window too, and leave the position.
  unsigned char at[3] = {};
  EXPECT_EQ(s.read_positioned(18, at, 3), 3);
  EXPECT_EQ(at[0], 28);
  EXPECT_EQ(at[2], 30);
  // 88 + 10 is offset 98, so just bytes 98 and 99 are left.
  EXPECT_EQ(s.read_positioned(88, at, 3), 2) << "short at the file's end";
  EXPECT_EQ(at[1], 99);
  EXPECT_EQ(s.read_positioned(-1, at, 3), 0);
  EXPECT_EQ(s.read_positioned(0, at, 2), 2) << "the window's first byte";
  EXPECT_EQ(at[0], 10);
  EXPECT_EQ(at[1], 11);
  EXPECT_EQ(s.tell(), 14);
}

TEST_F(LimitedStream, WithoutALengthTheWindowRunsToTheEndOfTheFile) {
  Corvid_limited_file_datastream s(path_.constData());
  EXPECT_EQ(s.size(), 100);
  ASSERT_EQ(s.seek(0, SEEK_END), 0);
  EXPECT_EQ(s.tell(), 100);
  EXPECT_EQ(s.get_char(), -1);
  EXPECT_NE(s.eof(), 0);

  // Length 0 means up to the file's end: 100 - 40 = 60 bytes, so one before the end is 59.
  s.setWindow(40, 0);
  ASSERT_EQ(s.seek(2, SEEK_SET), 0);
  EXPECT_EQ(s.get_char(), 42);
  ASSERT_EQ(s.seek(-1, SEEK_END), 0);
  EXPECT_EQ(s.tell(), 59);
  EXPECT_EQ(s.eof(), 0);
}

}  // namespace
