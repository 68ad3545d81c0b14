/*
 * Compares two ways of reading the same file and takes the decoder library's own answers as the
 * reference instead of fixed numbers. The first test drives RawFileStream and
 * Corvid_bigfile_datastream through one list of steps and compares the text that each step yields.
 * The second opens files by path and through RawFileInput, then compares return codes, sizes and
 * thumbnails.
 */
#include "metadata/raw_file_input.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "decode/corvid_data_wrapper.h"
#include "rawlib/core/datastream.h"
#include "tests/support/metadata/metadata_files.h"

namespace {

// Returns an empty string when the file can't be opened. The QFile closes as it leaves scope, so
// the bytes are on disk before a caller opens the path.
QString writeBytes(const QTemporaryDir& dir, const char* name, const std::vector<uint8_t>& bytes) {
  const QString path = dir.filePath(QLatin1String(name));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  return path;
}

// One step of a walk through a file, done on two streams alike.
struct Step {
  enum Kind { Seek, Read, Char, Line, Scan } kind;
  long long offset;  // Seek: the offset; Read, Line: the byte count
  int whence;
};

// What a step gives back and where it leaves the stream.
std::string replay(Corvid_abstract_datastream& s, const Step& step) {
  // Folds the result, the position and the end-of-file state into one string, so a single
  // comparison covers all three.
  std::string out;
  switch (step.kind) {
    case Step::Seek:
      out = std::to_string(s.seek(step.offset, step.whence));
      break;
    case Step::Read: {
      std::vector<char> buf(size_t(step.offset), '\x7f');
      const int n = s.read(buf.data(), 1, buf.size());
      // A negative count would turn into a huge size_t, so it counts as no bytes.
      out = std::to_string(n) + ":" + std::string(buf.data(), size_t(n > 0 ? n : 0));
      break;
    }
    case Step::Char:
      out = std::to_string(s.get_char());
      break;
    case Step::Line: {
      // A Line step may ask for at most 64 bytes, the size of this buffer.
      char line[64];
      const char* got = s.gets(line, int(step.offset));
      out = got ? std::string("line:") + got : "null";
      break;
    }
    case Step::Scan: {
      int value = -1;
      out = std::to_string(s.scanf_one("%d", &value)) + ":" + std::to_string(value);
      break;
    }
  }
  // The end-of-file flag is reduced to 0 or 1, since two streams may use different nonzero values
  // for true.
  return out + " at " + std::to_string(s.tell()) + " eof " + std::to_string(s.eof() != 0);
}

}  // namespace

TEST(RawFileStream, WalksAFileAsTheBufferedFileStreamDoes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Text lines and numbers at the start, then bytes that run over several
  // blocks, so that reads cross block edges and outrun a block.
  std::vector<uint8_t> bytes;
  const std::string head = "  42 7\nsecond line\n";
  bytes.assign(head.begin(), head.end());
  // The i / 251 term keeps the pattern from repeating every 256 bytes: bytes 16384 apart differ by
  // 65 or 66, so data taken from the wrong block shows up.
  for (int i = 0; bytes.size() < 70000; ++i) bytes.push_back(uint8_t(i * 7 + i / 251));
  const QString path = writeBytes(dir, "walk.bin", bytes);
  const long long size = (long long)bytes.size();
  // Each step starts where the last one ended, so a change here shifts the relative ones after it.
  // Reading 10 bytes at 16380 crosses 16384; reading 25 bytes from 10 before the end can give only
  // 10; the last seek, from 36404 back by 70000, aims before the start.
  const std::vector<Step> steps = {
      {Step::Scan, 0, 0},          {Step::Scan, 0, 0},          {Step::Char, 0, 0},
      {Step::Line, 64, 0},         {Step::Line, 4, 0},          {Step::Seek, 16380, SEEK_SET},
      {Step::Read, 10, 0},         {Step::Char, 0, 0},          {Step::Seek, -3, SEEK_CUR},
      {Step::Read, 40000, 0},      {Step::Seek, -5, SEEK_CUR},  {Step::Read, 3, 0},
      {Step::Seek, -1, SEEK_SET},  {Step::Seek, -10, SEEK_END}, {Step::Read, 25, 0},
      {Step::Char, 0, 0},          {Step::Seek, size + 100, SEEK_SET}, {Step::Read, 4, 0},
      {Step::Line, 8, 0},          {Step::Seek, 0, SEEK_SET},   {Step::Read, 20000, 0},
      {Step::Seek, 20, SEEK_CUR},  {Step::Read, 16384, 0},      {Step::Seek, -70000, SEEK_CUR},
  };
  const QByteArray name = path.toLocal8Bit();
  Corvid_bigfile_datastream buffered(name.constData());
  RawFileStream direct(path);
  ASSERT_TRUE(buffered.valid());
  ASSERT_TRUE(direct.valid());
  EXPECT_EQ(direct.size(), size);
  // Both streams take the same step in turn. A mismatch doesn't stop the loop, so later failures
  // may just follow from the first one.
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replay(direct, steps[i]), replay(buffered, steps[i]));
  }
}

TEST(RawFileInput, OpensARawFileAsTheDecoderDoesByPath) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(96, 64, QImage::Format_RGB32);
  picture.fill(qRgb(200, 120, 40));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPG", 90);
  kmo::test::ExifValues values;
  values.make = "Kelmora";
  values.model = "Stream One";
  const QString raw = writeBytes(
      dir, "previews.dng",
      kmo::test::dngWithPreviews({{48, 32, {}, std::vector<uint8_t>(48 * 32 * 3, 90), 0},
                                  {96, 64, std::vector<uint8_t>(jpeg.begin(), jpeg.end()), {}, 0}},
                                 values));
  const QString broken = writeBytes(dir, "broken.nef", std::vector<uint8_t>(4096, 0x5A));
  const QString missing = dir.filePath(QStringLiteral("missing.cr2"));
  // One file that opens, one of a single repeated byte and one that doesn't exist: the result by
  // path sets the expected code, whatever its value.
  for (const QString& path : {raw, broken, missing}) {
    SCOPED_TRACE(path.toStdString());
    CorvidData_wrapper byPath(0, nullptr, 0, nullptr, 1.0f, nullptr), throughInput(0, nullptr, 0, nullptr, 1.0f, nullptr);
    RawFileInput input;
    const int expected = byPath.open_mqfile(path);
    EXPECT_EQ(input.open(&throughInput, path), expected);
    EXPECT_EQ(throughInput.imgdata.sizes.raw_width, byPath.imgdata.sizes.raw_width);
    EXPECT_EQ(throughInput.imgdata.thumbnail_list.count, byPath.imgdata.thumbnail_list.count);
    if (expected == 0) {
      EXPECT_EQ(throughInput.unpack_thumb(), byPath.unpack_thumb());
      const corvid_thumbnail_t &got = throughInput.imgdata.thumbnail, &want = byPath.imgdata.thumbnail;
      // Must stop the test on a mismatch, because the comparison below reads that many bytes from
      // both thumbnails.
      ASSERT_EQ(got.length, want.length);
      EXPECT_GT(got.length, 0u);
      EXPECT_EQ(std::string(got.data, got.length), std::string(want.data, want.length));
    }
    // The decoder drops the opened file before the input it was reading through is released.
    throughInput.recycle();
    input.release();
  }
}
