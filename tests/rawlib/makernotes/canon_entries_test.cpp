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

// Padding that also fixes positions: a value built with zeros(122) in front has its first real
// word at byte 122, which is word 61 counted from 0.
std::vector<uint8_t> zeros(size_t n) { return std::vector<uint8_t>(n, 0); }

// One maker-note entry and the fields it should leave behind. The count is what the parser is told
// and is independent of the bytes in value, so a case can declare fewer words than it stores to
// show where a field stops being read, or far more than it stores.
struct EntryCase {
  const char* what;
  uint16_t tag, type;
  unsigned count;
  std::vector<uint8_t> value;
  // Runs on the fresh object ahead of the parse, for state the entry depends on but does not carry
  // itself, such as the focal units or the white-balance index.
  std::function<void(Corvid&)> before;  // may be empty
  // camera_note is true for source 0 and false for source 2; a check that ignores it expects the
  // same result from both.
  std::function<void(const corvid_data_t&, bool camera_note)> check;
};

// Parses each case twice, as source 0 and as source 2, on a new NoteRun each time, so that no
// field set by one run can satisfy the check of another.
void runCases(const std::vector<EntryCase>& cases) {
  for (const EntryCase& c : cases)
    for (unsigned source : {0u, 2u}) {
      SCOPED_TRACE(std::string(c.what) + (source ? " (kept by a DNG)" : ""));
      // The 64 spare bytes keep the end of the file away from a short value, so that the declared
      // count, not the end of the data, limits what is read.
      NoteRun r(cat(c.value, zeros(64)), "Canon", "Canon EOS R5");
      if (c.before) c.before(*r);
      // 0x4949 is the TIFF mark for little-endian and has to agree with the true passed to u16s
      // and u32s; in the other order 0x0131 would be read as 0x3101.
      r->unpacker_data.byte_order = 0x4949;
      // The parser reads from the stream's current position, and the value starts at byte 0.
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
         // The second word is divided by the units set beforehand: 500 / 10 = 50. The next case
         // leaves the units alone and gets its 35 back unchanged.
         EXPECT_FLOAT_EQ(d.lens.makernotes.cur_focal, 50.f);
       }},
      {"focal length in millimetres", 0x0002, 3, 2, u16s(true, {1, 35}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.lens.makernotes.cur_focal, 35.f); }},
      {"firmware", 0x0007, 2, 24, cat(bytesOf("Firmware Version 1.8.1"), zeros(2)), nullptr,
       [](const corvid_data_t& d, bool camera) {
         // Firmware, file number and owner are expected from the camera's own note only, while the
         // serial after them is expected from both sources.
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
         // The row for index 2 starts at byte 96, so its three values are words 48 to 50 and a
         // count of 51 is the least that holds them. The next case stores the same bytes but
         // declares 50, which cuts off the last value, and then not even the first multiplier is
         // set.
         const float* m = d.color.camera_multipliers;
         EXPECT_EQ(std::vector<float>(m, m + 3),
                   camera ? (std::vector<float>{2100, 1024, 1600}) : (std::vector<float>{0, 0, 0}));
       }},
      {"white-balance table without the row", 0x00A4, 3, 50, cat(cat(zeros(96), u16s(true, {2100, 1024, 1600})), zeros(42)),
       [](Corvid& c) { c.imgdata.makernotes.canon.wb_index = 2; },
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.color.camera_multipliers[0], 0.f); }},
      {"colour balance auto row", 0x00A9, 3, 5, cat(zeros(2), u16s(true, {2000, 1020, 1030, 1500})), nullptr,
       [](const corvid_data_t& d, bool) {
         // Word 0 is skipped and the row is stored as R, G, second G, B, while a preset holds B
         // ahead of the second G. So the last word, 1500, lands at index 2 and 1030 at index 3.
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
         // Counted from 0, words 1 and 2 are the width and height, words 5 to 8 the left, top,
         // right and bottom of area 0, and words 9 to 12 those of area 2.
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
      // A long sensor-info entry is still only sensor information: nothing of
      // it is taken for a colour-data record of the same length.
      {"sensor info of a colour-data length", 0x00E0, 3, 5120,
       cat(u16s(true, {0xFFFD, 8352, 5586, 0, 0, 160, 60, 8351, 5585, 0, 1, 2, 155}), zeros(300)), nullptr,
       [](const corvid_data_t& d, bool) {
         // A count of 5120 selects class 5 in a colour-data record and 0xFFFD is one of its
         // sub-versions, so only the tag tells the two apart, and both version fields must keep
         // their unset -1. The file holds far fewer bytes than the count declares; the fields
         // still come out because they lie in the first 13 words.
         const corvid_canon_makernotes_t& k = d.makernotes.canon;
         EXPECT_EQ(k.sensor_width, 8352);
         EXPECT_EQ(k.sensor_areas[2].b, 155);
         EXPECT_EQ(k.color_data_ver, -1);
         EXPECT_EQ(k.color_data_sub_ver, -1);
       }},
      {"AF micro adjustment", 0x4013, 4, 5, u32s(true, {20, 1, 0xFFFFFFFBu, 1, 0}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Word 1 is the mode, and the adjustment is word 2 over word 3: the next case gives 5 / 2
         // = 2.5. A divisor of 0 yields -999 in place of a division.
         EXPECT_EQ(d.makernotes.canon.af_micro_adj_mode, 1);
         EXPECT_FLOAT_EQ(d.makernotes.canon.af_micro_adj_value, (float)0xFFFFFFFBu);
       }},
      {"AF micro adjustment of divisor 2", 0x4013, 4, 5, u32s(true, {20, 1, 5, 2, 0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.canon.af_micro_adj_value, 2.5f); }},
      {"AF micro adjustment of divisor 0", 0x4013, 4, 5, u32s(true, {20, 1, 5, 0, 0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_FLOAT_EQ(d.makernotes.canon.af_micro_adj_value, -999.f); }},
      {"lighting optimizer and tone priority", 0x4018, 4, 5, u32s(true, {20, 0, 2, 1, 0}), nullptr,
       [](const corvid_data_t& d, bool) {
         // Word 2 is the optimizer and word 3 the tone priority, which also lowers the exposure
         // calibration by its own amount: 1 gives a shift of -1.
         EXPECT_EQ(d.makernotes.canon.auto_lighting_optimizer, 2);
         EXPECT_EQ(d.makernotes.canon.highlight_tone_priority, 1);
         EXPECT_FLOAT_EQ(d.makernotes.common.exposure_calibration_shift, -1.f);
       }},
      {"lighting optimizer out of range", 0x4018, 4, 5, u32s(true, {20, 0, 9, 6, 0}), nullptr,
       [](const corvid_data_t& d, bool) {
         // An optimizer value that is too large becomes 3, whereas a tone priority of 6 becomes 0
         // and so shifts nothing. The following case shows that 5 is still kept.
         EXPECT_EQ(d.makernotes.canon.auto_lighting_optimizer, 3);
         EXPECT_EQ(d.makernotes.canon.highlight_tone_priority, 0);
         EXPECT_FLOAT_EQ(d.makernotes.common.exposure_calibration_shift, 0.f);
       }},
      {"tone priority of 5", 0x4018, 4, 5, u32s(true, {20, 0, 0, 5, 0}), nullptr,
       [](const corvid_data_t& d, bool) { EXPECT_EQ(d.makernotes.canon.highlight_tone_priority, 5); }},
      {"multi-shot", 0x4021, 4, 4, u32s(true, {1, 2, 3, 4}), nullptr,
       [](const corvid_data_t& d, bool camera) {
         // The first word decides whether the record counts: when it is not 0 the camera
         // multipliers are set to 1024, and the case with 0 there leaves them at 0.
         const unsigned* ms = d.makernotes.canon.multishot;
         EXPECT_EQ(std::vector<unsigned>(ms, ms + 4),
                   camera ? (std::vector<unsigned>{1, 2, 3, 4}) : (std::vector<unsigned>{0, 0, 0, 0}));
         EXPECT_EQ(d.color.camera_multipliers[3], camera ? 1024.f : 0.f);
         // The ctmd values are filled from the first two words only when ctmd_record_flag is set,
         // as the timed-record case does; here they stay 0.
         EXPECT_EQ(d.makernotes.canon.ctmd_value1, 0u);
       }},
      {"multi-shot of two words", 0x4021, 4, 2, u32s(true, {1, 2, 3, 4}), nullptr,
       [](const corvid_data_t& d, bool camera) {
         // Four words are in the file but two are declared, so the third element stays 0 although
         // reading on would have found a 3.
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
  // The offset takes 4 bytes and the padding 101, so the next word lands at byte 105, which is 64
  // + 41: the size is looked up from the offset the entry gives, not from the entry itself.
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
    // The stored height is 1024 and the expected one twice that, while the width is taken as
    // stored. A note kept by a DNG must leave all of these fields at 0.
    EXPECT_EQ(r->imgdata.sizes.raw_height, source ? 0 : 2048);
    EXPECT_EQ(r->imgdata.sizes.raw_width, source ? 0 : 3072);
    EXPECT_EQ(r->imgdata.identity.filters, source ? 0u : 0x61616161u);
  }
}


// The colour-data record (tag 0x4001) of every layout: where its as-shot,
// auto, 110 and custom levels stand, and where the sub-version puts the
// black and white levels.
TEST(CanonColorDataLayouts, EveryLayoutReadsItsLevelsFromItsPlaces) {
  // Positions are in bytes from the start of the record while count is in 16-bit words: a count of
  // 582 makes a record of 1164 bytes, and each position must fit in it together with its data.
  struct Case {
    int cls;
    unsigned count;
    uint16_t subver;
    int as_shot, auto_, slot110;  // byte positions, -1: none
    std::vector<int> custom;      // Custom1, Custom2, Custom3, Camera Custom
    int black, white;
  };
  // The count selects the class; within class 4 the sub-version then moves the black and white
  // levels, hence its several rows. Where a white position is given it is 8 bytes after the black
  // one, directly behind the four black words. Class 5 has its own test below.
  const std::vector<Case> cases = {
      {1, 582, 1, 50, 60, -1, {130, 140}, 332, -1},
      {2, 653, 1, 68, 48, -1, {288, 298, 308}, 572, -1},
      {3, 796, 1, 126, 136, 146, {226, 236, 246, 256}, 392, -1},
      {4, 1227, 4, 126, 136, 146, {}, 1384, 1392},
      {4, 1250, 5, 126, 136, 146, {}, 1384, 1392},
      {4, 1337, 6, 126, 136, 146, {}, 1430, 1438},
      {4, 1346, 7, 126, 136, 146, {}, 1430, 1438},
      {4, 1338, 9, 126, 136, 146, {}, 1438, 1446},
      {4, 692, 3, 126, 136, 146, {}, 462, -1},
      {6, 1273, 1, 126, 136, 146, {}, 958, 966},
      {7, 1312, 10, 126, 136, 146, {}, 1008, 1016},
      {7, 1316, 11, 126, 136, 146, {}, 1456, 1464},
      {7, 1313, 12, 126, 136, 146, {}, -1, -1},
      {8, 1353, 14, 126, 136, 146, {}, 1112, 1120},
      {8, 1560, 15, 126, 136, 146, {}, 1556, 1564},
      {9, 1820, 1, 142, 152, 162, {}, 1584, 1592},
      {10, 2024, 1, 170, 180, 190, {}, 1612, 1620},
      {11, 3973, 1, 210, 220, 230, {}, 1272, 1280},
  };
  // Rows of wb_presets that receive the entries of custom, in the same order; a class with fewer
  // custom sets uses only the leading ones.
  const int custom_rows[4] = {90, 91, 92, 83};
  // Four consecutive numbers make a swapped channel visible. The want helper gives the order the
  // parser should keep, with the last two exchanged: quad(2000) is expected back as 2000, 2001,
  // 2003, 2002.
  auto quad = [](int base) { return std::vector<uint16_t>{(uint16_t)base, (uint16_t)(base + 1), (uint16_t)(base + 2), (uint16_t)(base + 3)}; };
  auto want = [](int base) { return std::vector<int>{base, base + 1, base + 3, base + 2}; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.cls << " count " << c.count << " sub-version " << c.subver);
    std::vector<uint8_t> rec(2 * c.count, 0);
    // std::copy does not check its destination, so a position and its data must fit inside rec,
    // and a later put overwrites an earlier one on the same bytes.
    auto put = [&](int pos, const std::vector<uint16_t>& v) {
      const auto b = u16s(true, v);
      std::copy(b.begin(), b.end(), rec.begin() + pos);
    };
    put(0, {c.subver});
    // Each group has its own base, so a level read from the wrong place shows by its size which
    // group it came from.
    put(c.as_shot, quad(1000));
    put(c.auto_, quad(2000));
    if (c.slot110 >= 0) put(c.slot110, quad(3000));
    for (size_t i = 0; i < c.custom.size(); i++) put(c.custom[i], quad(4000 + 100 * (int)i));
    if (c.black >= 0) put(c.black, {101, 102, 103, 104});
    if (c.white >= 0) put(c.white, {15000, 16000});
    // The fifteen rows of the colour-temperature table: red, blue, a word
    // the table skips and the temperature in the first two classes; the
    // skipped word first in the others. The last row's levels are 0,
    // which count as 1.
    const int ct_at[12] = {0, 150, 328, 266, 336, 0, 376, 426, 526, 532, 560, 600};
    for (int i = 0; i < 15; i++) {
      const uint16_t red = i < 14 ? 512 : 0, blue = i < 14 ? 256 : 0, temp = (uint16_t)(5000 + i);
      // A row is four words, hence the step of 8 bytes. ct_at is indexed by the class number
      // itself; its elements 0 and 5 are fillers, as no case here has those classes.
      put(ct_at[c.cls] + 8 * i, c.cls <= 2 ? std::vector<uint16_t>{red, blue, 0xAAAA, temp}
                                           : std::vector<uint16_t>{0xAAAA, red, blue, temp});
    }
    NoteRun r(cat(rec, zeros(64)), "Canon", "Canon EOS R5");
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseCanonMakernotes(0x4001, 3, c.count, 0);
    const corvid_data_t& d = r->imgdata;
    const corvid_canon_makernotes_t& k = d.makernotes.canon;
    EXPECT_EQ(k.color_data_ver, c.cls);
    const float* m = d.color.camera_multipliers;
    EXPECT_EQ(std::vector<float>(m, m + 4), (std::vector<float>{1000, 1001, 1003, 1002}));
    EXPECT_EQ(std::vector<int>(d.color.wb_presets[82], d.color.wb_presets[82] + 4), want(2000));
    if (c.slot110 >= 0) EXPECT_EQ(std::vector<int>(d.color.wb_presets[110], d.color.wb_presets[110] + 4), want(3000));
    for (size_t i = 0; i < c.custom.size(); i++) {
      const int* row = d.color.wb_presets[custom_rows[i]];
      EXPECT_EQ(std::vector<int>(row, row + 4), want(4000 + 100 * (int)i)) << "custom " << i;
    }
    if (c.black >= 0) {
      EXPECT_EQ(std::vector<int>(k.channel_black_level, k.channel_black_level + 4), (std::vector<int>{101, 102, 104, 103}));
      // The mean of 101 to 104 is 102.5, and the integer average drops the half.
      EXPECT_EQ(k.average_black_level, 102);
    } else {
      // When the table gives no black position for the sub-version, the average must keep its
      // unset value of -1.
      EXPECT_EQ(k.average_black_level, -1);
    }
    EXPECT_EQ(k.normal_white_level, c.white >= 0 ? 15000 : -1);
    EXPECT_EQ(k.specular_white_level, c.white >= 0 ? 16000 : -1);
    for (int i = 0; i < 15; i++) {
      const float* row = d.color.wb_cct_presets[i];
      // A stored level becomes a multiplier as 1024 over the level: 1024 / 512 = 2 for red and
      // 1024 / 256 = 4 for blue, with both greens at 1. In the last row the 0 is replaced by 1
      // before the division, which gives 1024.
      const std::vector<float> want = i < 14 ? std::vector<float>{5000.f + i, 2, 1, 4, 1}
                                             : std::vector<float>{5014.f, 1024, 1, 1024, 1};
      EXPECT_EQ(std::vector<float>(row, row + 5), want) << "temperature row " << i;
    }
  }
}

// The record of 5120 values: sub-versions 0xFFFD and 0xFFFC.
TEST(CanonColorDataLayouts, TheLongRecordsSubVersions) {
  struct Case {
    uint16_t subver;
    // The rows start 10 bytes apart under 0xFFFD and 16 bytes apart under 0xFFFC, which is four
    // words and a gap of 2 or 8 bytes.
    std::vector<int> rows_at;  // auto, 110, 255
    int black, white;
  } cases[] = {{0xFFFD, {152, 162, 172}, 528, -1}, {0xFFFC, {158, 174, 190}, 666, 2770}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subver);
    std::vector<uint8_t> rec(2 * 5120, 0);
    auto put = [&](int pos, const std::vector<uint16_t>& v) {
      const auto b = u16s(true, v);
      std::copy(b.begin(), b.end(), rec.begin() + pos);
    };
    put(0, {c.subver});
    // The as-shot levels stand at byte 142 for both sub-versions, although the preset rows behind
    // them move.
    put(142, {1000, 1001, 1002, 1003});
    const int rows[3] = {82, 110, 255};
    // Only the first value tells the rows apart and is compared below; 7, 8 and 9 are fillers.
    for (int i = 0; i < 3; i++) put(c.rows_at[i], {(uint16_t)(2000 + i), 7, 8, 9});
    put(c.black, {101, 102, 103, 104});
    if (c.white >= 0) put(c.white, {15000, 16000});
    // This row is written and checked for 0xFFFC alone; it ends up in preset 15 with its last two
    // values exchanged.
    if (c.subver == 0xFFFC) put(478, {5000, 5001, 5002, 5003});
    NoteRun r(cat(rec, zeros(64)), "Canon", "Canon EOS-1D X Mark III");
    r->unpacker_data.byte_order = 0x4949;
    r->internal_data.input->seek(0, SEEK_SET);
    r->parseCanonMakernotes(0x4001, 3, 5120, 0);
    const corvid_data_t& d = r->imgdata;
    EXPECT_EQ(d.makernotes.canon.color_data_ver, 5);
    EXPECT_EQ(std::vector<float>(d.color.camera_multipliers, d.color.camera_multipliers + 4),
              (std::vector<float>{1000, 1001, 1003, 1002}));
    for (int i = 0; i < 3; i++) EXPECT_EQ(d.color.wb_presets[rows[i]][0], 2000 + i) << rows[i];
    EXPECT_EQ(d.makernotes.canon.average_black_level, 102);
    EXPECT_EQ(d.makernotes.canon.normal_white_level, c.white >= 0 ? 15000 : -1);
    if (c.subver == 0xFFFC)
      EXPECT_EQ(std::vector<int>(d.color.wb_presets[15], d.color.wb_presets[15] + 4), (std::vector<int>{5000, 5001, 5003, 5002}));
  }
}

}  // namespace
}  // namespace makernotes_canon_entries_test
