// The Pentax maker note, on notes built in memory and read through the
// maker-note dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "tests/support/rawlib/makernote_fixture.h"
#include "tests/support/rawlib/pentax_family_notes.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace makernotes_pentax_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteBuilder;
using kmo::test::NoteEntry;
using kmo::test::NoteRun;
using kmo::test::placeNote;
using kmo::test::u16s;
using kmo::test::u32s;

constexpr long long kLead = kmo::test::kFamilyNoteLead;

// A big-endian "PENTAX " note of the given entries.
std::unique_ptr<NoteRun> run_pentax(const std::vector<NoteEntry>& entries,
                                    const std::string& make = "PENTAX") {
  NoteBuilder b(false);
  b.header(cat(bytesOf(std::string("PENTAX \0", 8)), bytesOf("MM")));
  for (const NoteEntry& e : entries) b.entry(e);
  auto r = std::make_unique<NoteRun>(placeNote(b, kLead, kLead), make, "PENTAX K-3");
  EXPECT_EQ(r->parse(kLead, 0), 0);
  return r;
}

TEST(PentaxMakernote, FullNoteFillsTheRecords) {
  const kmo::test::FamilyNote n = kmo::test::pentax_note();
  NoteRun r(n.file, n.make, n.model);
  ASSERT_EQ(r.parse(kLead, n.base), 0);
  const corvid_data_t& d = r->imgdata;
  const corvid_makernotes_lens_t& L = d.lens.makernotes;
  EXPECT_EQ(r->unpacker_data.camera_model_id, 77430u);
  EXPECT_EQ(d.makernotes.unique_camera_id, 77430u);
  EXPECT_EQ(L.cam_id, 77430u);
  EXPECT_EQ(L.camera_format, 1);
  EXPECT_EQ(L.camera_mount, 33);
  EXPECT_EQ(d.makernotes.pentax.quality, 2);
  EXPECT_EQ(d.shooting.focus_mode, 16);
  EXPECT_EQ(d.makernotes.pentax.af_point_selected[1], 7);
  EXPECT_EQ(d.makernotes.pentax.af_points_in_focus, 0x0800);
  EXPECT_EQ(d.makernotes.pentax.af_points_in_focus_version, 2);
  EXPECT_FLOAT_EQ(d.exposure.iso_speed, 400);
  EXPECT_FLOAT_EQ(L.cur_focal, 35);
  EXPECT_EQ(d.shooting.drive_mode, 0);
  EXPECT_EQ(d.makernotes.common.color_space, 1);
  EXPECT_EQ(L.lens_id, 4u * 256 + 252);  // from 0x003F, before the lens block
  EXPECT_FLOAT_EQ(d.makernotes.common.camera_temperature, 31);
  EXPECT_FLOAT_EQ(d.makernotes.common.flash_ec, -1);  // 0xFA is -6 sixths
  EXPECT_EQ(d.shooting.image_stabilization, 1);
  EXPECT_EQ(d.makernotes.pentax.dynamic_range_expansion[1], 2);
  EXPECT_EQ(d.color.linear_maximum[3], 15520u);
  EXPECT_EQ(std::vector<unsigned>(d.color.black_table, d.color.black_table + 4),
            (std::vector<unsigned>{512, 513, 515, 514}));
  EXPECT_FLOAT_EQ(d.color.camera_multipliers[3], 8192);
  EXPECT_FLOAT_EQ(d.color.camera_matrix[2][2], -1);
  EXPECT_EQ(std::vector<int>(d.color.wb_presets[1], d.color.wb_presets[1] + 4),
            (std::vector<int>{9100, 8192, 12100, 8192}));
  EXPECT_STREQ(d.shooting.internal_body_serial, "4123456");
  EXPECT_STREQ(d.shooting.body_serial, "4123456");
  EXPECT_STREQ(L.lens, "smc PENTAX-DA 18-55mm ");
  EXPECT_FLOAT_EQ(d.color.wb_cct_presets[0][0], 5000);
  EXPECT_FLOAT_EQ(d.color.wb_cct_presets[1][3], 6000);
  // The code table's place, and the camera-settings block kept as AF data.
  EXPECT_GT(r->unpacker_data.meta_offset, kLead);
  ASSERT_EQ(d.makernotes.common.afcount, 1);
  EXPECT_EQ(d.makernotes.common.afdata[0].af_info_data_tag, 0x0205u);
  EXPECT_EQ(d.makernotes.pentax.cs_byte10, (1 + 3 * 10) & 0x0F);
}

TEST(PentaxMakernote, IsoCodes) {
  struct Case {
    uint16_t code;
    float iso;
  };
  for (const Case& c : {Case{3, 50}, Case{278, 51200}, Case{40, 258000}, Case{46, 65535},
                        Case{1600, 1600}}) {
    auto r = run_pentax({{0x0014, 3, 1, u16s(false, {c.code})}});
    EXPECT_FLOAT_EQ((*r)->imgdata.exposure.iso_speed, c.iso) << c.code;
  }
}

TEST(PentaxMakernote, BodyFeaturesByModelId) {
  struct Case {
    uint32_t id;
    int body_format, body_mount, lens_format, lens_mount, focal_type;
  };
  for (const Case& c : {Case{78350, 1, 43, 1, 43, 1}, Case{77700, 7, 43, 0, 43, 2},
                        Case{77970, 2, 33, 0, 0, -1}, Case{12345, 0, 43, 0, 43, -1}}) {
    auto r = run_pentax({{0x0005, 4, 1, u32s(false, {c.id})}});
    const corvid_makernotes_lens_t& L = (*r)->imgdata.lens.makernotes;
    EXPECT_EQ(L.camera_format, c.body_format) << c.id;
    EXPECT_EQ(L.camera_mount, c.body_mount) << c.id;
    EXPECT_EQ(L.lens_format, c.lens_format) << c.id;
    EXPECT_EQ(L.lens_mount, c.lens_mount) << c.id;
    EXPECT_EQ(L.focal_type, c.focal_type) << c.id;
  }
}

TEST(PentaxMakernote, AfPointsNoneKeepsTheKind) {
  auto r = run_pentax({{0x003C, 7, 4, u32s(false, {0x12})}, {0x000F, 3, 1, u16s(false, {0xFFFF})}});
  EXPECT_EQ((*r)->imgdata.makernotes.pentax.af_points_in_focus, -1);
  EXPECT_EQ((*r)->imgdata.makernotes.pentax.af_points_in_focus_version, 1);
}

TEST(PentaxMakernote, TemperatureTable) {
  // n of 0 and 65 store nothing; a stored value above 53190 would wrap the
  // kelvin value: that row is dropped and the next one takes its place.
  for (uint16_t n : {0, 65}) {
    std::vector<uint8_t> v = u16s(false, {n});
    v.resize(2 + 8 * 65, 1);
    auto r = run_pentax({{0x0221, 7, (uint32_t)v.size(), v}});
    EXPECT_EQ((*r)->imgdata.color.wb_cct_presets[0][0], 0.0f) << n;
  }
  auto r = run_pentax(
      {{0x0221, 7, 26, u16s(false, {3, 48190, 0, 10, 20, 60000, 0, 30, 40, 43190, 0, 50, 60})}});
  const float(*t)[5] = (*r)->imgdata.color.wb_cct_presets;
  EXPECT_EQ(std::vector<float>(t[0], t[0] + 5), (std::vector<float>{5000, 10, 8192, 20, 8192}));
  EXPECT_EQ(std::vector<float>(t[1], t[1] + 5), (std::vector<float>{10000, 50, 8192, 60, 8192}));
  EXPECT_EQ(t[2][0], 0.0f);
  // At the limits: 64 rows all stored; a stored value of exactly 53190 is
  // a row of 0 kelvin, kept.
  std::vector<uint16_t> rows = {64};
  for (uint16_t i = 0; i < 64; i++) rows.insert(rows.end(), {uint16_t(i ? 43190 - i : 53190), 0, uint16_t(i + 1), 7});
  auto full = run_pentax({{0x0221, 7, (uint32_t)(2 * rows.size()), u16s(false, rows)}});
  const float(*f)[5] = (*full)->imgdata.color.wb_cct_presets;
  EXPECT_EQ(std::vector<float>(f[0], f[0] + 5), (std::vector<float>{0, 1, 8192, 7, 8192}));
  EXPECT_EQ(std::vector<float>(f[63], f[63] + 5), (std::vector<float>{10063, 64, 8192, 7, 8192}));
}

// The black and white points are stored in the order 0, 1, 3, 2: each of
// the four values lands in its own channel.
TEST(PentaxMakernote, BlackAndWhitePointsFillAllFourChannels) {
  auto r = run_pentax({{0x0200, 3, 4, u16s(false, {512, 513, 514, 515})},
                       {0x0201, 3, 4, u16s(false, {9000, 8192, 8193, 12000})}});
  const corvid_colordata_t& C = (*r)->imgdata.color;
  EXPECT_EQ(std::vector<unsigned>(C.black_table, C.black_table + 4), (std::vector<unsigned>{512, 513, 515, 514}));
  EXPECT_EQ(std::vector<float>(C.camera_multipliers, C.camera_multipliers + 4),
            (std::vector<float>{9000, 8192, 12000, 8193}));
}

TEST(PentaxMakernote, CameraOnlyTagsAreSkippedInDngPrivateData) {
  // A note written into a DNG's private data keeps its levels and
  // multipliers out of the records, and records no code-table position.
  NoteBuilder b(false);
  b.header(cat(bytesOf(std::string("PENTAX \0", 8)), bytesOf("MM")));
  b.entry({0x0200, 3, 4, u16s(false, {512, 512, 512, 512})});
  b.entry({0x0220, 7, 8, std::vector<uint8_t>(8, 1)});
  NoteRun r(placeNote(b, kLead, kLead), "PENTAX", "PENTAX K-x");
  ASSERT_EQ(r.parse0xc634(kLead, kLead, 1), 0);
  EXPECT_EQ(r->imgdata.color.black_table[0], 0u);
  EXPECT_EQ(r->unpacker_data.meta_offset, 0);
}

// The camera-settings and AF-point blocks are kept whole as AF data (tag,
// byte order, length and bytes), at most four of them; the camera-settings
// block of 11 to 24 bytes also gives the AF point mode, the focus mode, the
// selected area and byte 10.
TEST(PentaxMakernote, BlocksKeptAsAfDataAndCameraSettingsWindow) {
  auto block = [](unsigned len, uint8_t seed) {
    std::vector<uint8_t> v(len);
    for (unsigned i = 0; i < len; i++) v[i] = (uint8_t)(seed + 7 * i);
    if (len > 10) {
      v[3] = 0x5A;
      v[4] = 0x01;
      v[5] = 0x02;
      v[10] = 0x37;
    }
    return v;
  };
  struct Case {
    unsigned len;
    bool decoded;
  };
  // A note without the block leaves the fields at their unknown values.
  const corvid_pentax_makernotes_t unset = (*run_pentax({{0x0014, 3, 1, u16s(false, {3})}}))->imgdata.makernotes.pentax;
  for (const Case& c : {Case{10, false}, Case{11, true}, Case{24, true}, Case{25, false}}) {
    SCOPED_TRACE(c.len);
    const std::vector<uint8_t> v = block(c.len, 3);
    auto r = run_pentax({{0x0205, 7, c.len, v}});
    const corvid_data_t& d = (*r)->imgdata;
    ASSERT_EQ(d.makernotes.common.afcount, 1);
    const corvid_afinfo_item_t& af = d.makernotes.common.afdata[0];
    EXPECT_EQ(af.af_info_data_tag, 0x0205u);
    EXPECT_EQ(af.af_info_data_order, 0x4D4Du);
    ASSERT_EQ(af.af_info_data_length, c.len);
    ASSERT_NE(af.af_info_data, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(af.af_info_data, af.af_info_data + c.len), v);
    const corvid_pentax_makernotes_t& P = d.makernotes.pentax;
    EXPECT_EQ(P.af_point_mode, c.decoded ? 5 : unset.af_point_mode);
    EXPECT_EQ(P.focus_mode[1], c.decoded ? 0x0A : unset.focus_mode[1]);
    EXPECT_EQ(P.af_point_selected_area, c.decoded ? 0x0102 : unset.af_point_selected_area);
    EXPECT_EQ(P.cs_byte10, c.decoded ? 7 : unset.cs_byte10);
  }
  // Five AF-point blocks: the first four are kept, in order; the AF-point
  // block gives none of the camera-settings fields.
  std::vector<NoteEntry> five;
  for (uint8_t k = 0; k < 5; k++) five.push_back({0x0245, 7, 12u + k, block(12u + k, (uint8_t)(40 * k))});
  auto r = run_pentax(five);
  const corvid_metadata_common_t& C = (*r)->imgdata.makernotes.common;
  ASSERT_EQ(C.afcount, 4);
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(C.afdata[k].af_info_data_tag, 0x0245u);
    ASSERT_EQ(C.afdata[k].af_info_data_length, 12u + k);
    EXPECT_EQ(std::vector<uint8_t>(C.afdata[k].af_info_data, C.afdata[k].af_info_data + 12 + k),
              five[(size_t)k].value);
  }
  EXPECT_EQ((*r)->imgdata.makernotes.pentax.af_point_mode, unset.af_point_mode);
}

TEST(MakernoteMutation, PentaxNotesEndCleanly) {
  kmo::test::expect_mutations_end_cleanly(kmo::test::pentax_note(), 17130, 600);
}

}  // namespace
}  // namespace makernotes_pentax_test
