// The Minolta MRW container, on headers built in memory and on a real file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/generated_raw.h"
#include "tests/support/rawlib/identify_fixture.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/samples.h"

namespace {

struct Block {
  std::string name;  // three capital letters
  std::vector<uint8_t> content;
  int32_t length = -1;  // the stored length when not the content's
};

void put16(std::vector<uint8_t>& o, unsigned v, bool big) {
  if (big) o.push_back((uint8_t)(v >> 8)), o.push_back((uint8_t)v);
  else o.push_back((uint8_t)v), o.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v, bool big) {
  for (int i = 0; i < 4; i++) o.push_back((uint8_t)(big ? v >> (24 - 8 * i) : v >> (8 * i)));
}

// An MRW header followed by `tail` bytes of raw data.
std::vector<uint8_t> mrw(bool big, const std::vector<Block>& blocks, size_t tail = 64,
                         long long header_length = -1) {
  std::vector<uint8_t> body;
  for (const Block& b : blocks) {
    body.push_back(0);
    body.insert(body.end(), b.name.begin(), b.name.end());
    put32(body, b.length >= 0 || b.length < -1 ? (uint32_t)b.length : (uint32_t)b.content.size(), big);
    body.insert(body.end(), b.content.begin(), b.content.end());
  }
  std::vector<uint8_t> out = {0, 'M', 'R', (uint8_t)(big ? 'M' : 'I')};
  put32(out, header_length >= 0 ? (uint32_t)header_length : (uint32_t)body.size(), big);
  out.insert(out.end(), body.begin(), body.end());
  out.resize(out.size() + tail, 0x55);
  return out;
}

std::vector<uint8_t> prd(bool big, unsigned high, unsigned wide, unsigned storage, unsigned bayer) {
  std::vector<uint8_t> p(8, '0');
  put16(p, high, big);
  put16(p, wide, big);
  put16(p, high - 8, big);
  put16(p, wide - 8, big);
  p.push_back(12);  // bits stored
  p.push_back(10);  // bits used
  p.push_back((uint8_t)storage);
  p.insert(p.end(), {0, 0, 0, 0});
  p.push_back((uint8_t)bayer);
  return p;
}

std::vector<uint8_t> wbg(bool big, std::vector<unsigned> v) {
  std::vector<uint8_t> p(4, 2);
  for (unsigned x : v) put16(p, x, big);
  return p;
}

// Runs the parser at 0 with the caller's byte order 0x4949.
struct Parsed {
  std::vector<uint8_t> file;
  Corvid c;
  explicit Parsed(std::vector<uint8_t> f, const char* model = "") : file(std::move(f)) {
    Corvid_buffer_datastream s(file.data(), file.size());
    c.internal_data.input = &s;
    c.unpacker_data.byte_order = 0x4949;
    std::snprintf(c.imgdata.identity.model, sizeof c.imgdata.identity.model, "%s", model);
    c.imgdata.sizes.raw_width = c.imgdata.sizes.raw_height = 7;
    c.parse_minolta(0);
    c.internal_data.input = nullptr;
  }
};

TEST(Mrw, BlocksGiveSizesLayoutAndWhiteBalance) {
  for (bool big : {true, false})
    for (unsigned bayer : {4u, 1u}) {
      Parsed p(mrw(big, {{"PRD", prd(big, 2456, 3272, 89, bayer)},
                         {"XYZ", {1, 2, 3}},
                         {"WBG", wbg(big, {100, 200, 300, 400})}}));
      const Corvid& c = p.c;
      EXPECT_EQ(c.imgdata.sizes.raw_height, 2456);
      EXPECT_EQ(c.imgdata.sizes.raw_width, 3272);
      EXPECT_EQ(c.imgdata.makernotes.sony.prd_image_height, 2448);
      EXPECT_EQ(c.imgdata.makernotes.sony.prd_storage_method, 89);
      EXPECT_EQ(c.imgdata.makernotes.minolta_storage_method, 89);
      EXPECT_EQ(c.imgdata.makernotes.minolta_cfa, (int)bayer);
      EXPECT_EQ(c.imgdata.makernotes.minolta_bit_depth, 12);
      EXPECT_EQ(c.imgdata.makernotes.sony.prd_image_width, 3264);
      EXPECT_EQ(c.imgdata.makernotes.sony.prd_total_bps, 12);
      EXPECT_EQ(c.imgdata.makernotes.sony.prd_active_bps, 10);
      EXPECT_EQ(c.imgdata.makernotes.sony.prd_bayer_pattern, bayer);
      const float* m = c.imgdata.color.camera_multipliers;
      // Stored G2, B, R, G with layout 4, else R, G, G2, B.
      const float want[4] = {bayer == 4 ? 300.f : 100.f, bayer == 4 ? 400.f : 200.f,
                             bayer == 4 ? 200.f : 400.f, bayer == 4 ? 100.f : 300.f};
      for (int k = 0; k < 4; k++) EXPECT_EQ(m[k], want[k]) << k;
      EXPECT_EQ(c.unpacker_data.byte_order, 0x4949);
    }
}

TEST(Mrw, PresetsSixOrTenForTheA100) {
  std::vector<uint8_t> rif(8, 0);
  for (unsigned i = 0; i < 10; i++) put16(rif, 300 + i, true), put16(rif, 600 + i, true);
  for (const char* model : {"DiMAGE A2", "DSLR-A100"}) {
    Parsed p(mrw(true, {{"RIF", rif}}), model);
    const auto& w = p.c.imgdata.color.wb_presets;
    // Stored order: tungsten, daylight, cloudy, cool white, flash, custom,
    // then the A100's four more.
    const int order[] = {3, 1, 10, 14, 4, 83, 11, 12, 13, 15};
    const bool a100 = std::string(model) == "DSLR-A100";
    for (int i = 0; i < 10; i++) {
      const bool read = i < 6 || a100;
      const int* v = w[order[i]];
      EXPECT_EQ(v[0], read ? 300 + i : 0) << model << " " << order[i];
      EXPECT_EQ(v[2], read ? 600 + i : 0) << model << " " << order[i];
      EXPECT_EQ(v[1], read ? 256 : 0) << model << " " << order[i];
      EXPECT_EQ(v[3], read ? 256 : 0) << model << " " << order[i];
    }
    int filled = 0;
    for (const auto& preset : w) filled += preset[0] != 0;
    EXPECT_EQ(filled, a100 ? 10 : 6) << model;
  }
}

TEST(Mrw, TheEmbeddedTiffIsParsedAndTheDataFollowTheHeader) {
  kmo::test::TiffBuilder t(false);
  t.addIfd().addText(0x010F, "Minolta Co., Ltd.").addText(0x0110, "DiMAGE A2");
  const std::vector<uint8_t> file = mrw(true, {{"PRD", prd(true, 16, 24, 82, 1)}, {"TTW", t.build()}});
  Parsed p(file);
  EXPECT_STREQ(p.c.imgdata.identity.model, "DiMAGE A2");
  EXPECT_EQ(p.c.unpacker_data.data_offset, (long long)file.size() - 64);
  EXPECT_EQ(p.c.unpacker_data.byte_order, 0x4949);
}

TEST(Mrw, BadBlocksAndLengths) {
  {  // a block of impossible length ends the parse: no sizes, the caller's order back
    Parsed p(mrw(true, {{"XYZ", {1, 2, 3, 4}, -5}, {"PRD", prd(true, 16, 24, 82, 1)}}));
    EXPECT_EQ(p.c.imgdata.sizes.raw_width, 7);
    EXPECT_EQ(p.c.unpacker_data.byte_order, 0x4949);
  }
  // A block reaching past the file ends the parse; one ending exactly at
  // its end does not. The second block starts at 8 + 32 = 40 of a file of
  // 40 + 9 + 64 bytes.
  for (const auto& [length, width] : {std::pair<int32_t, int>{5000, 7}, {66, 7}, {65, 24}}) {
    SCOPED_TRACE(length);
    Parsed p(mrw(true, {{"PRD", prd(true, 16, 24, 82, 1)}, {"XYZ", {1}, length}}));
    ASSERT_EQ(p.file.size(), 40u + 9 + 64);
    EXPECT_EQ(p.c.imgdata.sizes.raw_width, width);
  }
  {  // a header length past the file is cut to the file size minus 8
    Parsed p(mrw(true, {{"PRD", prd(true, 16, 24, 82, 1)}}, 4, 1 << 30));
    EXPECT_EQ(p.c.imgdata.sizes.raw_width, 24);
  }
  {  // no signature: nothing changes
    std::vector<uint8_t> f = mrw(true, {{"PRD", prd(true, 16, 24, 82, 1)}});
    f[1] = 'X';
    Parsed p(f);
    EXPECT_EQ(p.c.imgdata.sizes.raw_width, 7);
  }
}

TEST(Mrw, AHeaderAlreadyBeingParsedIsNotEnteredAgain) {
  const std::vector<uint8_t> file = mrw(true, {{"PRD", prd(true, 16, 24, 82, 1)}});
  Corvid c;
  Corvid_buffer_datastream s(file.data(), file.size());
  c.internal_data.input = &s;
  c.unpacker_data.mrw_bases[0] = 0;
  c.unpacker_data.mrw_depth = 1;  // as when its own embedded TIFF leads back to it
  c.parse_minolta(0);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 0);
  c.unpacker_data.mrw_depth = 0;
  c.parse_minolta(0);
  EXPECT_EQ(c.imgdata.sizes.raw_width, 24);
  EXPECT_EQ(c.unpacker_data.mrw_depth, 0);
  // Three other headers open still leave room for this one; four do not.
  // Either way the count of open headers is as before once the call ends.
  for (const auto& [open, width] : {std::pair<int, int>{3, 24}, {4, 0}}) {
    SCOPED_TRACE(open);
    c.imgdata.sizes.raw_width = 0;
    for (int i = 0; i < 4; i++) c.unpacker_data.mrw_bases[i] = 1000 + i;
    c.unpacker_data.mrw_depth = open;
    c.parse_minolta(0);
    EXPECT_EQ(c.imgdata.sizes.raw_width, width);
    EXPECT_EQ(c.unpacker_data.mrw_depth, open);
  }
  c.internal_data.input = nullptr;
}

// Reference values: exiftool -n -G1 -a (MinoltaRaw group) of minolta/Minolta.mrw.
TEST(Mrw, SampleValuesMatchTheReference) {
  KMO_NEED_SAMPLES();
  const std::vector<uint8_t> bytes = kmo::test::readFile(kmo::test::samplePath("minolta/Minolta.mrw"));
  ASSERT_FALSE(bytes.empty());
  kmo::test::Identified r(bytes);
  const Corvid& c = *r;
  EXPECT_EQ(c.imgdata.sizes.raw_height, 2456);  // SensorHeight
  EXPECT_EQ(c.imgdata.sizes.raw_width, 3272);   // SensorWidth
  EXPECT_EQ(c.imgdata.makernotes.sony.prd_image_height, 2448);
  EXPECT_EQ(c.imgdata.makernotes.sony.prd_image_width, 3264);
  EXPECT_EQ(c.imgdata.makernotes.sony.prd_bayer_pattern, 1);
  EXPECT_EQ(c.imgdata.makernotes.sony.prd_storage_method, 89);
  EXPECT_EQ(c.imgdata.makernotes.sony.prd_total_bps, 12);  // RawDepth
  EXPECT_EQ(c.imgdata.makernotes.sony.prd_active_bps, 12); // BitDepth
  const float* m = c.imgdata.color.camera_multipliers;  // WB_RGGBLevels 438 256 256 509
  EXPECT_EQ(m[0], 438.f);
  EXPECT_EQ(m[1], 256.f);
  EXPECT_EQ(m[3], 256.f);
  EXPECT_EQ(m[2], 509.f);
  EXPECT_EQ(c.imgdata.color.wb_presets[3][0], 278);  // WB_RBLevelsTungsten 278 738
  EXPECT_EQ(c.imgdata.color.wb_presets[3][2], 738);
  EXPECT_EQ(c.imgdata.color.wb_presets[14][0], 441);  // WB_RBLevelsCoolWhiteF 441 545
  EXPECT_EQ(c.imgdata.color.wb_presets[83][2], 330);  // WB_RBLevelsCustom 565 330
  EXPECT_STREQ(c.imgdata.identity.model, "DiMAGE A2");
}

}  // namespace
