// The plain entries of the Canon maker note, each read from a value at the
// start of a file, in the camera's own note and in one a DNG kept.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/rawlib/makernote_fixture.h"

namespace makernotes_canon_entries_test {

namespace {

using kmo::test::bytesOf;
using kmo::test::cat;
using kmo::test::NoteRun;
using kmo::test::u16s;
using kmo::test::u32s;

std::vector<uint8_t> zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

struct EntryCase {
  const char* what;
  uint16_t tag, type;
  unsigned count;
  std::vector<uint8_t> value;
  std::function<void(Corvid&)> before;  // may be empty
  std::function<void(const corvid_data_t&, bool camera_note)> check;
};

void runCases(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases)
    for (unsigned source : {0u, 2u}) {
      SCOPED_TRACE(std::string(c.what) + (source ? " (kept by a DNG)" : ""));
      NoteRun r(cat(c.value, zeros(64)), "Canon", "Canon EOS R5");
      if (c.before) c.before(*r);
      r->unpacker_data.byte_order = 0x4949;
      r->internal_data.input->seek(0, SEEK_SET);
      r->parseCanonMakernotes(c.tag, c.type, c.count, source);
      c.check(r->imgdata, source == 0);
    }
}

TEST(CanonPlainEntries, TagsFillTheirFields) {
  runCases({
      {"focal length in units", 0x0002, 3, 2, u16s(true, {2, 500}),
       [](Corvid& c) { c.imgdata.lens.makernotes.focal_units = 10; },
       [](const corvid_data_t& d, bool) {
         EXPECT_EQ(d.lens.makernotes.focal_type, 2);
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_focal, 50.f);
       }},
      {"focal length in millimetres", 0x0002, 3, 2, u16s(true, {1, 35}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_focal, 35.f); }},
      {"firmware", 0x0007, 2, 24, cat(bytesOf("Firmware Version 1.8.1"), zeros(2)), nullptr,
       [](const corvid_data_t& d, bool camera) {
         EXPECT_STREQ(d.color.model_extra, camera ? "Firmware Version 1.8.1" : "");
       }},
      {"file number", 0x0008, 4, 1, u32s(true, {1234567}), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_EQ(d.exposure.shot_order, camera ? 1234567u : 0u); }},
      {"owner", 0x0009, 2, 32, cat(bytesOf("Ada Lovelace"), zeros(20)), nullptr,
       [](const corvid_data_t& d, bool camera) { EXPECT_STREQ(d.exposure.artist, camera ? "Ada Lovelace" : ""); }},
      {"serial", 0x000C, 4, 1, u32s(true, {2281019346u}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_STREQ(d.shooting.body_serial, "2281019346"); }},
      {"file info of an RF lens", 0x0093, 3, 62, cat(zeros(122), u16s(true, {0x0131})), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.canon.rf_lens_id, 0x0131); }},
      {"file info too short", 0x0093, 3, 61, cat(zeros(122), u16s(true, {0x0131})), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.canon.rf_lens_id, 0); }},
      {"white-balance table row", 0x00A4, 3, 72, cat(cat(zeros(96), u16s(true, {2100, 1024, 1600})), zeros(42)),
       [](Corvid& c) { c.imgdata.makernotes.canon.wb_index = 2; },
       [](const corvid_data_t& d, bool camera) {
         const float* m = d.color.camera_multipliers;
         EXPECT_EQ(std::vector<float>(m, m + 3),
                   camera ? (std::vector<float>{2100, 1024, 1600}) : (std::vector<float>{0, 0, 0}));
       }},
      {"white-balance table without the row", 0x00A4, 3, 50, cat(cat(zeros(96), u16s(true, {2100, 1024, 1600})), zeros(42)),
       [](Corvid& c) { c.imgdata.makernotes.canon.wb_index = 2; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.color.camera_multipliers[0], 0.f); }},
      {"colour balance auto row", 0x00A9, 3, 5, cat(zeros(2), u16s(true, {2000, 1020, 1030, 1500})), nullptr,
       [](const corvid_data_t& d, bool) {
         const int* w = d.color.wb_presets[82];
         EXPECT_EQ(std::vector<int>(w, w + 4), (std::vector<int>{2000, 1020, 1500, 1030}));
       }},
      {"colour space sRGB", 0x00B4, 3, 1, u16s(true, {1}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.common.color_space, 1); }},
      {"colour space Adobe", 0x00B4, 3, 1, u16s(true, {2}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.common.color_space, 2); }},
      {"colour space other", 0x00B4, 3, 1, u16s(true, {0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.common.color_space, 255); }},
      {"sensor info", 0x00E0, 3, 13,
       u16s(true, {34, 8352, 5586, 0, 0, 160, 60, 8351, 5585, 0, 1, 2, 155}), nullptr,
       [](const corvid_data_t& d, bool) {
         const corvid_canon_makernotes_t& k = d.makernotes.canon;
         EXPECT_EQ(k.sensor_width, 8352);
         EXPECT_EQ(k.sensor_height, 5586);
         EXPECT_EQ(k.sensor_areas[0].l, 160);
         EXPECT_EQ(k.sensor_areas[0].t, 60);
         EXPECT_EQ(k.sensor_areas[0].r, 8351);
         EXPECT_EQ(k.sensor_areas[0].b, 5585);
         EXPECT_EQ(k.sensor_areas[2].l, 0);
         EXPECT_EQ(k.sensor_areas[2].t, 1);
         EXPECT_EQ(k.sensor_areas[2].r, 2);
         EXPECT_EQ(k.sensor_areas[2].b, 155);
       }},
      {"AF micro adjustment", 0x4013, 4, 5, u32s(true, {20, 1, 0xFFFFFFFBu, 1, 0}), nullptr,
       [](const corvid_data_t& d, bool) {
         EXPECT_EQ(d.makernotes.canon.af_micro_adj_mode, 1);
         EXPECT_FLOAT_EQ(d.makernotes.canon.af_micro_adj_value, (float)0xFFFFFFFBu);
       }},
      {"AF micro adjustment of divisor 2", 0x4013, 4, 5, u32s(true, {20, 1, 5, 2, 0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.canon.af_micro_adj_value, 2.5f); }},
      {"AF micro adjustment of divisor 0", 0x4013, 4, 5, u32s(true, {20, 1, 5, 0, 0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.canon.af_micro_adj_value, -999.f); }},
      {"lighting optimizer and tone priority", 0x4018, 4, 5, u32s(true, {20, 0, 2, 1, 0}), nullptr,
       [](const corvid_data_t& d, bool) {
         EXPECT_EQ(d.makernotes.canon.auto_lighting_optimizer, 2);
         EXPECT_EQ(d.makernotes.canon.highlight_tone_priority, 1);
         EXPECT_FLOAT_EQ(d.makernotes.common.exposure_calibration_shift, -1.f);
       }},
      {"lighting optimizer out of range", 0x4018, 4, 5, u32s(true, {20, 0, 9, 6, 0}), nullptr,
       [](const corvid_data_t& d, bool) {
         EXPECT_EQ(d.makernotes.canon.auto_lighting_optimizer, 3);
         EXPECT_EQ(d.makernotes.canon.highlight_tone_priority, 0);
         EXPECT_FLOAT_EQ(d.makernotes.common.exposure_calibration_shift, 0.f);
       }},
      {"tone priority of 5", 0x4018, 4, 5, u32s(true, {20, 0, 0, 5, 0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.canon.highlight_tone_priority, 5); }},
      {"multi-shot", 0x4021, 4, 4, u32s(true, {1, 2, 3, 4}), nullptr,
       [](const corvid_data_t& d, bool camera) {
         const unsigned* ms = d.makernotes.canon.multishot;
         EXPECT_EQ(std::vector<unsigned>(ms, ms + 4),
                   camera ? (std::vector<unsigned>{1, 2, 3, 4}) : (std::vector<unsigned>{0, 0, 0, 0}));
         EXPECT_EQ(d.color.camera_multipliers[3], camera ? 1024.f : 0.f);
         EXPECT_EQ(d.makernotes.canon.ctmd_value1, 0u);
       }},
      {"multi-shot of two words", 0x4021, 4, 2, u32s(true, {1, 2, 3, 4}), nullptr,
       [](const corvid_data_t& d, bool camera) {
         EXPECT_EQ(d.makernotes.canon.multishot[1], camera ? 2u : 0u);
         EXPECT_EQ(d.makernotes.canon.multishot[2], 0u);
         EXPECT_EQ(d.color.camera_multipliers[0], camera ? 1024.f : 0.f);
       }},
      {"multi-shot off", 0x4021, 4, 4, u32s(true, {0, 2, 3, 4}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.color.camera_multipliers[0], 0.f); }},
      {"multi-shot of a timed record", 0x4021, 4, 4, u32s(true, {1, 2, 3, 4}),
       [](Corvid& c) { c.unpacker_data.ctmd_record_flag = 1; },
       [](const corvid_data_t& d, bool camera) {
         EXPECT_EQ(d.makernotes.canon.ctmd_value1, camera ? 1u : 0u);
         EXPECT_EQ(d.makernotes.canon.ctmd_value2, camera ? 2u : 0u);
       }},
      {"tag 4026", 0x4026, 4, 12, cat(zeros(44), u32s(true, {0xABCD})), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.canon.tag_4026, 0xABCDu); }},
  });
}

// Tag 0x0081: where the data starts; its height and width stand 41 bytes in.
TEST(CanonPlainEntries, RawAreaReadsTheSizeFromTheDataHeader) {
  std::vector<uint8_t> file = cat(u32s(true, {64}), zeros(60 + 41));
  file = cat(file, u16s(true, {1024, 3072}));
  file = cat(file, zeros(64));
  for (unsigned source : {0u, 2u}) {
    SCOPED_TRACE(source);
    NoteRun r(file, "Canon", "Canon EOS D30");
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseCanonMakernotes(0x0081, 4, 1, source);
    EXPECT_EQ(r->unpacker_data.data_offset, source ? 0 : 64);
    EXPECT_EQ(r->imgdata.sizes.raw_height, source ? 0 : 2048);
    EXPECT_EQ(r->imgdata.sizes.raw_width, source ? 0 : 3072);
    EXPECT_EQ(r->imgdata.identity.filters, source ? 0u : 0x61616161u);
  }
}

}  // namespace
}  // namespace makernotes_canon_entries_test
