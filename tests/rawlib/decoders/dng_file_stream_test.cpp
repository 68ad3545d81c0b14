// Whole DNG files of every data layout read from disk, whose stream copies
// the tiles' bytes instead of lending them in place, decode exactly as from
// memory, on one thread and on several: the same result, data errors,
// reason and samples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/dng_layouts.h"

namespace decoders_dng_file_stream_test {

namespace {

using namespace kmo::test;

struct Decoded {
  int opened = -1, unpacked = -1, errors = 0;
  std::string reason;
  std::vector<uint8_t> samples;
};

Decoded finish(Corvid& c, int opened) {
  Decoded d;
  d.opened = opened;
  if (opened != CORVID_SUCCESS) return d;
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

TEST(DngFileStream, EveryLayoutDecodesFromDiskAsFromMemory) {
  const std::vector<DngLayoutFile> files = dng_layout_files();
  const std::string path = testing::TempDir() + "kmo_dng_file_stream_" + std::to_string(getpid()) + ".dng";
  for (const DngLayoutFile& f : files) {
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.bytes.data()), (std::streamsize)f.bytes.size());
    }
    Corvid memory;
    memory.imgdata.options.rawspeed_flags = 0;  // the library's DNG loaders alone
    const Decoded want = finish(memory, memory.open_buffer(f.bytes.data(), f.bytes.size()));
    ASSERT_EQ(want.opened, CORVID_SUCCESS) << f.name;
    for (unsigned threads : {1u, 4u}) {
      SCOPED_TRACE(f.name + " on " + std::to_string(threads) + " threads");
      Corvid disk;
      disk.imgdata.options.rawspeed_flags = 0;
      disk.imgdata.options.dng_tile_threads = threads;
      const Decoded d = finish(disk, disk.open_file(path.c_str()));
      EXPECT_EQ(d.opened, want.opened);
      EXPECT_EQ(d.unpacked, want.unpacked);
      EXPECT_EQ(d.errors, want.errors);
      EXPECT_EQ(d.reason, want.reason);
      EXPECT_TRUE(d.samples == want.samples);
      if (!f.damaged) EXPECT_EQ(d.unpacked, CORVID_SUCCESS) << d.reason;
    }
  }
  std::remove(path.c_str());
}

}  // namespace

}  // namespace decoders_dng_file_stream_test
