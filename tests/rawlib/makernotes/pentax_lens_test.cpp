// The Pentax lens-information block (maker-note tag 0x0207).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_pentax_lens_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u32s;

constexpr long long kLead = 16;

std::unique_ptr<NoteRun> run_lens(uint32_t body, const std::vector<uint8_t>& block) {
  NoteBuilder b(false);
  b.header(cat(bytesOf(std::string("PENTAX \0", 8)), bytesOf("MM")));
  b.entry({0x0005, 4, 1, u32s(false, {body})});
  b.entry({0x0207, 7, (uint32_t)block.size(), block});
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, kLead), "PENTAX", "PENTAX K-3");
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

TEST(PentaxLensInfo, NinetyOneByteBlockOfBody77430StopsAfterTheApertures) {
  std::vector<uint8_t> block(91, 0);
  block[1] = 0x05, block[3] = 0x10, block[4] = 0x22;  // ID (5 + 16) x 256 + 34
  block[12] = 0x76;                                     // would set the f-stops
  block[21] = 0x4A;                                     // focal 18 x 10 x 4^0
  block[22] = 0x58;                                     // apertures 2^1.25, 2^4.5
  block[27] = 0x40;                                     // would set the aperture
  auto r = run_lens(77430, block);
  const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
  EXPECT_EQ(L.lens_id, 21u * 256 + 34);
  EXPECT_FLOAT_EQ(L.cur_focal, 180);
  EXPECT_FLOAT_EQ(L.max_ap_cur_focal, (float)std::pow(2.0, 1.25));
  EXPECT_FLOAT_EQ(L.min_ap_cur_focal, (float)std::pow(2.0, 4.5));
  EXPECT_EQ(L.lens_fstops, 0.0f);
  EXPECT_EQ(L.min_ap_min_focal, 0.0f);
}

// The aperture byte: its high nibble is the largest aperture (a byte of 15
// or less gives none), its low nibble, when set, the smallest.
TEST(PentaxLensInfo, ApertureByteAtItsLimits) {
  struct Case {
    uint8_t byte;
    float max_ap, min_ap;  // 0: not set
  } cases[] = {{0x0F, 0, 0},
               {0x10, (float)std::pow(2.0, 0.25), 0},
               {0x11, (float)std::pow(2.0, 0.25), (float)std::pow(2.0, 2.75)},
               {0xFF, (float)std::pow(2.0, 3.75), (float)std::pow(2.0, 6.25)}};
  for (const Case& k : cases) {
    SCOPED_TRACE((int)k.byte);
    std::vector<uint8_t> block(91, 0);
    block[22] = k.byte;
    auto r = run_lens(77430, block);
    const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
    EXPECT_FLOAT_EQ(L.max_ap_cur_focal, k.max_ap);
    EXPECT_FLOAT_EQ(L.min_ap_cur_focal, k.min_ap);
  }
}

TEST(PentaxLensInfo, OtherLayoutsByBodyAndLength) {
  struct Case {
    const char* what;
    uint32_t body;
    size_t len;
    unsigned long long id;
    float fstops;
  };
  // d[0] = 0x52 at the layout's start: f-stops ((5 XOR 7) x 0.5 + 5) = 6,
  // minimum aperture 32; d[3] = 0x1B: focus distance 0x18, range 3.
  for (const Case& c : {Case{"old body", 76180, 40, 0x0102, 6}, Case{"80 bytes", 77430, 80, 0x0706, 6},
                        Case{"90 bytes", 77430, 90, 0x0605, 6}, Case{"other length", 77430, 60, 0x0404, 6}}) {
    std::vector<uint8_t> block(c.len, 0);
    for (size_t i = 0; i < 6; i++) block[i] = (uint8_t)(i + 1);
    const size_t s = c.body < 76700 ? 3 : c.len == 80 ? 15 : c.len == 90 ? 13 : 4;
    block[s] = 0x52;
    block[s + 3] = 0x1B;
    block[s + 14] = 0x21;  // maximum aperture 2^((0x21 - 1) / 32) = 2
    if (c.body >= 76700 && c.len != 80 && c.len != 90) block[0] = 0x01, block[2] = 0x03;
    auto r = run_lens(c.body, block);
    const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
    EXPECT_EQ(L.lens_id, c.id) << c.what;
    EXPECT_FLOAT_EQ(L.lens_fstops, c.fstops) << c.what;
    EXPECT_FLOAT_EQ(L.min_ap_min_focal, 32) << c.what;
    EXPECT_FLOAT_EQ(L.min_focus_distance, 0x18) << c.what;
    EXPECT_FLOAT_EQ(L.focus_range_index, 3) << c.what;
    EXPECT_FLOAT_EQ(L.max_ap_cur_focal, 2) << c.what;
  }
}

// Which layout the body and the block's length choose, where the middle
// bodies look at byte 20, and each field's edge: the four minimum
// apertures, no f-stops, the aperture bytes that give nothing, and a
// maximum aperture the aperture byte gave first. The block's bytes are 1 to
// 6 at its start (the old layout's first field byte is then 4: minimum
// aperture 45, no f-stops).
TEST(PentaxLensInfo, LayoutByBodyByte20AndLengthAndTheFieldsEdges) {
  constexpr float kAsUnset = -1;  // the field as a block that sets nothing leaves it
  struct Case {
    const char* what;
    uint32_t body;
    size_t len;
    uint8_t byte20;
    size_t s;                                      // the layout's start
    std::vector<std::pair<size_t, uint8_t>> at;    // bytes from the layout's start
    unsigned long long id;
    float min_ap, fstops, max_ap, min_ap_cur;
  };
  const Case cases[] = {
      {"76700, byte 20 zero: old", 76700, 60, 0x00, 3, {{0, 0x52}, {14, 0x21}}, 0x0102, 32, 6, 2, kAsUnset},
      {"76701, byte 20 0xFF: old", 76701, 60, 0xFF, 3, {{0, 0x52}, {14, 0x21}}, 0x0102, 32, 6, 2, kAsUnset},
      {"76706, byte 20 zero: old", 76706, 60, 0x00, 3, {{0, 0x52}, {14, 0x21}}, 0x0102, 32, 6, 2, kAsUnset},
      {"76700, byte 20 set: new", 76700, 60, 0x05, 4, {{0, 0x52}, {14, 0x21}}, 0x0404, 32, 6, 2, kAsUnset},
      {"76702, byte 20 zero: new", 76702, 60, 0x00, 4, {{0, 0x52}, {14, 0x21}}, 0x0404, 32, 6, 2, kAsUnset},
      {"128 bytes as 80", 77430, 128, 0x05, 15, {{0, 0x52}, {14, 0x21}}, 0x0706, 32, 6, 2, kAsUnset},
      {"91 bytes of another body", 77431, 91, 0x05, 12, {{15, 0x21}}, 0x0605, kAsUnset, kAsUnset, 2, kAsUnset},
      {"minimum aperture 22, no f-stops", 76180, 60, 0, 3, {{0, 0x00}}, 0x0102, 22, kAsUnset, kAsUnset, kAsUnset},
      {"minimum aperture 45", 76180, 60, 0, 3, {{0, 0x14}}, 0x0102, 45, 8, kAsUnset, kAsUnset},
      {"minimum aperture 16", 76180, 60, 0, 3, {{0, 0x76}}, 0x0102, 16, 5, kAsUnset, kAsUnset},
      {"aperture code 1 gives nothing", 76180, 60, 0, 3, {{14, 0x01}}, 0x0102, 45, kAsUnset, kAsUnset, kAsUnset},
      {"aperture code 2", 76180, 60, 0, 3, {{14, 0x02}}, 0x0102, 45, kAsUnset, (float)std::pow(2.0, 1 / 32.0),
       kAsUnset},
      {"aperture byte 15 gives nothing", 76180, 60, 0, 3, {{10, 0x0F}}, 0x0102, 45, kAsUnset, kAsUnset, kAsUnset},
      {"aperture byte first", 76180, 60, 0, 3, {{10, 0x40}, {14, 0x41}}, 0x0102, 45, kAsUnset, 2, kAsUnset},
      {"91 bytes of 77430 end before the aperture code", 77430, 91, 0x05, 12, {{15, 0x21}}, 0x0605, kAsUnset, kAsUnset,
       kAsUnset, kAsUnset},
      {"aperture byte with a minimum", 76180, 60, 0, 3, {{10, 0x42}}, 0x0102, 45, kAsUnset, 2,
       (float)std::pow(2.0, 3.0)},
  };
  auto none = run_lens(77430, std::vector<uint8_t>(168, 0x77));
  const corvid_makernotes_lens_t unset = (*none)->imgdata.lens.makernotes;
  auto want = [](float v, float was) { return v == kAsUnset ? was : v; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> block(c.len, 0);
    for (size_t i = 0; i < 6; i++) block[i] = (uint8_t)(i + 1);
    block[20] = c.byte20;
    for (const auto& b : c.at) block[c.s + b.first] = b.second;
    auto r = run_lens(c.body, block);
    const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
    EXPECT_EQ(L.lens_id, c.id);
    EXPECT_FLOAT_EQ(L.min_ap_min_focal, want(c.min_ap, unset.min_ap_min_focal));
    EXPECT_FLOAT_EQ(L.lens_fstops, want(c.fstops, unset.lens_fstops));
    EXPECT_FLOAT_EQ(L.max_ap_cur_focal, want(c.max_ap, unset.max_ap_cur_focal));
    EXPECT_FLOAT_EQ(L.min_ap_cur_focal, want(c.min_ap_cur, unset.min_ap_cur_focal));
  }
}

TEST(PentaxLensInfo, BlockOf168BytesSetsNothingAndShortBlocksReadZeros) {
  auto r = run_lens(77430, std::vector<uint8_t>(168, 0x77));
  EXPECT_EQ((*r)->imgdata.lens.makernotes.lens_id, ~0ULL);
  EXPECT_EQ((*r)->imgdata.lens.makernotes.max_ap_cur_focal, 0.0f);
  // Three bytes of a block whose fields lie further: the rest reads as
  // zeros, not as whatever the buffer held.
  auto s = run_lens(77430, {0x01, 0x02, 0x03});
  EXPECT_EQ((*s)->imgdata.lens.makernotes.cur_focal, 0.0f);
  EXPECT_EQ((*s)->imgdata.lens.makernotes.min_focus_distance, 0.0f);
}

}  // namespace
}  // namespace makernotes_pentax_lens_test
