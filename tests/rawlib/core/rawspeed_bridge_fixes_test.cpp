// The white level the library sets after the old generation decoded a
// file: lossy DNGs (whose frames come out scaled to 16 bits) and Sony's
// own format take theirs, every other loader keeps the one rawspeed gave.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/core/datastream.h"

namespace rawlib_rawspeed_bridge_fixes_test {

namespace {

TEST(RawspeedBridgeFixes, WhiteLevelAfterTheOldGenerationByLoader) {
  const struct {
    Corvid::loader_fn loader;
    unsigned want;  // 0: kept
  } cases[] = {
      {&Corvid::lossy_dng_load_raw, 0xFFFF}, {&Corvid::sony_load_raw, 0x3FF0},
      {&Corvid::phase_one_load_raw_c, 0},    {&Corvid::packed_load_raw, 0},
      {nullptr, 0},
  };
  auto c = std::make_unique<Corvid>();
  for (const auto& k : cases) {
    SCOPED_TRACE(int(Corvid::loader_id_of(k.loader)));
    c->load_raw = k.loader;
    c->imgdata.color.maximum = 4095;
    c->fix_after_rawspeed();
    EXPECT_EQ(c->imgdata.color.maximum, k.want ? k.want : 4095u);
  }
}

// Only uncompressed, untiled raw data is measured against the file: every
// strip of a strip table (as far as both tables go), else the one strip; a
// directory that holds no raw data counts as inside. Each edge is taken
// exactly at the end of the file and one past it.
TEST(RawspeedBridgeFixes, UncompressedStripsMustLieInsideTheFile) {
  const long long kSize = 100;
  struct Case {
    const char* name;
    std::vector<long long> offsets, counts;  // empty: no strip table
    long long offset, bytes;                 // the one strip
    int compression, tile_width;
    long long data_offset;  // 40: the directory's own
    bool inside;
  } cases[] = {
      {"strips inside", {40, 60}, {20, 40}, 0, 0, 1, 0, 40, true},
      {"first strip past the end", {40, 90}, {61, 10}, 0, 0, 1, 0, 40, false},
      {"last strip past the end", {40, 60}, {20, 41}, 0, 0, 1, 0, 40, false},
      {"negative offset", {40, -1}, {20, 10}, 0, 0, 1, 0, 40, false},
      {"negative count", {0, 40}, {-1, 10}, 0, 0, 1, 0, 40, false},
      {"only as many strips as counts", {40, 60, 500}, {20, 40}, 0, 0, 1, 0, 40, true},
      {"one strip ending at the end", {}, {}, 40, 60, 1, 0, 40, true},
      {"one strip past the end", {}, {}, 40, 61, 1, 0, 40, false},
      {"one strip of no bytes", {}, {}, 400, 0, 1, 0, 40, true},
      {"compressed", {40}, {500}, 0, 0, 7, 0, 40, true},
      {"tiled", {40}, {500}, 0, 0, 1, 16, 40, true},
      {"no directory of the raw data", {40}, {500}, 0, 0, 1, 0, 41, true},
  };
  const std::vector<unsigned char> bytes(kSize);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto c = std::make_unique<Corvid>();
    Corvid_buffer_datastream in(bytes.data(), bytes.size());
    c->internal_data.input = &in;
    std::vector<long long> offsets = k.offsets, counts = k.counts;
    c->unpacker_data.ifd_count = 2;
    c->ifds[0].offset = 8;
    tiff_ifd_t& d = c->ifds[1];
    d.offset = 40;
    d.compression = k.compression;
    d.tile_width = d.tile_length = k.tile_width;
    d.bytes = k.bytes;
    if (!offsets.empty()) {
      d.strip_offsets = offsets.data();
      d.strip_offsets_count = (int)offsets.size();
      d.strip_byte_counts = counts.data();
      d.strip_byte_counts_count = (int)counts.size();
    } else {
      d.offset = k.offset;
    }
    c->unpacker_data.data_offset = offsets.empty() ? k.offset + (k.data_offset - 40) : k.data_offset;
    EXPECT_EQ(c->raw_strips_inside_file(), k.inside);
    d.strip_offsets = d.strip_byte_counts = nullptr;
    c->internal_data.input = nullptr;
  }
}

}  // namespace

}  // namespace rawlib_rawspeed_bridge_fixes_test
