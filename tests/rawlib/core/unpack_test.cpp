#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/corvid.h"
#include "tests/support/rawlib/dng_layouts.h"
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

// The unpacked loader of Nikon and Hasselblad files reads with the full
// 16-bit white level, so samples above the file's own are no data errors
// there; the file's white level comes back afterwards. Other makers' files
// and other loaders keep theirs while they run.
TEST(Unpack, NikonAndHasselbladUnpackedDataReadWithTheFull16Bits) {
  struct Case {
    const char* make;
    bool unpacked;
    bool errors;
  } cases[] = {{"NIKON", true, false}, {"Hasselblad", true, false}, {"Canon", true, true},
               {"NIKON", false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.make << (k.unpacked ? "" : ", reversed rows"));
    std::vector<uint8_t> file(8 * 4 * 2, 0);
    file[5 * 2] = 0x88, file[5 * 2 + 1] = 0x13;  // 5000, above 4095
    Corvid_buffer_datastream in(file.data(), file.size());
    std::vector<uint16_t> raw(8 * 4, 0);
    auto c = std::make_unique<Corvid>(2);
    c->internal_data.input = &in;
    c->imgdata.raw.raw_image = raw.data();
    std::strcpy(c->imgdata.identity.make, k.make);
    c->imgdata.sizes.raw_width = c->imgdata.sizes.width = 8;
    c->imgdata.sizes.raw_height = c->imgdata.sizes.height = 4;
    c->unpacker_data.byte_order = 0x4949;
    c->imgdata.color.maximum = 4095;
    c->load_raw = k.unpacked ? &Corvid::unpacked_load_raw : &Corvid::unpacked_load_raw_reversed;
    c->set_dataerror_handler(nullptr, nullptr);
    c->run_chosen_loader();
    c->imgdata.raw.raw_image = nullptr;
    c->internal_data.input = nullptr;
    EXPECT_EQ(c->unpacker_data.data_error_count > 0, k.errors);
    EXPECT_EQ(c->imgdata.color.maximum, 4095u);
    EXPECT_EQ(raw[k.unpacked ? 5 : 3 * 8 + 5], 5000);
  }
}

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

// rawspeed is there exactly in builds made with its source; either way a
// file it cannot take (a headerless one) goes to the library's loader, with
// no rawspeed generation marked as having produced the data.
TEST(Unpack, RawspeedIsThereOnlyWhenBuiltAndAFileItCannotTakeGoesToTheLoader) {
  EXPECT_EQ(Corvid::rawspeed_available(), KMO_RAWSPEED_BUILT != 0);
  CustomCamera cam;
  const std::vector<uint8_t> file = headerless16();
  Corvid c;
  c.imgdata.options.custom_camera_strings = cam.list;
  c.imgdata.options.rawspeed_flags = 0x1 | 0x100;
  ASSERT_EQ(c.open_buffer(file.data(), file.size()), 0);
  EXPECT_EQ(c.set_rawspeed_camerafile(nullptr), -1);
  ASSERT_EQ(c.unpack(), 0);
  EXPECT_EQ(c.imgdata.process_warnings & 0x804000u, 0u);
  if (!KMO_RAWSPEED_BUILT) EXPECT_EQ(c.imgdata.process_warnings & 0x1203000u, 0u);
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
  // The edge: a margin and width that end at 65535, on either side.
  for (const auto& [left, top, result] : {std::tuple<int, int, int>{65519, 0, 0}, {65520, 0, CORVID_IO_ERROR},
                                          {0, 65531, 0}, {0, 65532, CORVID_IO_ERROR}}) {
    LoaderFixture e;
    e.geometry(16, 4, 16, 4, 0, 0);
    e.corvid().imgdata.sizes.left_margin = (unsigned short)left;
    e.corvid().imgdata.sizes.top_margin = (unsigned short)top;
    e.file(std::vector<uint8_t>(256));
    EXPECT_EQ(e.run(&Corvid::unpacked_load_raw), result) << left << " " << top;
  }
}

// The raw-memory limit holds buffers up to it, the maker's metadata block
// counted in, and refuses one byte more.
TEST(Unpack, RawMemoryLimitHoldsAtItsEdge) {
  const struct {
    unsigned long long bytes, meta;
    bool refused;
  } cases[] = {{1048576, 0, false}, {1048577, 0, true}, {1048566, 10, false}, {1048567, 10, true}};
  for (const auto& k : cases) {
    Corvid c;
    c.imgdata.options.max_raw_memory_mb = 1;
    c.unpacker_data.meta_length = k.meta;
    int kind = 0;
    try {
      c.check_raw_memory(k.bytes);
    } catch (Corvid_exceptions e) {
      kind = e;
    }
    EXPECT_EQ(kind, k.refused ? CORVID_EXC_TOO_BIG : 0) << k.bytes << " " << k.meta;
  }
}

// Each kind of loader buffer counts its own bytes against the limit: two a
// photosite for mosaic data, eight a pixel (four values) for three-channel
// and full-colour data, eight rows of slack each; a buffer of the limit is
// made, one row more is refused.
TEST(Unpack, EachLoaderBufferKindFitsTheMemoryLimitToItsLastRow) {
  const struct {
    const char* what;
    unsigned flags;
    bool full_colour;
    unsigned width;
  } kinds[] = {{"mosaic", 0, false, 512},
               {"three-channel", CORVID_DECODER_3CHANNEL, false, 128},
               {"full-colour", 0, true, 128}};
  for (const auto& k : kinds)
    for (unsigned rows : {1016u, 1017u}) {
      SCOPED_TRACE(testing::Message() << k.what << " of " << rows << " rows");
      Corvid c;
      c.imgdata.options.max_raw_memory_mb = 1;
      c.imgdata.sizes.raw_width = c.imgdata.sizes.width = (unsigned short)k.width;
      c.imgdata.sizes.raw_height = c.imgdata.sizes.height = (unsigned short)rows;
      Corvid::unpack_geometry_t g;
      g.rwidth = k.width, g.rheight = rows, g.maxw = k.width, g.maxh = rows;
      g.full_colour = k.full_colour;
      int kind = 0;
      try {
        c.allocate_loader_buffers(k.flags, g);
      } catch (Corvid_exceptions e) {
        kind = e;
      }
      EXPECT_EQ(kind, rows == 1016 ? 0 : CORVID_EXC_TOO_BIG);
      const bool mosaic = !k.flags && !k.full_colour;
      if (rows == 1016) {
        EXPECT_EQ(c.imgdata.raw.raw_alloc != nullptr, mosaic);
        EXPECT_EQ(c.imgdata.image != nullptr, !mosaic);
      }
    }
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

// Headerless 16-bit mosaic files of two cameras, large and small, each
// frame a large block of the library.
struct TwoCustomCameras {
  char large[80] = "34560000,4800,3600,0,0,0,0,0,148,0,0,Maker,Large16,0";
  char small[80] = "8640000,2400,1800,0,0,0,0,0,148,0,0,Maker,Small16,0";
  char* list[3] = {large, small, nullptr};
};

TEST(Unpack, TheMemoryAnObjectKeepsFollowsTheImageItHoldsNotTheLargestBefore) {
  // A decoder of the raw image cache holds one file at a time: once a
  // small frame follows a large one, it holds about the small frame, not
  // the large block beside it; the large block goes back to the library's
  // keep, and a large frame after it gets a block that holds it.
  TwoCustomCameras cams;
  const std::vector<uint8_t> large(34560000, 0x21), small(8640000, 0x43);
  const size_t mb = size_t(1) << 20;
  Corvid c;
  c.imgdata.options.custom_camera_strings = cams.list;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(c.open_buffer(large.data(), large.size()), 0);
    ASSERT_EQ(c.unpack(), 0);
    EXPECT_GE(c.tracked_allocation_bytes(), large.size());
    EXPECT_EQ(c.imgdata.raw.raw_image[4800 * 3600 - 1], 0x2121);
    ASSERT_EQ(c.open_buffer(small.data(), small.size()), 0);
    ASSERT_EQ(c.unpack(), 0);
    EXPECT_EQ(c.imgdata.raw.raw_image[2400 * 1800 - 1], 0x4343);
    EXPECT_LE(c.tracked_allocation_bytes(), small.size() + small.size() / 4 + 4 * mb);
  }
}

const kmo::test::DngLayoutFile& layout(const std::vector<kmo::test::DngLayoutFile>& files, const std::string& name) {
  for (const kmo::test::DngLayoutFile& f : files)
    if (f.name == name) return f;
  throw std::runtime_error("no layout " + name);
}

// The raw data offset of a file.
long long data_offset(const std::vector<uint8_t>& bytes) {
  Corvid c;
  EXPECT_EQ(c.open_buffer(bytes.data(), bytes.size()), CORVID_SUCCESS);
  return c.unpacker_data.data_offset;
}

// The file in memory the object shares, placed in its block so that its
// raw samples lie at even or at odd addresses.
struct SharedFile {
  std::shared_ptr<std::vector<uint8_t>> block;
  std::weak_ptr<std::vector<uint8_t>> alive;
  const uint8_t* data;
  size_t size;
  SharedFile(const std::vector<uint8_t>& bytes, bool odd)
      : block(std::make_shared<std::vector<uint8_t>>()), alive(block), size(bytes.size()) {
    const size_t shift = (size_t)(data_offset(bytes) + odd) % 2;
    block->assign(shift, 0);
    block->insert(block->end(), bytes.begin(), bytes.end());
    data = block->data() + shift;
  }
  // Opens it, and lets the object be its only holder.
  int open(Corvid& c) {
    const int result = c.open_shared_buffer(std::shared_ptr<const void>(block, data), size);
    block.reset();
    return result;
  }
  bool holds(const void* p) const {
    const auto at = reinterpret_cast<uintptr_t>(p), begin = reinterpret_cast<uintptr_t>(data);
    return at >= begin && at < begin + size;
  }
};

TEST(Unpack, AnUncompressedFrameOfASharedFileIsHandedOutWithoutACopyAndKeepsTheFile) {
  const std::vector<kmo::test::DngLayoutFile> files = kmo::test::dng_layout_files();
  for (const char* name : {"u16_strip", "u16_strips"}) {
    SCOPED_TRACE(name);
    const kmo::test::DngLayoutFile& f = layout(files, name);
    SharedFile file(f.bytes, false);
    Corvid c;
    c.imgdata.options.rawspeed_flags = 0;  // the library's DNG loader alone
    ASSERT_EQ(file.open(c), CORVID_SUCCESS);
    ASSERT_EQ(c.unpack(), CORVID_SUCCESS);
    EXPECT_EQ(c.imgdata.raw.raw_alloc, nullptr);
    EXPECT_TRUE(file.holds(c.imgdata.raw.raw_image));
    EXPECT_EQ(std::vector<uint16_t>(c.imgdata.raw.raw_image, c.imgdata.raw.raw_image + f.frame.size()), f.frame);
    // The caller let go: the object keeps the file while its frame is out,
    // and lets it go with the frame.
    EXPECT_FALSE(file.alive.expired());
    c.recycle();
    EXPECT_TRUE(file.alive.expired());
  }
}

TEST(Unpack, FramesThatAreNotStoredAsTheyDecodeAreCopiedFromASharedFile) {
  // Big-endian samples, samples at odd addresses, a tone curve that changes
  // a value, tiles and data cut short: the object's own raw buffer holds
  // the frame (or the error) as when the file is not shared.
  const std::vector<kmo::test::DngLayoutFile> files = kmo::test::dng_layout_files();
  struct Case {
    const char* name;
    bool odd, curve;
  } cases[] = {{"u16_strip_be", false, false},
               {"u16_strip", true, false},
               {"u16_strip", false, true},
               {"u16_tiles", false, false},
               {"u16_strip_cut", false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + (k.odd ? " at odd addresses" : "") + (k.curve ? " with a curve" : ""));
    const kmo::test::DngLayoutFile& f = layout(files, k.name);
    Corvid plain;
    plain.imgdata.options.rawspeed_flags = 0;
    ASSERT_EQ(plain.open_buffer(f.bytes.data(), f.bytes.size()), CORVID_SUCCESS);
    if (k.curve) plain.imgdata.color.curve[f.frame[0]] ^= 1;
    const int want = plain.unpack();
    SharedFile file(f.bytes, k.odd);
    Corvid c;
    c.imgdata.options.rawspeed_flags = 0;
    ASSERT_EQ(file.open(c), CORVID_SUCCESS);
    if (k.curve) c.imgdata.color.curve[f.frame[0]] ^= 1;
    ASSERT_EQ(c.unpack(), want);
    if (want != CORVID_SUCCESS) continue;
    ASSERT_NE(c.imgdata.raw.raw_alloc, nullptr);
    EXPECT_FALSE(file.holds(c.imgdata.raw.raw_image));
    const size_t n = (size_t)c.imgdata.sizes.raw_width * c.imgdata.sizes.raw_height;
    EXPECT_EQ(std::memcmp(c.imgdata.raw.raw_image, plain.imgdata.raw.raw_image, n * 2), 0);
    EXPECT_EQ(c.unpacker_data.data_error_count, plain.unpacker_data.data_error_count);
    if (k.curve) {
      EXPECT_EQ(c.imgdata.raw.raw_image[0], f.frame[0] ^ 1);
    }
  }
}

}  // namespace
