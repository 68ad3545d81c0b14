// The copy of a stream's stretch the threaded loaders decode from: the same
// bytes whatever the thread count and piece split, read at a position or at
// the stream's own; short where the data end or a piece comes short.
#include "rawlib/decoders/input_copy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rawlib/corvid.h"

namespace {

// Two whole pieces and a part of a third.
const size_t kFileBytes = 2 * corvid_input_piece + 123457;

std::vector<unsigned char> patterned(size_t n) {
  std::vector<unsigned char> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = (unsigned char)((i * 7 + i / 4093) % 251);
  return bytes;
}

std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes) {
  const std::string path = testing::TempDir() + name;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return path;
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
  return path;
}

bool copiedAsInFile(const corvid_input_copy_t& copy, const std::vector<unsigned char>& file, long long at) {
  return copy.block && std::memcmp(copy.block.get(), file.data() + at, (size_t)copy.available) == 0;
}

TEST(InputCopy, CopiesTheStretchWhateverTheThreads) {
  const std::vector<unsigned char> file = patterned(kFileBytes);
  const std::string path = writeFile("corvid_input_copy.bin", file);
  Corvid_bigfile_datastream in(path.c_str());
  ASSERT_TRUE(in.valid());
  struct Case {
    long long at;
    size_t bytes;
    long long want;  // bytes available
  } cases[] = {
      {0, kFileBytes, (long long)kFileBytes},                             // whole file, three pieces
      {1000, corvid_input_piece, (long long)corvid_input_piece},          // one whole piece
      {1000, 2 * corvid_input_piece + 5, (long long)(2 * corvid_input_piece + 5)},
      {5, 100, 100},                                                      // smaller than a piece
      {1000, kFileBytes, (long long)kFileBytes - 1000},                   // runs past the end
      {(long long)corvid_input_piece + 7, kFileBytes, (long long)(kFileBytes - corvid_input_piece - 7)},
      {(long long)kFileBytes, 4096, 0},                                   // at the end
      {(long long)kFileBytes + 10, 4096, 0},                              // past it
  };
  for (const Case& c : cases)
    for (int threads : {1, 3, 8}) {
      const corvid_input_copy_t copy = corvid_copy_input(&in, c.at, c.bytes, threads);
      ASSERT_TRUE(copy.block) << c.at << " " << c.bytes;
      EXPECT_EQ(copy.available, c.want) << c.at << " " << c.bytes << " on " << threads;
      EXPECT_TRUE(copiedAsInFile(copy, file, c.at)) << c.at << " " << c.bytes << " on " << threads;
    }
  EXPECT_FALSE(corvid_copy_input(&in, -1, 100, 4).block);
  EXPECT_FALSE(corvid_copy_input(&in, 0, 0, 4).block);
  EXPECT_FALSE(corvid_copy_input(nullptr, 0, 100, 4).block);
  remove(path.c_str());
}

// A stream that reads only at its position (the default of the abstract
// stream): read once, from the stretch's start.
class PositionOnlyStream : public Corvid_buffer_datastream {
 public:
  using Corvid_buffer_datastream::Corvid_buffer_datastream;
  const unsigned char* bytes_in_place(long long, long long* available) override {
    *available = 0;
    return nullptr;
  }
};

// A file stream whose positioned reads of one piece come short, as of a
// file cut while it is read.
class ShortPieceStream : public Corvid_bigfile_datastream {
 public:
  ShortPieceStream(const char* path, long long shortAt) : Corvid_bigfile_datastream(path), shortAt_(shortAt) {}
  long long read_positioned(long long offset, unsigned char* dest, size_t bytes) override {
    if (offset == shortAt_) bytes /= 2;
    return Corvid_bigfile_datastream::read_positioned(offset, dest, bytes);
  }

 private:
  long long shortAt_;
};

TEST(InputCopy, StreamsWithoutPositionedReadsAndShortPieces) {
  const std::vector<unsigned char> file = patterned(kFileBytes);
  PositionOnlyStream memory(file.data(), file.size());
  memory.seek(17, SEEK_SET);
  const corvid_input_copy_t whole = corvid_copy_input(&memory, 1000, kFileBytes, 4);
  EXPECT_EQ(whole.available, (long long)kFileBytes - 1000);
  EXPECT_TRUE(copiedAsInFile(whole, file, 1000));

  const std::string path = writeFile("corvid_input_copy_short.bin", file);
  const long long at = 300;
  // The second piece comes short: the bytes end there, the third piece's
  // count no more.
  ShortPieceStream cut(path.c_str(), at + (long long)corvid_input_piece);
  const corvid_input_copy_t part = corvid_copy_input(&cut, at, kFileBytes - (size_t)at, 4);
  EXPECT_EQ(part.available, (long long)(corvid_input_piece + corvid_input_piece / 2));
  EXPECT_TRUE(copiedAsInFile(part, file, at));
  // A short first piece stops the copy there.
  ShortPieceStream first(path.c_str(), at);
  const corvid_input_copy_t head = corvid_copy_input(&first, at, kFileBytes - (size_t)at, 4);
  EXPECT_EQ(head.available, (long long)(corvid_input_piece / 2));
  EXPECT_TRUE(copiedAsInFile(head, file, at));
  remove(path.c_str());
}

}  // namespace
