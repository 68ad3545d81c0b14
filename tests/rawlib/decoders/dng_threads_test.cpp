// Whole DNG files of every data layout, opened from memory and unpacked
// with their tiles on several threads, decode exactly as on one: the same
// result, data errors and samples, also when one object unpacks them one
// after another over the raw buffer it keeps, and when read from disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/dng_layouts.h"

namespace decoders_dng_threads_test {

namespace {

using namespace kmo::test;

struct Decoded {
  int opened = -1, unpacked = -1, errors = 0;
  std::string reason;
  std::vector<uint8_t> samples;  // the raw buffer's image, whatever its form
};

// Unpacks what was opened with the result `opened`.
Decoded unpackOpened(Corvid& c, int opened) {
  Decoded d;
  d.opened = opened;
  if (d.opened != CORVID_SUCCESS) return d;
  d.unpacked = c.unpack();
  d.errors = c.unpacker_data.data_error_count;
  d.reason = c.error_reason();
  if (d.unpacked == CORVID_SUCCESS) {
    const UnpackedImage image = unpacked_image(c);
    const auto* bytes = static_cast<const uint8_t*>(image.data);
    d.samples.assign(bytes, bytes + image.bytes);
  }
  return d;
}

// From memory the object shares when `shared` (the files outlive it).
Decoded decode(Corvid& c, const DngLayoutFile& f, bool shared = false) {
  return unpackOpened(c, shared ? c.open_shared_buffer(std::shared_ptr<const void>(f.bytes.data(), [](const void*) {}),
                                                       f.bytes.size())
                                : c.open_buffer(f.bytes.data(), f.bytes.size()));
}

TEST(DngThreads, EveryLayoutDecodesAlikeOnAnyNumberOfThreads) {
  const std::vector<DngLayoutFile> files = dng_layout_files();
  // Each file on one thread, by an object of its own.
  std::vector<Decoded> alone;
  for (const DngLayoutFile& f : files) {
    SCOPED_TRACE(f.name);
    Corvid c;
    c.imgdata.options.rawspeed_flags = 0;  // the library's DNG loaders alone
    alone.push_back(decode(c, f));
    const Decoded& d = alone.back();
    ASSERT_EQ(d.opened, CORVID_SUCCESS);
    if (f.damaged) continue;
    ASSERT_EQ(d.unpacked, CORVID_SUCCESS) << d.reason;
    EXPECT_EQ(d.errors, 0);
    EXPECT_FALSE(d.samples.empty());
    if (!f.frame.empty()) {
      ASSERT_EQ(d.samples.size(), f.frame.size() * 2);
      EXPECT_EQ(std::memcmp(d.samples.data(), f.frame.data(), d.samples.size()), 0);
    }
  }
  // Then all of them, twice over, by one object on several threads: each
  // file lands on what the one before left in the kept raw buffer. The
  // second round reads them from memory the object shares.
  for (unsigned threads : {2u, 8u}) {
    Corvid c;
    c.imgdata.options.rawspeed_flags = 0;
    c.imgdata.options.dng_tile_threads = threads;
    for (int round = 0; round < 2; round++)
      for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE(files[i].name + " on " + std::to_string(threads) + " threads, round " +
                     std::to_string(round));
        const Decoded d = decode(c, files[i], round == 1);
        EXPECT_EQ(d.opened, alone[i].opened);
        EXPECT_EQ(d.unpacked, alone[i].unpacked);
        EXPECT_EQ(d.errors, alone[i].errors);
        EXPECT_EQ(d.reason, alone[i].reason);
        EXPECT_TRUE(d.samples == alone[i].samples);
      }
  }
}

// Read from disk, the stream copies the tiles' bytes instead of lending
// them in place: every layout decodes as from memory, on one thread and on
// several.
TEST(DngThreads, EveryLayoutDecodesFromDiskAsFromMemory) {
  const std::string path = testing::TempDir() + "kmo_dng_file_stream_" + std::to_string(getpid()) + ".dng";
  for (const DngLayoutFile& f : dng_layout_files()) {
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.bytes.data()), (std::streamsize)f.bytes.size());
    }
    Corvid memory;
    memory.imgdata.options.rawspeed_flags = 0;
    const Decoded want = decode(memory, f);
    ASSERT_EQ(want.opened, CORVID_SUCCESS) << f.name;
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(f.name + " from disk on " + std::to_string(threads) + " threads");
      Corvid disk;
      disk.imgdata.options.rawspeed_flags = 0;
      disk.imgdata.options.dng_tile_threads = threads;
      const Decoded d = unpackOpened(disk, disk.open_file(path.c_str()));
      EXPECT_EQ(d.opened, want.opened);
      EXPECT_EQ(d.unpacked, want.unpacked);
      EXPECT_EQ(d.errors, want.errors);
      EXPECT_EQ(d.reason, want.reason);
      EXPECT_TRUE(d.samples == want.samples);
      if (!f.damaged) {
        EXPECT_EQ(d.unpacked, CORVID_SUCCESS) << d.reason;
      }
    }
  }
  std::remove(path.c_str());
}

}  // namespace

}  // namespace decoders_dng_threads_test
