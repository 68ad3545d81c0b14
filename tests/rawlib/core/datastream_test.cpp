#include "rawlib/corvid.h"
#include "rawlib/core/errors.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <jerror.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(BufferDatastream, ReadStopsAtEndAndCountsPartialItems) {
  const unsigned char data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Corvid_buffer_datastream s(data, sizeof data);
  unsigned char out[8] = {};
  s.seek(8, SEEK_SET);
  EXPECT_EQ(s.read(out, 1, 4), 2);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(out[1], 9);
  s.seek(8, SEEK_SET);
  EXPECT_EQ(s.read(out, 4, 1), 1);
  EXPECT_EQ(s.read(out, 1, 1), 0);
  EXPECT_TRUE(s.eof());
  EXPECT_EQ(s.get_char(), -1);
  // A count whose bytes pass the largest size reads what is left, however
  // the product would wrap; items of no size read nothing.
  s.seek(4, SEEK_SET);
  EXPECT_EQ(s.read(out, 2, SIZE_MAX / 2 + 2), 3);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[5], 9);
  EXPECT_TRUE(s.eof());
  s.seek(4, SEEK_SET);
  EXPECT_EQ(s.read(out, 0, 5), 0);
  EXPECT_EQ(s.tell(), 4);
}

TEST(BufferDatastream, SeekClampsToTheData) {
  const unsigned char data[10] = {};
  Corvid_buffer_datastream s(data, sizeof data);
  struct Case {
    long long start, offset;
    int whence;
    long long want;
  } cases[] = {{3, -5, SEEK_CUR, 0},  {0, 20, SEEK_SET, 10}, {0, -4, SEEK_END, 6},
               {0, 1, SEEK_END, 10},  {5, -20, SEEK_END, 0}, {5, -1, SEEK_SET, 0},
               {5, 7, SEEK_CUR, 10},  {5, 0, SEEK_CUR, 5},   {5, 3, 7, 5},
               {0, (long long)(-9223372036854775807LL - 1), SEEK_CUR, 0},
               // Each kind at the edge of the data and one past it.
               {0, -10, SEEK_END, 0}, {0, -11, SEEK_END, 0}, {0, -9, SEEK_END, 1}, {0, 0, SEEK_END, 10},
               {5, -5, SEEK_CUR, 0},  {5, -6, SEEK_CUR, 0},  {5, -4, SEEK_CUR, 1}, {5, 5, SEEK_CUR, 10},
               {5, 4, SEEK_CUR, 9},   {0, 10, SEEK_SET, 10}, {0, 9, SEEK_SET, 9},  {0, 11, SEEK_SET, 10}};
  for (const Case& c : cases) {
    s.seek(c.start, SEEK_SET);
    EXPECT_EQ(s.seek(c.offset, c.whence), 0);
    EXPECT_EQ(s.tell(), c.want) << c.start << " " << c.offset << " " << c.whence;
  }
}

TEST(BufferDatastream, GetsReturnsLinesAndPiecesOfLongLines) {
  const char text[] = "abcdefgh\n";
  Corvid_buffer_datastream s(text, 9);
  char buf[16];
  ASSERT_NE(s.gets(buf, 5), nullptr);
  EXPECT_STREQ(buf, "abcd");
  ASSERT_NE(s.gets(buf, 5), nullptr);
  EXPECT_STREQ(buf, "efgh");

  const char lines[] = "ab\ncd";
  Corvid_buffer_datastream t(lines, 5);
  ASSERT_NE(t.gets(buf, 5), nullptr);
  EXPECT_STREQ(buf, "ab\n");
  ASSERT_NE(t.gets(buf, 5), nullptr);
  EXPECT_STREQ(buf, "cd");
  EXPECT_EQ(t.gets(buf, 5), nullptr);
  EXPECT_EQ(t.gets(buf, 0), nullptr);

  // A last line shorter than the room ends with the data, not with the
  // byte behind it.
  const char tail[] = "xyZZZ";
  Corvid_buffer_datastream u(tail, 2);
  ASSERT_NE(u.gets(buf, 16), nullptr);
  EXPECT_STREQ(buf, "xy");
  EXPECT_EQ(u.tell(), 2);
  EXPECT_EQ(u.gets(buf, 16), nullptr);
  // Room for exactly the line and its terminator.
  Corvid_buffer_datastream v(tail, 2);
  ASSERT_NE(v.gets(buf, 3), nullptr);
  EXPECT_STREQ(buf, "xy");
}

TEST(BufferDatastream, ScanfOneReadsWithinTheDataAndSkipsToTheSeparator) {
  const char text[] = "1234 56";  // no terminating zero is passed
  Corvid_buffer_datastream s(text, 7);
  int v = 0;
  EXPECT_EQ(s.scanf_one("%d", &v), 1);
  EXPECT_EQ(v, 1234);
  EXPECT_EQ(s.tell(), 4);
  const char digits[] = "99999";
  Corvid_buffer_datastream d(digits, 3);  // "999" only
  EXPECT_EQ(d.scanf_one("%d", &v), 1);
  EXPECT_EQ(v, 999);
  d.seek(0, SEEK_END);
  EXPECT_EQ(d.scanf_one("%d", &v), 0);
}

// Values separated by blanks scan one after another from memory as from a
// file: each scan starts past the value before it.
TEST(BufferDatastream, ScansReadBlankSeparatedValuesInTurn) {
  const std::string text = "MATRIX 1 2  3\t4\n0.5 6";
  const std::string path = testing::TempDir() + "corvid_scans.txt";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs(text.c_str(), f);
  fclose(f);
  Corvid_buffer_datastream memory(text.data(), text.size());
  Corvid_bigfile_datastream file(path.c_str());
  for (Corvid_abstract_datastream* s : {(Corvid_abstract_datastream*)&memory, (Corvid_abstract_datastream*)&file}) {
    SCOPED_TRACE(s == &memory ? "memory" : "file");
    s->seek(6, SEEK_SET);
    std::vector<float> values;
    for (int i = 0; i < 6; i++) {
      float v = -1;
      EXPECT_EQ(s->scanf_one("%f", &v), 1) << i;
      values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 0.5f, 6}));
  }
  remove(path.c_str());
}

// A text scanned at the end of the data ends with the data, from memory and
// from a file alike.
TEST(Datastreams, ATextScannedAtTheEndEndsWithTheData) {
  std::vector<unsigned char> bytes = {'x', ' ', 'a', 'b'};
  Corvid_buffer_datastream memory(bytes.data(), bytes.size());
  memory.seek(2, SEEK_SET);
  char text[32] = {};
  ASSERT_EQ(memory.scanf_one("%31s", text), 1);
  EXPECT_STREQ(text, "ab");
  const std::string path = testing::TempDir() + "corvid_scan_end.bin";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  {
    Corvid_bigfile_datastream file(path.c_str());
    file.seek(2, SEEK_SET);
    char got[32] = {};
    ASSERT_EQ(file.scanf_one("%31s", got), 1);
    EXPECT_STREQ(got, "ab");
    EXPECT_EQ(file.tell(), 4);
  }
  remove(path.c_str());
}

TEST(BufferDatastream, NullDataIsNotValid) {
  Corvid_buffer_datastream s(nullptr, 0);
  EXPECT_FALSE(s.valid());
  EXPECT_EQ(s.fname(), nullptr);
}

TEST(BigfileDatastream, EmptyPathIsNotValidAndReadsRaiseInputError) {
  Corvid_bigfile_datastream s("");
  EXPECT_FALSE(s.valid());
  EXPECT_EQ(s.fname(), nullptr);
  char buf[4];
  try {
    s.read(buf, 1, 4);
    FAIL() << "no error";
  } catch (Corvid_exceptions e) {
    EXPECT_EQ(e, CORVID_EXC_END_OF_DATA);
  }
  EXPECT_STREQ(corvid_noted_failure().text, "file not open");
  EXPECT_EQ(corvid_noted_failure().offset, -1);  // no place in a file
  EXPECT_THROW(s.seek(0, SEEK_SET), Corvid_exceptions);
  EXPECT_THROW(s.tell(), Corvid_exceptions);
  EXPECT_THROW(s.eof(), Corvid_exceptions);
  EXPECT_THROW(s.gets(buf, 4), Corvid_exceptions);
  EXPECT_EQ(s.get_char(), -1);
  EXPECT_EQ(s.size(), 0);
}

TEST(BigfileDatastream, ReadsAFileWithSizeAndName) {
  std::string path = testing::TempDir() + "corvid_stream_test.bin";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fputs("line one\nline two\n", f);
  fclose(f);
  Corvid_bigfile_datastream s(path.c_str());
  ASSERT_TRUE(s.valid());
  EXPECT_EQ(s.size(), 18);
  EXPECT_STREQ(s.fname(), path.c_str());
  char buf[32];
  ASSERT_NE(s.gets(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "line one\n");
  EXPECT_EQ(s.get_char(), 'l');
  EXPECT_EQ(s.seek(-2, SEEK_END), 0);
  EXPECT_EQ(s.tell(), 16);
  EXPECT_EQ(s.read(buf, 1, 10), 2);
  EXPECT_EQ(s.get_char(), -1);
  EXPECT_TRUE(s.eof());
  remove(path.c_str());
}

// C standard input over a file, as a file stream behaves: what the library's
// file stream must match call for call.
class StdioReference : public Corvid_abstract_datastream {
 public:
  explicit StdioReference(const char* path) : f(fopen(path, "rb")) {}
  ~StdioReference() override {
    if (f) fclose(f);
  }
  int valid() override { return f ? 1 : 0; }
  int read(void* dest, size_t size, size_t nmemb) override { return int(fread(dest, size, nmemb, f)); }
  int seek(long long offset, int whence) override { return fseeko(f, (off_t)offset, whence) == 0 ? 0 : -1; }
  long long tell() override { return (long long)ftello(f); }
  long long size() override { return 0; }
  int get_char() override { return getc(f); }
  char* gets(char* buf, int capacity) override { return fgets(buf, capacity, f); }
  int scanf_one(const char* fmt, void* dest) override { return fscanf(f, fmt, dest); }
  int eof() override { return feof(f); }

 private:
  FILE* f;
};

// One step of a walk through a file, done on two streams alike.
struct Step {
  enum Kind { Seek, Read, Char, Line, Scan, ScanFloat } kind;
  long long offset;  // Seek: the offset; Read, Line: the byte count
  int whence;
};

// What a step gives back and where it leaves the stream.
std::string replay(Corvid_abstract_datastream& s, const Step& step) {
  std::string out;
  switch (step.kind) {
    case Step::Seek:
      out = std::to_string(s.seek(step.offset, step.whence));
      break;
    case Step::Read: {
      std::vector<char> buf(size_t(step.offset), '\x7f');
      const int n = s.read(buf.data(), 1, buf.size());
      out = std::to_string(n) + ":" + std::string(buf.data(), size_t(n > 0 ? n : 0));
      break;
    }
    case Step::Char:
      out = std::to_string(s.get_char());
      break;
    case Step::Line: {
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
    case Step::ScanFloat: {
      float value = -1;
      out = std::to_string(s.scanf_one("%f", &value)) + ":" + std::to_string(value);
      break;
    }
  }
  return out + " at " + std::to_string(s.tell()) + " eof " + std::to_string(s.eof() != 0);
}

std::string writeFile(const char* name, const std::vector<unsigned char>& bytes) {
  const std::string path = testing::TempDir() + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return std::string();
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

TEST(BigfileDatastream, WalksAFileAsStandardFileInputDoes) {
  // Text lines and numbers at the start, then bytes that run over several
  // blocks, so that reads cross block edges, outrun a block and run on
  // through growing blocks.
  const std::string head = "  42 7x\n1.5e2 -3\nsecond line\n";
  std::vector<unsigned char> bytes(head.begin(), head.end());
  for (int i = 0; bytes.size() < 700000; ++i) bytes.push_back((unsigned char)(i * 7 + i / 251));
  const std::string path = writeFile("corvid_stream_walk.bin", bytes);
  const long long size = (long long)bytes.size();
  const std::vector<Step> steps = {
      {Step::Scan, 0, 0},           {Step::Scan, 0, 0},          {Step::Scan, 0, 0},
      {Step::Char, 0, 0},           {Step::ScanFloat, 0, 0},     {Step::Scan, 0, 0},
      {Step::Char, 0, 0},           {Step::Line, 64, 0},         {Step::Line, 4, 0},
      {Step::Line, 1, 0},           {Step::Seek, 16380, SEEK_SET}, {Step::Read, 10, 0},
      {Step::Char, 0, 0},           {Step::Seek, -3, SEEK_CUR},  {Step::Read, 40000, 0},
      {Step::Seek, -5, SEEK_CUR},   {Step::Read, 3, 0},          {Step::Seek, -1, SEEK_SET},
      {Step::Seek, 7, 9},           {Step::Seek, -10, SEEK_END}, {Step::Read, 25, 0},
      {Step::Char, 0, 0},           {Step::Seek, size + 100, SEEK_SET}, {Step::Read, 4, 0},
      {Step::Char, 0, 0},           {Step::Line, 8, 0},          {Step::Scan, 0, 0},
      {Step::Seek, 0, SEEK_SET},    {Step::Read, 20000, 0},      {Step::Seek, 20, SEEK_CUR},
      {Step::Read, 16384, 0},       {Step::Seek, -70000, SEEK_CUR}, {Step::Seek, 5000, SEEK_SET},
  };
  StdioReference reference(path.c_str());
  Corvid_bigfile_datastream stream(path.c_str());
  ASSERT_TRUE(reference.valid());
  ASSERT_TRUE(stream.valid());
  EXPECT_EQ(stream.size(), size);
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replay(stream, steps[i]), replay(reference, steps[i]));
  }
  // Byte after byte to the end, through blocks that grow as the reads run on.
  std::string a, b;
  for (int c; (c = stream.get_char()) >= 0;) a.push_back((char)c);
  for (int c; (c = reference.get_char()) >= 0;) b.push_back((char)c);
  EXPECT_EQ(a.size(), bytes.size() - 5000);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(stream.eof());
  remove(path.c_str());
}

// The reads the decoders make beside the stream's position: bytes lent in
// place by a stream over memory (up to its end, none past it), copies at an
// offset from a file (fewer at its end), neither from a stream that offers
// them not. None of them moves the position.
TEST(Datastreams, ReadsBesideThePositionLeaveItWhereItWas) {
  std::vector<unsigned char> bytes(40);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (unsigned char)(i + 1);
  Corvid_buffer_datastream memory(bytes.data(), bytes.size());
  memory.seek(7, SEEK_SET);
  const struct {
    long long offset;
    const unsigned char* at;
    long long available;
  } lent[] = {{0, bytes.data(), 40}, {25, bytes.data() + 25, 15}, {40, bytes.data() + 40, 0},
              {41, nullptr, 0},      {-1, nullptr, 0}};
  for (const auto& k : lent) {
    SCOPED_TRACE(k.offset);
    long long available = -5;
    EXPECT_EQ(memory.bytes_in_place(k.offset, &available), k.at);
    EXPECT_EQ(available, k.available);
  }
  EXPECT_EQ(memory.tell(), 7);
  unsigned char out[16] = {};
  EXPECT_EQ(memory.read_positioned(0, out, sizeof out), -1);

  const std::string path = writeFile("corvid_positioned.bin", bytes);
  ASSERT_FALSE(path.empty());
  {
    Corvid_bigfile_datastream file(path.c_str());
    ASSERT_TRUE(file.valid());
    file.seek(3, SEEK_SET);
    EXPECT_EQ(file.get_char(), 4);
    const struct {
      long long offset;
      size_t bytes;
      long long copied;
    } copies[] = {{0, 16, 16}, {30, 16, 10}, {39, 16, 1}, {12, 1, 1}, {40, 16, 0}, {-1, 16, 0}};
    for (const auto& k : copies) {
      SCOPED_TRACE(k.offset);
      std::fill(std::begin(out), std::end(out), 0);
      EXPECT_EQ(file.read_positioned(k.offset, out, k.bytes), k.copied);
      for (long long i = 0; i < k.copied; i++) EXPECT_EQ(out[i], bytes[size_t(k.offset + i)]) << i;
    }
    EXPECT_EQ(file.tell(), 4);
    EXPECT_EQ(file.get_char(), 5);
    long long available = -5;
    EXPECT_EQ(file.bytes_in_place(0, &available), nullptr);
    EXPECT_EQ(available, 0);
  }
  remove(path.c_str());
  Corvid_bigfile_datastream closed("");
  EXPECT_EQ(closed.read_positioned(0, out, sizeof out), 0);
}

// The end of a file ends every kind of read, whatever error an earlier call
// left behind: reads by the byte, by large blocks and beside the position
// return short instead of trying again.
TEST(BigfileDatastream, ReadsAtTheEndStopWhateverTheLastErrorWas) {
  std::vector<unsigned char> bytes(100);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (unsigned char)(i * 7);
  const std::string path = writeFile("corvid_stream_end.bin", bytes);
  ASSERT_FALSE(path.empty());
  {
    Corvid_bigfile_datastream file(path.c_str());
    ASSERT_TRUE(file.valid());
    file.seek(100, SEEK_SET);
    errno = EINTR;
    EXPECT_EQ(file.get_char(), -1);
    std::vector<unsigned char> big(65536, 0xEE);
    file.seek(90, SEEK_SET);
    errno = EINTR;
    EXPECT_EQ(file.read(big.data(), 1, big.size()), 10);
    EXPECT_EQ(big[9], bytes[99]);
    EXPECT_EQ(big[10], 0xEE);
    errno = EINTR;
    EXPECT_EQ(file.read_positioned(95, big.data(), 64), 5);
  }
  remove(path.c_str());
}

// The last single byte of a file is data like any other: a stream ends its
// read loops on an empty read, not on a read of one byte, whichever way the
// byte is read (by the character, in a block past the buffer, beside the
// position).
TEST(BigfileDatastream, AFilesLastSingleByteIsRead) {
  for (size_t size : {size_t(1), size_t(8193)}) {
    SCOPED_TRACE(size);
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; i++) bytes[i] = (unsigned char)(i * 5 + 11);
    const std::string path = writeFile("corvid_last_byte.bin", bytes);
    ASSERT_FALSE(path.empty());
    {
      Corvid_bigfile_datastream file(path.c_str());
      ASSERT_TRUE(file.valid());
      file.seek((long long)size - 1, SEEK_SET);
      EXPECT_EQ(file.get_char(), bytes[size - 1]);
      EXPECT_EQ(file.get_char(), -1);
    }
    {
      Corvid_bigfile_datastream file(path.c_str());
      std::vector<unsigned char> big(65536, 0xEE);
      file.seek((long long)size - 1, SEEK_SET);
      EXPECT_EQ(file.read(big.data(), 1, big.size()), 1);
      EXPECT_EQ(big[0], bytes[size - 1]);
      unsigned char one = 0;
      EXPECT_EQ(file.read_positioned((long long)size - 1, &one, 1), 1);
      EXPECT_EQ(one, bytes[size - 1]);
    }
  }
  remove((testing::TempDir() + "corvid_last_byte.bin").c_str());
}

// A file stream gives its read buffer back when it goes: opening and
// reading a file many times over leaves the heap as it was.
TEST(BigfileDatastream, AStreamGivesItsReadBufferBackWhenItGoes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitiser's allocator holds the memory, and finds a leak itself";
#else
  const std::string path = testing::TempDir() + "corvid_stream_buffer_test.bin";
  {
    std::vector<unsigned char> bytes(1 << 20);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (unsigned char)(i * 13);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
  }
  auto held = [] {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
  };
  auto readAll = [&] {
    Corvid_bigfile_datastream s(path.c_str());
    ASSERT_TRUE(s.valid());
    unsigned char buf[1000];
    long long total = 0;
    for (int n; (n = s.read(buf, 1, sizeof buf)) > 0;) total += n;
    EXPECT_EQ(total, 1 << 20);
  };
  readAll();
  const size_t before = held();
  for (int i = 0; i < 32; i++) readAll();
  EXPECT_LT(held(), before + (1u << 20));
  remove(path.c_str());
#endif
}

TEST(BigfileDatastream, ReadsBeyondFourGigabytes) {
  // A sparse file: only its last bytes take room.
  const std::string path = testing::TempDir() + "corvid_stream_large.bin";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const long long at = (5LL << 30) + 3;
  ASSERT_EQ(fseeko(f, (off_t)at, SEEK_SET), 0);
  fputs("far", f);
  fclose(f);
  Corvid_bigfile_datastream s(path.c_str());
  ASSERT_TRUE(s.valid());
  EXPECT_EQ(s.size(), at + 3);
  ASSERT_EQ(s.seek(-3, SEEK_END), 0);
  EXPECT_EQ(s.tell(), at);
  char buf[4] = {};
  EXPECT_EQ(s.read(buf, 1, 3), 3);
  EXPECT_STREQ(buf, "far");
  ASSERT_EQ(s.seek(at + 1, SEEK_SET), 0);
  EXPECT_EQ(s.get_char(), 'a');
  EXPECT_EQ(s.tell(), at + 2);
  remove(path.c_str());
}

TEST(BigfileDatastream, AFileThatShrinksWhileReadReadsShort) {
  std::vector<unsigned char> bytes(300000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (unsigned char)(i % 253);
  const std::string path = writeFile("corvid_stream_shrinks.bin", bytes);
  Corvid_bigfile_datastream s(path.c_str());
  ASSERT_TRUE(s.valid());
  EXPECT_EQ(s.get_char(), 0);
  ASSERT_EQ(truncate(path.c_str(), 100000), 0);
  // The block already read still answers; beyond the new end reads come short.
  EXPECT_EQ(s.get_char(), 1);
  std::vector<unsigned char> buf(200000);
  ASSERT_EQ(s.seek(90000, SEEK_SET), 0);
  EXPECT_EQ(s.read(buf.data(), 1, buf.size()), 10000);
  EXPECT_TRUE(s.eof());
  EXPECT_EQ(buf[9999], (unsigned char)(99999 % 253));
  ASSERT_EQ(s.seek(150000, SEEK_SET), 0);
  EXPECT_EQ(s.get_char(), -1);
  EXPECT_TRUE(s.eof());
  EXPECT_EQ(s.size(), 300000);
  remove(path.c_str());
}

// libjpeg errors end in longjmp, as the library's own JPEG users do.
struct JpegErr {
  jpeg_error_mgr pub;
  jmp_buf jump;
  int last_code = 0;
  int warnings = 0;
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
  e->last_code = e->pub.msg_code;
  longjmp(e->jump, 1);
}

void jpegEmit(j_common_ptr cinfo, int level) {
  auto* e = reinterpret_cast<JpegErr*>(cinfo->err);
  if (level < 0) {
    e->warnings++;
    e->last_code = e->pub.msg_code;
    // A source that never hands the decoder an end marker would keep it
    // asking for bytes: end the decode as failed instead.
    if (e->warnings > 1000) longjmp(e->jump, 1);
  }
}

std::vector<unsigned char> tinyJpeg() {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 1;
  c.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_start_compress(&c, TRUE);
  unsigned char row[16];
  for (int y = 0; y < 16; y++) {
    for (int x = 0; x < 16; x++) row[x] = (unsigned char)(x * 16);
    JSAMPROW r = row;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<unsigned char> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  free(mem);
  return out;
}

// Decodes through the default stream source (the one non-memory streams use).
class ChunkStream : public Corvid_buffer_datastream {
 public:
  using Corvid_buffer_datastream::Corvid_buffer_datastream;
  int jpeg_src(void* j) override { return Corvid_abstract_datastream::jpeg_src(j); }
};

int decodeThroughStream(Corvid_abstract_datastream& s, JpegErr& e) {
  jpeg_decompress_struct d;
  d.err = jpeg_std_error(&e.pub);
  e.pub.error_exit = jpegErrorExit;
  e.pub.emit_message = jpegEmit;
  jpeg_create_decompress(&d);
  if (setjmp(e.jump)) {
    jpeg_destroy_decompress(&d);
    return -1;
  }
  s.jpeg_src(&d);
  jpeg_read_header(&d, TRUE);
  jpeg_start_decompress(&d);
  std::vector<unsigned char> row(d.output_width * d.output_components);
  int rows = 0;
  while (d.output_scanline < d.output_height) {
    JSAMPROW r = row.data();
    rows += jpeg_read_scanlines(&d, &r, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return rows;
}

TEST(StreamJpegSource, DecodesWholeAndTruncatedAndRefusesEmpty) {
  std::vector<unsigned char> jpg = tinyJpeg();
  {
    ChunkStream s(jpg.data(), jpg.size());
    JpegErr e;
    EXPECT_EQ(decodeThroughStream(s, e), 16);
  }
  {
    ChunkStream s(jpg.data(), jpg.size() - 2);  // end-of-image marker cut off
    JpegErr e;
    EXPECT_EQ(decodeThroughStream(s, e), 16);
    EXPECT_GE(e.warnings, 1);
    EXPECT_EQ(e.last_code, JWRN_JPEG_EOF);
  }
  {
    ChunkStream s(jpg.data(), 0);
    JpegErr e;
    EXPECT_EQ(decodeThroughStream(s, e), -1);
    EXPECT_EQ(e.last_code, JERR_INPUT_EMPTY);
  }
  {
    Corvid_buffer_datastream s(jpg.data(), jpg.size());  // memory source
    JpegErr e;
    EXPECT_EQ(decodeThroughStream(s, e), 16);
  }
}

// A cut stream longer than one buffer fill, whose last fill starts inside a
// comment: past the end the source still hands over a whole end marker.
TEST(StreamJpegSource, ACutStreamLongerThanTheBufferEndsAtAnEndMarker) {
  std::vector<unsigned char> jpg = tinyJpeg();
  std::vector<unsigned char> comment = {0xFF, 0xFE, 0x4E, 0x22};  // 20002 bytes with the length
  comment.resize(4 + 20000, 'a');
  jpg.insert(jpg.begin() + 2, comment.begin(), comment.end());
  ChunkStream s(jpg.data(), jpg.size() - 2);  // end-of-image marker cut off
  JpegErr e;
  EXPECT_EQ(decodeThroughStream(s, e), 16);
  EXPECT_EQ(e.last_code, JWRN_JPEG_EOF);
  EXPECT_LT(e.warnings, 10);
}

// Segments the decoder skips, one longer than the stream's buffer and one
// short, before the image: the skip runs over buffer fills and lands on the
// next marker.
TEST(StreamJpegSource, SkippedSegmentsLongerThanTheBufferLandOnTheNextMarker) {
  const std::vector<unsigned char> jpg = tinyJpeg();
  std::vector<unsigned char> padded(jpg.begin(), jpg.begin() + 2);  // SOI
  for (unsigned length : {65535u, 65535u, 40u}) {
    padded.insert(padded.end(), {0xFF, 0xE5, (unsigned char)(length >> 8), (unsigned char)length});
    for (unsigned i = 2; i < length; i++) padded.push_back((unsigned char)(i * 7));
  }
  padded.insert(padded.end(), jpg.begin() + 2, jpg.end());
  {
    ChunkStream s(padded.data(), padded.size());
    JpegErr e;
    EXPECT_EQ(decodeThroughStream(s, e), 16);
    EXPECT_EQ(e.warnings, 0);
  }
  {
    Corvid_buffer_datastream s(padded.data(), padded.size());
    JpegErr e;
    EXPECT_EQ(decodeThroughStream(s, e), 16);
  }
}

// Header width read through the stream source by a decompressor that may
// hold a source already (a stream's, or the memory source when `memory`):
// -1 with the error code when the decompressor refuses.
int headerWidthAfter(bool memory, int sources, const std::vector<unsigned char>& jpg, JpegErr& e) {
  jpeg_decompress_struct d;
  d.err = jpeg_std_error(&e.pub);
  e.pub.error_exit = jpegErrorExit;
  jpeg_create_decompress(&d);
  if (setjmp(e.jump)) {
    jpeg_destroy_decompress(&d);
    return -1;
  }
  if (memory) jpeg_mem_src(&d, jpg.data(), (unsigned long)jpg.size());
  int width = 0;
  for (int i = 0; i < sources; i++) {
    ChunkStream s(jpg.data(), jpg.size());
    s.jpeg_src(&d);
    jpeg_read_header(&d, TRUE);
    width = (int)d.image_width;
    jpeg_abort_decompress(&d);
  }
  jpeg_destroy_decompress(&d);
  return width;
}

// A decompressor takes the stream source again for the next image, but
// not in place of a source of another kind.
TEST(StreamJpegSource, ADecompressorTakesTheStreamSourceAgainButNoOtherInItsPlace) {
  const std::vector<unsigned char> jpg = tinyJpeg();
  JpegErr again;
  EXPECT_EQ(headerWidthAfter(false, 2, jpg, again), 16);
  JpegErr other;
  EXPECT_EQ(headerWidthAfter(true, 1, jpg, other), -1);
  EXPECT_EQ(other.last_code, JERR_BUFFER_SIZE);
}

}  // namespace
