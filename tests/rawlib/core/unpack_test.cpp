#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rawlib/corvid.h"
#include "tests/support/rawlib/loader_fixture.h"
#include "tests/support/samples.h"

namespace {

using kmo::test::LoaderFixture;

// A headerless 16-bit mosaic file of 64 x 32 samples, value (index x 7).
std::vector<uint8_t> headerless16() {
  std::vector<uint8_t> out;
  for (unsigned i = 0; i < 64u * 32u; i++) {
    const unsigned v = (i * 7) & 0xFFFF;
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
  }
  return out;
}

struct CustomCamera {
  char line[64] = "4096,64,32,0,0,0,0,0,148,0,0,Maker,Custom16,0";
  char* list[2] = {line, nullptr};
};

TEST(Unpack, HeaderlessCustomFileUnpacksOnceAndKeepsItsSamples) {
  CustomCamera cam;
  const std::vector<uint8_t> file = headerless16();
  Corvid c;
  c.imgdata.options.custom_camera_strings = cam.list;
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  ASSERT_EQ(c.unpack(), 0);
  ASSERT_NE(c.imgdata.raw.raw_image, nullptr);
  EXPECT_EQ(c.imgdata.sizes.raw_pitch, 128u);
  for (unsigned i = 0; i < 64u * 32u; i += 97) EXPECT_EQ(c.imgdata.raw.raw_image[i], (i * 7) & 0xFFFF);
  EXPECT_TRUE(c.imgdata.progress_flags & CORVID_PROGRESS_LOAD_RAW);
  const unsigned short* before = c.imgdata.raw.raw_image;
  EXPECT_EQ(c.unpack(), CORVID_OUT_OF_ORDER_CALL);
  EXPECT_EQ(c.imgdata.raw.raw_image, before);  // buffers untouched
  EXPECT_EQ(c.imgdata.raw.sizes.raw_width, 64);
}

TEST(Unpack, RawspeedIsNotAvailableAndTheLoaderRuns) {
  EXPECT_FALSE(Corvid::rawspeed_available());
  CustomCamera cam;
  const std::vector<uint8_t> file = headerless16();
  Corvid c;
  c.imgdata.options.custom_camera_strings = cam.list;
  c.imgdata.options.rawspeed_flags = 0x1 | 0x100;
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  EXPECT_EQ(c.set_rawspeed_camerafile(nullptr), -1);
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_EQ(c.imgdata.process_warnings & 0xA04000u, 0u);
  EXPECT_EQ(c.imgdata.raw.raw_image[1], 7);
}

TEST(Unpack, ShotBeyondTheRawCountAndMissingStream) {
  CustomCamera cam;
  const std::vector<uint8_t> file = headerless16();
  Corvid c;
  c.imgdata.options.custom_camera_strings = cam.list;
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  c.imgdata.options.shot_select = c.imgdata.identity.raw_count;
  EXPECT_EQ(c.unpack(), CORVID_REQUEST_FOR_NONEXISTENT_IMAGE);
  c.imgdata.options.shot_select = 0;
  EXPECT_EQ(c.unpack(), 0);
  Corvid fresh;
  EXPECT_EQ(fresh.unpack(), CORVID_OUT_OF_ORDER_CALL);
}

TEST(Unpack, MarginBeyond65535IsCorrupt) {
  LoaderFixture f;
  f.geometry(16, 4, 16, 4, 0, 0);
  f.corvid().imgdata.sizes.left_margin = 65530;
  f.file(std::vector<uint8_t>(256));
  EXPECT_EQ(f.run(&Corvid::unpacked_load_raw), CORVID_IO_ERROR);
}

TEST(Unpack, CommonBlackFoldsIntoTheBlackLevel) {
  LoaderFixture f;
  f.geometry(8, 4);
  f.sample_bits(16);
  f.little_endian(true);
  f.file(std::vector<uint8_t>(8 * 4 * 2, 1));
  corvid_colordata_t& col = f.corvid().imgdata.color;
  const unsigned table[4] = {256, 258, 257, 256};
  memcpy(col.black_table, table, sizeof table);
  col.black = 0;
  ASSERT_EQ(f.run(&Corvid::unpacked_load_raw), 0);
  EXPECT_EQ(col.black, 256u);
  EXPECT_EQ(std::vector<unsigned>(col.black_table, col.black_table + 4),
            (std::vector<unsigned>{0, 2, 1, 0}));
  EXPECT_EQ(f.corvid().imgdata.raw.color.black, 256u);  // copied to the raw record
}

TEST(Unpack, MemoryLimitStopsA24MegapixelFileAndTheObjectOpensAgain) {
  KMO_NEED_SAMPLES();
  Corvid c;
  c.imgdata.options.max_raw_memory_mb = 1;
  ASSERT_EQ(c.open_file(kmo::test::samplePath("dng/canon_eos_6d.dng").c_str()), 0);
  EXPECT_EQ(c.unpack(), CORVID_TOO_BIG);
  EXPECT_EQ(c.imgdata.progress_flags, 0u);  // recycled
  EXPECT_EQ(c.imgdata.raw.raw_alloc, nullptr);
  EXPECT_EQ(c.open_file(kmo::test::samplePath("nikon/Nikon.nef").c_str()), 0);
  c.imgdata.options.shot_select = 5;
  EXPECT_EQ(c.unpack(), CORVID_REQUEST_FOR_NONEXISTENT_IMAGE);
}

}  // namespace

namespace {

TEST(Unpack, SamplesALoaderLeavesUnwrittenAreZero) {
  // A full frame of 0x3FFF first, then the same geometry with data for no
  // whole row: the loader returns with nothing written, and the reused
  // buffer must not show the earlier frame.
  kmo::test::LoaderFixture f;
  f.geometry(32, 24);
  f.file(std::vector<uint8_t>(56 * 24, 0xFF));
  ASSERT_EQ(f.run(&Corvid::fuji_14bit_load_raw), 0);
  ASSERT_NE(f.raw(5, 5), 0);
  f.reset();
  f.geometry(32, 24);
  f.file(std::vector<uint8_t>(5, 0xFF));
  f.run(&Corvid::fuji_14bit_load_raw);
  for (int r = 0; r < 24; r += 7)
    for (int c = 0; c < 32; c += 5) EXPECT_EQ(f.raw(r, c), 0) << r << "," << c;
}

}  // namespace

namespace {

TEST(Unpack, AnObjectKeepsItsRawBufferForTheNextImageAndShowsOnlyThatImage) {
  // The same 64 x 32 camera twice, then once more after a failed open: the
  // block is reused, every sample is the new file's and the padding rows
  // past the frame are cleared.
  CustomCamera cam;
  std::vector<uint8_t> first = headerless16(), second = headerless16();
  for (size_t i = 0; i < second.size(); i += 2) second[i] = 0x11, second[i + 1] = 0x01;
  Corvid c;
  c.imgdata.options.custom_camera_strings = cam.list;
  ASSERT_EQ(c.open_buffer(first.data(), first.size()), 0);
  ASSERT_EQ(c.unpack(), 0);
  const void* block = c.imgdata.raw.raw_alloc;
  for (const std::vector<uint8_t>* file : {&second, &first, &second}) {
    ASSERT_EQ(c.open_buffer(file->data(), file->size()), 0);
    ASSERT_EQ(c.unpack(), 0);
    EXPECT_EQ(c.imgdata.raw.raw_alloc, block);
    const unsigned short* raw = c.imgdata.raw.raw_image;
    for (unsigned i = 0; i < 64u * 32u; i++)
      ASSERT_EQ(raw[i], file == &second ? 0x0111 : (i * 7) & 0xFFFF) << i;
    for (unsigned i = 64u * 32u; i < 64u * 40u; i++) ASSERT_EQ(raw[i], 0) << i;
  }
}

}  // namespace
